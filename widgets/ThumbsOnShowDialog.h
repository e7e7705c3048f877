#pragma once
// A dialog whose scroll bars take the thumbs' style that
// Appearance::showScrollThumbs gives them while it is hidden only as it is
// shown.  Setting a style sheet parses it and restyles the bar at once, which
// a panel hidden at the start (the help, the agreement) need not pay before
// anyone opens it; shown, its bars carry the sheet they were last given, as
// if it had been set at once.

#include <QDialog>
#include <QList>
#include <QPair>
#include <QPointer>
#include <QString>

class QScrollBar;

class ThumbsOnShowDialog : public QDialog {
public:
    using QDialog::QDialog;

    // `sheet` for `bar`, a bar of this dialog, from its next show on (the
    // last sheet kept for a bar is the one it takes).
    void keepSheet(QScrollBar *bar, const QString &sheet);
    void setVisible(bool visible) override;

private:
    QList<QPair<QPointer<QScrollBar>, QString>> keptSheets;
};
