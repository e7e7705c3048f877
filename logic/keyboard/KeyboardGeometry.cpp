#include "keyboard/KeyboardGeometry.h"

#include <algorithm>

namespace KeyboardGeometry {

// The finger zones alternate: ring and index fingers pushed, little and middle
// fingers not; the own buttons all start unpushed.
static constexpr bool zonesAlternate()
{
    for (int k = 0; k < keyCodeCount; ++k) {
        const int magnitude = fingerTable[k] < 0 ? -fingerTable[k] : fingerTable[k];
        if (on[k] != (magnitude == 2 || magnitude == 4))
            return false;
    }
    for (int i = keyCodeCount; i < buttonCount; ++i)
        if (on[i])
            return false;
    return true;
}
static_assert(zonesAlternate());

QString typeName(uint32_t keyboardType)
{
    QString name;
    for (int shift = 24; shift >= 0; shift -= 8)
        name += QChar(char16_t((keyboardType >> shift) & 0xFF));
    return name;
}

void setFingersForGeometry(Geometry geometry)
{
    F[10] = int16_t(fingerOf(10, geometry));
    F[50] = int16_t(fingerOf(50, geometry));
}

namespace {

QRectF tableFrame(int i)
{
    return QRectF(X[i], Y[i], W[i], keyHeight);
}

void setHeight(QRectF &frame, qreal height) { frame.setHeight(height); }
void setX(QRectF &frame, qreal x) { frame.moveLeft(x); }

// The number keys 1..9, 0, minus, equals and the home-row keys below them
// (Caps Lock, A .. apostrophe): on JIS each number key takes the x and width of
// the key below it.
constexpr std::array<int, 12> numberRow = {18, 19, 20, 21, 23, 22, 26, 28, 25, 29, 27, 24};
constexpr std::array<int, 12> homeRow = {CapsLock, 0, 1, 2, 3, 5, 4, 38, 40, 37, 41, 39};

}

std::array<VisualButton, buttonCount> visualKeyboard(Geometry geometry)
{
    std::array<VisualButton, buttonCount> b;
    for (int i = 0; i < buttonCount; ++i) {
        b[i].frame = tableFrame(i);
        b[i].pushed = on[i];
        b[i].finger = i < keyCodeCount ? fingerOf(i, geometry) : 0;
    }

    // Thumb marks: 42 high, no border.
    for (int i : {LeftThumbMark, RightThumbMark}) {
        setHeight(b[i].frame, 42);
        b[i].bordered = false;
    }
    // Resting labels: finger digits at 14 points.
    for (const RestingLabel &label : restingLabels) {
        b[label.button].title = QString::fromLatin1(label.title);
        b[label.button].titleSize = smallTitleSize;
    }

    for (int i : {returnKeyCode, tabKeyCode, spaceKeyCode, int(Eisu), int(Kana)})
        b[i].hidden = true;

    setHeight(b[ReturnKey].frame, 89);  // two rows: 107..196
    setHeight(b[ReturnJoiningPiece].frame, 42);
    b[ReturnJoiningPiece].bordered = false;
    b[ReturnJoiningPiece].pushed = true;
    setHeight(b[KeyboardOverlay].frame, 224);
    b[KeyboardOverlay].transparent = true;
    b[KeyboardOverlay].action = ButtonAction::KeyboardClicked;

    if (geometry == Geometry::ANSI) {
        for (int i : {10, int(ReturnUpperPiece), int(ReturnJoiningPiece)})
            b[i].hidden = true;
        b[50].frame = b[10].frame;  // grave accent to the top-left corner
        b[LeftShift].frame.setWidth(b[LeftShift].frame.width() + keyPitch);
        QRectF &ret = b[ReturnKey].frame;
        ret = QRectF(ret.x() - keyPitch, ret.y(), ret.width() + keyPitch, keyHeight);
        b[42].frame = QRectF(593, 152, 63, keyHeight);  // backslash ends the Q row
    }

    if (geometry == Geometry::JIS) {
        b[LeftShift].frame.setWidth(b[LeftShift].frame.width() + keyPitch);
        for (size_t n = 0; n < numberRow.size(); ++n) {
            const QRectF &below = b[homeRow[n]].frame;
            b[numberRow[n]].frame = QRectF(below.x(), 197, below.width(), keyHeight);
        }
        b[DeleteKey].frame = QRectF(603, 197, 53, keyHeight);
        b[RightShift].frame = QRectF(582, 62, 74, keyHeight);
        setX(b[10].frame, 560);  // yen key
        setX(b[50].frame, 539);  // underscore key
        auto bottom = [&](int i, qreal x, qreal width) {
            b[i].frame = QRectF(x, b[i].frame.y(), width, b[i].frame.height());
        };
        bottom(SpaceBar, 259, 166);
        bottom(LeftCommand, 149, 54);
        bottom(LeftOption, 94, 54);
        bottom(LeftControl, b[LeftControl].frame.x(), 81);
        bottom(RightControl, 591, 65);
        bottom(RightCommand, 481, 54);
        bottom(RightOption, 536, 54);
        b[Eisu].hidden = false;
        b[Kana].hidden = false;
    }
    return b;
}

std::array<QRectF, 9> separationLine(Geometry geometry)
{
    std::array<QRectF, 9> bars;
    for (int r = 0; r < 9; ++r)
        bars[r] = QRectF(XR[r], YR[r], WR[r], HR[r]);
    if (geometry == Geometry::JIS) {
        bars[0].moveLeft(300);
        bars[1].setWidth(13);
    }
    return bars;
}

std::array<QRectF, 4> capsLockFrame()
{
    std::array<QRectF, 4> bars;
    for (int i = 0; i < 4; ++i)
        bars[i] = QRectF(Xcl[i], Ycl[i], Wcl[i], Hcl[i]);
    return bars;
}

std::array<QRectF, 2> homeKeyBumps()
{
    return {QRectF(231, 114, 12, 3), QRectF(360, 114, 12, 3)};
}

QRectF drawerColourField()
{
    return QRectF(-20, -20, viewWidth + 40, viewHeight + 40);
}

std::array<CustomisationButton, customisationButtonCount> customisationKeyboard(Geometry geometry)
{
    std::array<CustomisationButton, customisationButtonCount> b;
    const QString selectable = QString::fromLatin1(selectableKeyTooltip);
    const QString notSelectable = QString::fromLatin1(notSelectableKeyTooltip);

    for (int i = 0; i < shiftedOffset; ++i) {
        b[i].frame = tableFrame(i);
        b[i].pushed = on[i];
        b[i].clickTitle = QString::number(i);
        b[i].tooltip = selectable;
    }
    for (int i : {returnKeyCode, tabKeyCode, spaceKeyCode, int(Eisu), int(Kana),
                  int(LeftThumbMark), int(RightThumbMark)})
        b[i].hidden = true;
    for (int i = LeftShift; i <= Kana; ++i)
        b[i].displayEnabled = true;

    setHeight(b[ReturnKey].frame, 89);
    setHeight(b[ReturnJoiningPiece].frame, 42);
    b[ReturnJoiningPiece].bordered = false;
    b[ReturnJoiningPiece].displayEnabled = false;
    b[ReturnJoiningPiece].pushed = true;

    for (int i = LeftShift; i <= Kana; ++i) {
        b[i].clickAction = ButtonAction::ThisKeyIsNotSelectable;
        b[i].tooltip = notSelectable;
    }

    // Key halves: the lower half is the bottom of the key, the upper half its top.
    for (int k = 0; k < keyCodeCount; ++k) {
        setHeight(b[k].frame, halfKeyHeight);
        CustomisationButton &upper = b[upperHalfOf(k)];
        upper.frame = QRectF(X[k], Y[k] + halfKeyHeight, W[k], halfKeyHeight);
        upper.pushed = on[k];
        upper.clickTitle = QString::number(upperHalfOf(k));
        upper.tooltip = selectable;
    }
    for (int k : {returnKeyCode, tabKeyCode, spaceKeyCode})
        b[upperHalfOf(k)].hidden = true;

    if (geometry == Geometry::ANSI) {
        for (int i : {10, upperHalfOf(10), int(ReturnUpperPiece), int(ReturnJoiningPiece)})
            b[i].hidden = true;
        b[10].displayEnabled = false;
        b[upperHalfOf(10)].displayEnabled = false;
        b[50].frame = b[10].frame;
        b[upperHalfOf(50)].frame = b[upperHalfOf(10)].frame;
        b[LeftShift].frame.setWidth(b[LeftShift].frame.width() + keyPitch);
        QRectF &ret = b[ReturnKey].frame;
        ret = QRectF(ret.x() - keyPitch, ret.y(), ret.width() + keyPitch, keyHeight);
        b[42].frame = QRectF(593, 152, 63, halfKeyHeight);
        b[upperHalfOf(42)].frame = QRectF(593, 152 + halfKeyHeight, 63, halfKeyHeight);
    }

    if (geometry == Geometry::JIS) {
        // The non-character keys take the visual keyboard's JIS frames; the key
        // halves of the moved keys its frames split in two.
        const std::array<VisualButton, buttonCount> visual = visualKeyboard(Geometry::JIS);
        for (int i : {int(LeftShift), int(RightShift), int(SpaceBar), int(LeftControl),
                      int(LeftOption), int(LeftCommand), int(RightCommand), int(RightOption),
                      int(RightControl), int(DeleteKey), int(Eisu), int(Kana)})
            b[i].frame = visual[i].frame;
        std::array<int, 14> movedKeys{};
        std::copy(numberRow.begin(), numberRow.end(), movedKeys.begin());
        movedKeys[12] = 10;
        movedKeys[13] = 50;
        for (int k : movedKeys) {
            const QRectF &key = visual[k].frame;
            b[k].frame = QRectF(key.x(), key.y(), key.width(), halfKeyHeight);
            b[upperHalfOf(k)].frame = QRectF(key.x(), key.y() + halfKeyHeight, key.width(), halfKeyHeight);
        }
        for (int i : {int(Eisu), int(Kana)}) {
            b[i].hidden = false;
            b[i].displayEnabled = true;
            b[i].clickAction = ButtonAction::ThisKeyIsNotSelectable;
            b[i].tooltip = notSelectable;
        }
    }
    return b;
}

}
