#pragma once
// Drawing a StyledText: each run in its own font and colours, on one line.

#include <QStyledItemDelegate>

#include "platform/StyledText.h"

class QPainter;

namespace StyledTextPainter {
// Draws `text` in `box`, vertically centred; left aligned unless `centred`.
// Characters without a font take `baseFont`, those without a colour `ink`.
void draw(QPainter &painter, const QRectF &box, const StyledText &text, const QFont &baseFont, const QColor &ink,
          bool centred);
// The width of `text` on one line.
qreal naturalWidth(const StyledText &text, const QFont &baseFont);
// The text a reader sees: characters drawn in a fully transparent colour left out.
QString visibleText(const StyledText &text);
}

// Draws items of a list or pop-up whose StyledTextRole holds a StyledText.
class StyledItemDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    static constexpr int StyledTextRole = Qt::UserRole + 2;
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
};

Q_DECLARE_METATYPE(StyledText)
