#pragma once
// A key of the on-screen keyboards, drawn by the program so that it has exactly
// the frame its table gives: a square key, pushed in (shaded) or not, with a
// label, or a transparent button that only takes clicks.

#include <QAbstractButton>

#include "text/StyledText.h"

class KeyButton : public QAbstractButton {
    Q_OBJECT
public:
    explicit KeyButton(QWidget *parent = nullptr);

    bool isPushed() const { return pushed; }
    void setPushed(bool on);
    bool isBordered() const { return bordered; }
    void setBordered(bool on);
    bool isTransparent() const { return transparent; }
    void setTransparent(bool on);

    // The label and its size in pixels (bold).
    QString title() const { return text(); }
    void setTitle(const QString &title);
    int titleSize() const { return labelSize; }
    void setTitleSize(int pixels);
    // The label kept aside while the key shows the held-key bullet.
    QString alternateTitle() const { return alternate; }
    void setAlternateTitle(const QString &title) { alternate = title; }
    // A label of several styles (the key caps of the customisation keyboard);
    // empty: the plain title is drawn.
    const StyledText &styledTitle() const { return styled; }
    void setStyledTitle(const StyledText &title, bool centred);

    // The frame in the keyboard's own coordinates (origin bottom left).
    QRectF keyFrame() const { return frame; }
    void setKeyFrame(const QRectF &bottomLeftFrame);

    // The colours of the keys (light and dark appearance).
    static void setDarkAppearance(bool dark);

protected:
    bool event(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    bool pushed = false;
    bool bordered = true;
    bool transparent = false;
    bool centred = true;
    int labelSize = 30;
    QString alternate;
    StyledText styled;
    QRectF frame;
};
