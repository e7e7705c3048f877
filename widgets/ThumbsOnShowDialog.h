#pragma once
// Scroll thumbs kept for a widget's show.  Appearance::showScrollThumbs gives
// the bars of a scroll area a style sheet; setting one parses it and restyles
// the bar at once, which a widget hidden at the start (the help and agreement
// panels, the source text's view) need not pay before anyone opens it.  A
// widget that keeps its thumbs, while it is hidden, keeps the sheet last given
// to each of its bars and sets them as it is shown, before it is polished and
// laid out, so that the show sees the bars as if the sheets had been set at
// once.

#include <QDialog>
#include <QList>
#include <QPair>
#include <QPointer>
#include <QString>

class QScrollBar;

class KeepsScrollThumbs {
public:
    virtual ~KeepsScrollThumbs();

    // `sheet` for `bar`, a bar of this widget, from its next show on (the
    // last sheet kept for a bar is the one it takes).
    void keepSheet(QScrollBar *bar, const QString &sheet);

protected:
    // Sets the sheets kept; the widget's setVisible(true) calls it first.
    void setKeptSheets();

private:
    QList<QPair<QPointer<QScrollBar>, QString>> keptSheets;
};

// A dialog that keeps its scroll thumbs for its show.
class ThumbsOnShowDialog : public QDialog, public KeepsScrollThumbs {
public:
    using QDialog::QDialog;
    void setVisible(bool visible) override;
};
