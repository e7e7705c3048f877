#include "platform/StyledTextField.h"

#include "platform/StyledTextPainter.h"

#include <QPainter>
#include <QTextLayout>

StyledTextField::StyledTextField(QWidget *parent) : QWidget(parent)
{
    setAttribute(Qt::WA_TranslucentBackground);
    setAutoFillBackground(false);
    setFocusPolicy(Qt::NoFocus);
}

void StyledTextField::setStyledText(const StyledText &text)
{
    if (text.text == shown.text && text.runs == shown.runs)
        return;
    shown = text;
    update();
}

void StyledTextField::clear() { setStyledText(StyledText()); }

void StyledTextField::setRightAligned(bool on)
{
    if (on == rightAligned)
        return;
    rightAligned = on;
    update();
}

void StyledTextField::paintEvent(QPaintEvent *)
{
    if (shown.text.isEmpty())
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::TextAntialiasing);
    QRectF box(rect());
    if (rightAligned) {
        // The painter draws from the box's left edge: start where the text ends flush right.
        QTextLayout layout(shown.text, font());
        QList<QTextLayout::FormatRange> formats;
        for (const StyledText::Run &run : shown.runs) {
            QTextCharFormat f;
            if (run.style.font.isValid())
                f.setFont(run.style.font.toQFont());
            formats.append({run.start, run.length, f});
        }
        layout.setFormats(formats);
        layout.beginLayout();
        QTextLine line = layout.createLine();
        line.setLineWidth(1e6);
        layout.endLayout();
        box.setLeft(box.right() - line.naturalTextWidth());
    }
    StyledTextPainter::draw(painter, box, shown, font(), palette().color(QPalette::WindowText), false);
}
