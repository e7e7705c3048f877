#include "platform/StyledTextField.h"

#include "platform/StyledTextPainter.h"

#include <QPainter>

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
        box.setLeft(box.right() - StyledTextPainter::naturalWidth(shown, font()));
    }
    StyledTextPainter::draw(painter, box, shown, font(), palette().color(QPalette::WindowText), false);
}
