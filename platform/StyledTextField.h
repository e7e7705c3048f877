#pragma once
// A one-line field that shows a StyledText: each run in its own font and
// colours, on a transparent background, without border, not editable.  The
// typing line's two fields are of this kind, since a plain label cannot show
// the runs of the exercise line.

#include <QWidget>

#include "platform/StyledText.h"

class StyledTextField : public QWidget {
    Q_OBJECT
public:
    explicit StyledTextField(QWidget *parent = nullptr);

    const StyledText &styledText() const { return shown; }
    void setStyledText(const StyledText &text);
    // The characters shown, without their styles.
    QString text() const { return shown.text; }
    void clear();

    // Left aligned unless told otherwise (right-to-left layouts align right).
    bool isRightAligned() const { return rightAligned; }
    void setRightAligned(bool on);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    StyledText shown;
    bool rightAligned = false;
};
