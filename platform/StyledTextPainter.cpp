#include "platform/StyledTextPainter.h"

#include <QPainter>
#include <QTextLayout>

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
    QStyleOptionViewItem plain = option;
    initStyleOption(&plain, index);
    plain.text.clear();
    QStyledItemDelegate::paint(painter, plain, QModelIndex());
    const QColor ink = option.palette.color(option.state & QStyle::State_Enabled ? QPalette::Active : QPalette::Disabled,
                                            QPalette::Text);
    StyledTextPainter::draw(*painter, QRectF(option.rect).adjusted(4, 0, -4, 0), styled.value<StyledText>(),
                            option.font, ink, false);
}
