#include "widgets/ThumbsOnShowDialog.h"

#include <QScrollBar>
#include <utility>

KeepsScrollThumbs::~KeepsScrollThumbs() = default;

void KeepsScrollThumbs::keepSheet(QScrollBar *bar, const QString &sheet)
{
    for (QPair<QPointer<QScrollBar>, QString> &kept : keptSheets)
        if (kept.first == bar) {
            kept.second = sheet;
            return;
        }
    keptSheets.append({bar, sheet});
}

void KeepsScrollThumbs::setKeptSheets()
{
    for (const auto &[bar, sheet] : std::exchange(keptSheets, {}))
        if (bar && bar->styleSheet() != sheet)
            bar->setStyleSheet(sheet);
}

void ThumbsOnShowDialog::setVisible(bool visible)
{
    if (visible)
        setKeptSheets();
    QDialog::setVisible(visible);
}
