#include "widgets/StyledTextPainter.h"

#include <QApplication>
#include <QPainter>
#include <QStyle>
#include <QTextLayout>
#include <cmath>

namespace StyledTextPainter {

namespace {
// One line of `text` laid out with its runs' fonts and colours.
void layOut(QTextLayout &layout, const StyledText &text, const QColor &ink)
{
    QList<QTextLayout::FormatRange> formats;
    for (const StyledText::Run &run : text.runs) {
        QTextCharFormat f;
        if (run.style.font.isValid())
            f.setFont(run.style.font.toQFont());
        f.setForeground(run.style.foreground.isValid() ? run.style.foreground : ink);
        if (run.style.background.isValid())
            f.setBackground(run.style.background);
        formats.append({run.start, run.length, f});
    }
    layout.setFormats(formats);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    line.setLineWidth(1e6);
    layout.endLayout();
}
}

qreal naturalWidth(const StyledText &text, const QFont &baseFont)
{
    QTextLayout layout(text.text, baseFont);
    layOut(layout, text, QColor());
    return layout.lineAt(0).naturalTextWidth();
}

qreal lineHeight(const StyledText &text, const QFont &baseFont)
{
    QTextLayout layout(text.text, baseFont);
    layOut(layout, text, QColor());
    return layout.lineAt(0).height();
}

void draw(QPainter &p, const QRectF &box, const StyledText &text, const QFont &baseFont, const QColor &ink,
          bool centred)
{
    QTextLayout layout(text.text, baseFont);
    layOut(layout, text, ink);
    const QTextLine line = layout.lineAt(0);
    const qreal x = centred ? box.left() + (box.width() - line.naturalTextWidth()) / 2 : box.left();
    const qreal y = box.top() + (box.height() - line.height()) / 2;
    p.save();
    p.setClipRect(box);
    p.setPen(ink);
    layout.draw(&p, QPointF(x, y));
    p.restore();
}

QString visibleText(const StyledText &text)
{
    QString out;
    for (int k = 0; k < text.length(); ++k) {
        const TextStyle style = text.styleAt(k);
        if (style.foreground.isValid() && style.foreground.alpha() == 0)
            continue;
        out += text.text[k];
    }
    return out;
}

}

void StyledItemDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    const QVariant styled = index.data(StyledTextRole);
    if (!styled.canConvert<StyledText>()) {
        QStyledItemDelegate::paint(painter, option, index);
        return;
    }
    // Only the panel comes from the style: the item's plain text must not be
    // drawn under the styled one.
    QStyleOptionViewItem panel = option;
    initStyleOption(&panel, index);
    panel.text.clear();
    panel.features &= ~QStyleOptionViewItem::HasDisplay;
    const QWidget *widget = option.widget;
    QStyle *style = widget ? widget->style() : QApplication::style();
    style->drawPrimitive(QStyle::PE_PanelItemViewItem, &panel, painter, widget);

    const QPalette::ColorGroup group = !(option.state & QStyle::State_Enabled) ? QPalette::Disabled
                                       : (option.state & QStyle::State_Active) ? QPalette::Active
                                                                               : QPalette::Inactive;
    const QColor ink = option.palette.color(
        group, option.state & QStyle::State_Selected ? QPalette::HighlightedText : QPalette::Text);
    StyledTextPainter::draw(*painter, QRectF(option.rect).adjusted(horizontalMargin, 0, -horizontalMargin, 0),
                            readableOnBackgrounds(styled.value<StyledText>()), option.font, ink, false);
}

QSize StyledItemDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    QSize size = QStyledItemDelegate::sizeHint(option, index);
    const QVariant styled = index.data(StyledTextRole);
    if (!styled.canConvert<StyledText>())
        return size;
    const StyledText text = styled.value<StyledText>();
    const int width = int(std::ceil(StyledTextPainter::naturalWidth(text, option.font))) + 2 * horizontalMargin;
    const int height = int(std::ceil(StyledTextPainter::lineHeight(text, option.font))) + 2 * verticalMargin;
    return size.expandedTo(QSize(width, height));
}

StyledText StyledItemDelegate::readableOnBackgrounds(StyledText text)
{
    for (StyledText::Run &run : text.runs)
        if (run.style.background.isValid() && !run.style.foreground.isValid())
            run.style.foreground = qGray(run.style.background.rgb()) >= 128 ? QColor(Qt::black) : QColor(Qt::white);
    return text;
}
