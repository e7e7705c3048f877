#include "widgets/KeyButton.h"

#include "keyboard/KeyboardGeometry.h"
#include "widgets/StyledTextPainter.h"
#include "text/Values.h"

#include <QPainter>

namespace {
bool dark = false;
}

KeyButton::KeyButton(QWidget *parent) : QAbstractButton(parent)
{
    setFocusPolicy(Qt::NoFocus);
}

void KeyButton::setPushed(bool on)
{
    if (pushed != on) {
        pushed = on;
        update();
    }
}

void KeyButton::setBordered(bool on)
{
    bordered = on;
    update();
}

void KeyButton::setTransparent(bool on)
{
    transparent = on;
    setAttribute(Qt::WA_NoSystemBackground, on);
    update();
}

void KeyButton::setTitle(const QString &title)
{
    setText(title);
    update();
}

void KeyButton::setTitleSize(int pixels)
{
    labelSize = pixels;
    update();
}

void KeyButton::setStyledTitle(const StyledText &title, bool centre)
{
    styled = title;
    centred = centre;
    update();
}

void KeyButton::setKeyFrame(const QRectF &bottomLeftFrame)
{
    frame = bottomLeftFrame;
    setGeometry(KeyboardGeometry::widgetRect(bottomLeftFrame).toRect());
}

void KeyButton::setDarkAppearance(bool on) { dark = on; }

void KeyButton::paintEvent(QPaintEvent *)
{
    if (transparent)
        return;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    // Only a bordered key shows its pushed state; a borderless piece (the
    // Return joining piece, the thumb marks) takes the plain face of the key
    // it lies on.
    const bool shaded = pushed && bordered;
    const QColor face = shaded ? (dark ? QColor(70, 70, 72) : QColor(200, 200, 204))
                               : (dark ? QColor(110, 110, 114) : QColor(250, 250, 250));
    p.setPen(bordered ? QPen(dark ? QColor(30, 30, 30) : QColor(120, 120, 124), 1) : Qt::NoPen);
    p.setBrush(face);
    p.drawRoundedRect(box, 3, 3);

    const QColor ink = !isEnabled() ? QColor(160, 160, 160) : (dark ? QColor(235, 235, 235) : QColor(20, 20, 20));
    if (!styled.text.isEmpty()) {
        // A styled key cap: each run in its own font and colours.
        StyledTextPainter::draw(p, QRectF(rect()).adjusted(3, 0, -3, 0), styled,
                                Fonts::font(QStringLiteral("Lucida Grande Bold"), 14), ink, centred);
        return;
    }
    if (!text().isEmpty()) {
        p.setPen(ink);
        p.setFont(Fonts::font(QStringLiteral("Lucida Grande Bold"), labelSize));
        p.drawText(rect(), Qt::AlignCenter, text());
    }
}
