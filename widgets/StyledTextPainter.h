#pragma once
// Drawing a StyledText: each run in its own font and colours, on one line.

#include <QStyledItemDelegate>

#include "text/StyledText.h"

class QPainter;

namespace StyledTextPainter {
// Draws `text` in `box`, vertically centred; left aligned unless `centred`.
// Characters without a font take `baseFont`, those without a colour `ink`.
void draw(QPainter &painter, const QRectF &box, const StyledText &text, const QFont &baseFont, const QColor &ink,
          bool centred);
// The width of `text` on one line.
qreal naturalWidth(const StyledText &text, const QFont &baseFont);
// The height of the one line that `text` takes (its tallest run).
qreal lineHeight(const StyledText &text, const QFont &baseFont);
// The text a reader sees: characters drawn in a fully transparent colour left out.
QString visibleText(const StyledText &text);
}

// Draws items of a list or pop-up whose StyledTextRole holds a StyledText:
// the item's panel (background, selection) and the styled text on one line,
// in a row tall enough for its tallest run.  Text without a colour of its own
// takes the view's text colour, or black or white, whichever reads, where the
// text has a background of its own.
class StyledItemDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    static constexpr int StyledTextRole = Qt::UserRole + 2;
    // Space left of and right of the text, and above and below it.
    static constexpr int horizontalMargin = 4;
    static constexpr int verticalMargin = 2;
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    // `text` with a readable colour for every uncoloured run on a background.
    static StyledText readableOnBackgrounds(StyledText text);
};

Q_DECLARE_METATYPE(StyledText)
