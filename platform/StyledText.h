#pragma once
// A text with runs of character styles (font, colours), the program's styled
// string.  Runs never overlap; text outside every run has the default style.

#include <QColor>
#include <QList>
#include <QString>

#include "platform/Values.h"

struct TextStyle {
    FontValue font;
    QColor foreground;   // invalid: the default text colour
    QColor background;   // invalid: none
    bool underline = false;   // single underline
    bool operator==(const TextStyle &) const = default;
};

struct StyledText {
    struct Run {
        int start = 0;
        int length = 0;
        TextStyle style;
        bool operator==(const Run &) const = default;
    };

    QString text;
    QList<Run> runs;

    void clear() { text.clear(); runs.clear(); }
    int length() const { return int(text.size()); }
    void append(const QString &more, const TextStyle &style);
    // Gives the range [start, start + length) the style, splitting runs as needed.
    void setStyle(int start, int length, const TextStyle &style);
    // The style at position `index` (the default style outside every run).
    TextStyle styleAt(int index) const;
};
