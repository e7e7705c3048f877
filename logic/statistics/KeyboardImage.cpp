#include "statistics/KeyboardImage.h"

#include "text/GlyphOutline.h"
#include "text/Localization.h"
#include "text/Values.h"

namespace KeyboardImage {

namespace {

using KeyboardGeometry::Geometry;

// The keyboard background on the canvas: one point around the keys of the
// widest rows.
const QRectF background(0, 0, 646, 226);
// The view's frames reach the canvas moved by this much.
constexpr double shiftX = -11;
constexpr double shiftY = -16;
// Bars of the hand-separation line that the images show: the part across the
// bottom row and the space bar is left out.
constexpr int separationBarsShown = 7;

const char *const subtitle = "(detailed statistics of the last session)";
const char *const note = "corresponding keys are overwritten with the number of keystrokes, the number of "
                         "mistakes and the accuracy value";

bool hasData(const Counts &sumKey, const Counts &misKey, int row, int keyCode)
{
    return sumKey[size_t(row)][size_t(keyCode)] > 0 || misKey[size_t(row)][size_t(keyCode)] > 0;
}

// Calls `key(keyCode, button)` for every key with data on row `row`, the
// Space bar last.
template <typename Visit>
void forEachKeyWithData(const Counts &sumKey, const Counts &misKey, int row, Geometry geometry, Visit key)
{
    const auto buttons = KeyboardGeometry::visualKeyboard(geometry);
    for (int k = 0; k < KeyboardGeometry::keyCodeCount; ++k)
        if (!buttons[size_t(k)].hidden && hasData(sumKey, misKey, row, k))
            key(k, buttons[size_t(k)]);
    // Space has no button of its own: its counts go on the space bar, on the
    // plain layer only.
    constexpr int space = KeyboardGeometry::spaceKeyCode;
    if (row == 0 && hasData(sumKey, misKey, row, space))
        key(space, buttons[KeyboardGeometry::SpaceBar]);
}

QString layerName(int row)
{
    for (const Layer &layer : layers)
        if (layer.row == row)
            return localized(layer.name);
    return {};
}

}

QTransform canvasTransform() { return QTransform().translate(326, 0).rotate(90); }

QList<int> rowsWithData(const Counts &sumKey, const Counts &misKey, Geometry geometry)
{
    QList<int> rows;
    for (const Layer &layer : layers) {
        bool any = false;
        forEachKeyWithData(sumKey, misKey, layer.row, geometry,
                           [&](int, const KeyboardGeometry::VisualButton &) { any = true; });
        if (any)
            rows.append(layer.row);
    }
    return rows;
}

int32_t accuracy(int32_t keystrokes, int32_t mistakes)
{
    if (keystrokes <= mistakes)
        return 0;
    // 64-bit: a count beyond 21 million keystrokes must not overflow.
    return int32_t((int64_t(keystrokes) - mistakes) * 100 / keystrokes);
}

QStringList numbers(int32_t keystrokes, int32_t mistakes)
{
    return {QString::asprintf("%4i", int(keystrokes)), QString::asprintf("%4i", int(mistakes)),
            QString::asprintf("%3i%%", int(accuracy(keystrokes, mistakes)))};
}

QRectF keyBox(const QRectF &frame) { return frame.translated(shiftX, shiftY); }

DrawList counts(const Counts &sumKey, const Counts &misKey, int row, Geometry geometry)
{
    DrawList list;
    const QColor black = Colors::black();
    forEachKeyWithData(sumKey, misKey, row, geometry, [&](int k, const KeyboardGeometry::VisualButton &button) {
        const QRectF box = keyBox(button.frame);
        const QStringList texts = numbers(sumKey[size_t(row)][size_t(k)], misKey[size_t(row)][size_t(k)]);
        // Baselines 14 points apart, the lowest 2 points above the box's lower edge.
        list.append(TextLabel{texts[0], numberFont(), QPointF(box.x() + 3, box.y() + 30), black});
        list.append(TextLabel{texts[1], numberFont(), QPointF(box.x() + 3, box.y() + 16), black});
        list.append(TextLabel{texts[2], numberFont(), QPointF(box.x() + 3, box.y() + 2), black});
    });
    return list;
}

DrawList keyboard(int row, const QStringList &titles, Geometry geometry)
{
    DrawList list;
    list.append(FilledRectangle{canvas(), Colors::white()});
    const QColor black = Colors::black();
    list.append(TextLabel{layerName(row), titleFont(), QPointF(50, 300), black});
    list.append(TextLabel{localized(subtitle), titleFont(), QPointF(50, 275), black});
    list.append(TextLabel{localized(note), noteFont(), QPointF(50, -30), black});
    list.append(FilledRectangle{background, Colors::darkGray()});

    // The keys in button order, a later one over an earlier one; the overlay
    // button (70) is never drawn.  Only the character keys have captions.
    const auto buttons = KeyboardGeometry::visualKeyboard(geometry);
    const QFont caption = captionFont().toQFont();
    for (int k = 0; k < KeyboardGeometry::KeyboardOverlay; ++k) {
        if (buttons[size_t(k)].hidden)
            continue;
        const bool zone = KeyboardGeometry::on[size_t(k)];
        const QRectF box = keyBox(buttons[size_t(k)].frame);
        list.append(FilledRectangle{box, zone ? Colors::lightGray() : Colors::white()});
        if (k >= KeyboardGeometry::keyCodeCount)
            continue;
        const QString title = titles.value(KeyboardGeometry::keyCodeCount * row + k);
        // Centred by the width of its outline, its baseline 11 points up.
        const double outlineWidth = GlyphOutline::bezierPathForString(title, QPointF(), caption).boundingRect().width();
        list.append(TextLabel{title, captionFont(), QPointF(box.x() + box.width() / 2 - outlineWidth / 2, box.y() + 11),
                              zone ? Colors::white() : Colors::lightGray()});
    }

    const auto bars = KeyboardGeometry::separationLine(geometry);
    for (int n = 0; n < separationBarsShown; ++n)
        list.append(FilledRectangle{keyBox(bars[size_t(n)]), Colors::darkGray()});
    return list;
}

FontValue titleFont() { return FontValue{Fonts::family(QStringLiteral("Lucida Grande")), 20}; }
FontValue noteFont() { return FontValue{Fonts::family(QStringLiteral("Lucida Grande")), 10}; }
FontValue numberFont() { return FontValue{Fonts::family(QStringLiteral("Monaco")), 15}; }
FontValue captionFont() { return FontValue{Fonts::proportional, 30}; }

QString imageFileName(int row) { return QStringLiteral("keyboard%1.tiff").arg(row); }

void appendPage(StyledText &text, const QImage &image)
{
    text.append(QStringLiteral("\n"), TextStyle{});
    text.appendImage(image, size());
}

}
