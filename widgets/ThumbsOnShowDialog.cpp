#include "widgets/ThumbsOnShowDialog.h"

#include <QScrollBar>
#include <utility>

void ThumbsOnShowDialog::keepSheet(QScrollBar *bar, const QString &sheet)
{
    for (QPair<QPointer<QScrollBar>, QString> &kept : keptSheets)
        if (kept.first == bar) {
            kept.second = sheet;
            return;
        }
    keptSheets.append({bar, sheet});
}

void ThumbsOnShowDialog::setVisible(bool visible)
{
    // Before the dialog is polished, laid out and shown, so that the show
    // sees the bars as they would have been all along.
    if (visible)
        for (const auto &[bar, sheet] : std::exchange(keptSheets, {}))
            if (bar && bar->styleSheet() != sheet)
                bar->setStyleSheet(sheet);
    QDialog::setVisible(visible);
}
