#pragma once
// Exercise lines as the renderer leaves them, and one letter per typing state
// of a character, for the typing tests.

#include <QColor>
#include <QList>
#include <QString>

#include "engine/TypingEngine.h"
#include "exercises/RenderedLine.h"
#include "text/StyledText.h"

namespace TypingLines {

inline const TextStyle drawn{FontValue{QStringLiteral("DejaVu Sans"), 50}, QColor(0, 0, 0), QColor()};

// A line as the renderer leaves it: one range per keystroke (a dead-key
// stroke shows nothing of its own), "#" a lost character on red typed with
// the joker key.
inline RenderedLine makeLine(const QList<int> &keys, const QString &text)
{
    RenderedLine line;
    int at = 0;
    for (int code : keys) {
        line.keys.append(code);
        if (code < 0) {
            line.ranges.append({at, 0});
            continue;
        }
        const int length = text.at(at).isHighSurrogate() ? 2 : 1;
        line.ranges.append({at, length});
        at += length;
    }
    for (int k = 0; k < text.size(); ++k) {
        TextStyle s = drawn;
        if (text.at(k) == u'#')
            s.background = QColor(255, 0, 0);
        line.string.append(text.mid(k, 1), s);
    }
    return line;
}

// A typing state set up without typing: the engine shows a line of
// `keystrokes` keystrokes (key code 0) with the text `text`, its cursor on
// keystroke `at` (text index 0); the clock is left as it is.
inline void showLineAt(TypingEngine &engine, int keystrokes, int at, const QString &text = {})
{
    RenderedLine line;
    line.keys.fill(0, keystrokes);
    if (!text.isEmpty())
        line.string.append(text, TextStyle{});
    engine.showLine(line);
    engine.placeCursor(uint32_t(at), 0);
}

inline bool same(const QColor &a, const QColor &b)
{
    if (!a.isValid() || !b.isValid())
        return a.isValid() == b.isValid();
    const QColor x = a.toRgb(), y = b.toRgb();
    return x.red() == y.red() && x.green() == y.green() && x.blue() == y.blue();
}

// One letter per typing state of a character.
inline QChar stateOf(const TextStyle &s)
{
    const QColor red(255, 0, 0), white(255, 255, 255), black(0, 0, 0), blue(0, 0, 255), green(0, 255, 0),
        yellow(255, 255, 0), magenta(255, 0, 255);
    if (!s.background.isValid())
        return u'.';
    if (same(s.background, red))
        return u'L';
    if (same(s.background, white) && same(s.foreground, red))
        return u'l';
    if (same(s.background, TypingEngine::lightGray()) && same(s.foreground, black))
        return s.underline ? u'R' : u'r';
    if (same(s.background, TypingEngine::gray()) && same(s.foreground, white))
        return s.underline ? u'W' : u'w';
    // The Quality and Accuracy priorities: a mistake waiting at the character.
    const QColor orange = QColor::fromRgbF(1, 0.5f, 0);
    if (same(s.background, black) && same(s.foreground, orange))
        return u'k';   // orange on black
    if (same(s.background, black) && same(s.foreground, black))
        return u'x';   // hidden until Delete
    if (same(s.background, orange) && same(s.foreground, orange))
        return u'o';   // an orange block (a space)
    if (same(s.background, green) && same(s.foreground, blue))
        return u'g';
    if (same(s.background, yellow) && same(s.foreground, blue))
        return u'y';
    if (same(s.background, white) && same(s.foreground, blue))
        return u'n';
    if (same(s.background, white) && same(s.foreground, magenta))
        return u'm';
    return u'?';
}

}

using namespace TypingLines;
