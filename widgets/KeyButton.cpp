#include "widgets/KeyButton.h"

#include "keyboard/KeyboardGeometry.h"
#include "widgets/StyledTextPainter.h"
#include "text/Values.h"

#include <QEvent>
#include <QHash>
#include <QPainter>
#include <QCache>
#include <QFontMetrics>
#include <QImage>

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

// Every setter repaints only when the look changes: a keystroke sets the
// labels of many keys, and most of them stay as they are.
void KeyButton::setBordered(bool on)
{
    if (bordered == on)
        return;
    bordered = on;
    update();
}

void KeyButton::setTransparent(bool on)
{
    if (transparent == on)
        return;
    transparent = on;
    setAttribute(Qt::WA_NoSystemBackground, on);
    update();
}

void KeyButton::setTitle(const QString &title)
{
    // QAbstractButton::setText repaints by itself, and only for a new text.
    setText(title);
}

void KeyButton::setTitleSize(int pixels)
{
    if (labelSize == pixels)
        return;
    labelSize = pixels;
    if (!text().isEmpty() && styled.text.isEmpty())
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

namespace {

// The label fonts by size: a font made afresh on every paint is looked up
// in the font database each time.
const QFont &labelFont(int pixels)
{
    static QHash<int, QFont> fonts;
    auto it = fonts.find(pixels);
    if (it == fonts.end())
        it = fonts.insert(pixels, Fonts::font(QStringLiteral("Lucida Grande Bold"), pixels));
    return *it;
}

// What a label's drawing depends on.
struct LabelLook {
    QString text;
    QSize size;
    qreal ratio;
    QRgb face, ink;
    int pixels;
    bool operator==(const LabelLook &) const = default;
};

size_t qHash(const LabelLook &look, size_t seed = 0)
{
    return qHashMulti(seed, look.text, look.size.width(), look.size.height(), look.face, look.ink, look.pixels,
                      look.ratio);
}

// A label drawn onto its key's face, and where it goes on the key.
struct CachedLabel {
    QImage image;
    QPoint at;
};

}

// A key looks the same under the pointer: the pointer's coming and going
// (which the style asks to hear of) repaints nothing.  The transparent key
// over the whole keyboard would repaint every key below it, whenever the
// pointer crossed the keyboard or the sliding drawer passed under it.
bool KeyButton::event(QEvent *event)
{
    switch (event->type()) {
    case QEvent::HoverEnter:
    case QEvent::HoverLeave:
    case QEvent::HoverMove:
        return true;
    default:
        return QAbstractButton::event(event);
    }
}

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
    if (text().isEmpty())
        return;
    // A plain label is laid out and drawn once for each look, onto its face
    // colour, and copied from then on; a label that reaches the border or a
    // corner is drawn in place.
    const qreal ratio = devicePixelRatioF();
    const LabelLook name{text(), size(), ratio, face.rgba(), ink.rgba(), labelSize};
    static QCache<LabelLook, CachedLabel> labels(1024);
    CachedLabel *label = labels.object(name);
    if (!label) {
        label = new CachedLabel;
        const QFont &font = labelFont(labelSize);
        const QRect at = QFontMetrics(font).boundingRect(rect(), Qt::AlignCenter, text()).adjusted(-2, -2, 2, 2);
        // Inside the frame, clear of the rounded corners: the face is plain there.
        if (rect().adjusted(5, 1, -5, -1).contains(at) || rect().adjusted(1, 5, -1, -5).contains(at)) {
            label->at = at.topLeft();
            label->image = QImage(at.size() * ratio, QImage::Format_RGB32);
            label->image.setDevicePixelRatio(ratio);
            label->image.fill(face);
            QPainter lp(&label->image);
            lp.setRenderHint(QPainter::Antialiasing);
            lp.setPen(ink);
            lp.setFont(font);
            lp.drawText(QRectF(rect()).translated(-at.topLeft()), Qt::AlignCenter, text());
        }
        labels.insert(name, label);
    }
    if (!label->image.isNull()) {
        p.drawImage(label->at, label->image);
        return;
    }
    p.setPen(ink);
    p.setFont(labelFont(labelSize));
    p.drawText(rect(), Qt::AlignCenter, text());
}
