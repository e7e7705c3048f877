#pragma once
// A text with runs of character styles (font, colours), the program's styled
// string.  Runs never overlap; text outside every run has the default style.
// Images stand in the text as attachments: an object-replacement character
// (U+FFFC) with the image and the size, in points, at which it is printed.

#include <QColor>
#include <QImage>
#include <QList>
#include <QSizeF>
#include <QString>

#include <algorithm>

#include "text/Values.h"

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

    struct Attachment {
        int position = 0;   // of its object-replacement character in `text`
        QImage image;
        QSizeF size;        // in points
    };

    static constexpr char16_t objectReplacement = u'\uFFFC';

    QString text;
    QList<Run> runs;
    QList<Attachment> attachments;   // in the order of their positions

    void clear() { text.clear(); runs.clear(); attachments.clear(); }
    int length() const { return int(text.size()); }
    void append(const QString &more, const TextStyle &style);
    // Appends `more` with its styles and images.  Costs what `more` holds,
    // not what this text holds (the session log grows line by line).
    void append(const StyledText &more);
    // Appends an object-replacement character that stands for `image`, printed
    // `size` points wide and high.
    void appendImage(const QImage &image, const QSizeF &size);
    // The attachment at `position`, or nullptr when no image stands there.
    const Attachment *attachmentAt(int position) const;
    // Gives the range [start, start + length) the style, splitting runs as needed.
    void setStyle(int start, int length, const TextStyle &style);
    // The style at position `index` (the default style outside every run).
    TextStyle styleAt(int index) const;
    // Changes the styles of [start, start + length) by `change`, text outside
    // every run included (it starts from the default style).
    template <typename Change>
    void restyle(int start, int length, Change change);
};

template <typename Change>
void StyledText::restyle(int start, int length, Change change)
{
    start = std::clamp(start, 0, this->length());
    const int end = std::clamp(start + length, start, this->length());
    QList<Run> sorted = runs;
    std::sort(sorted.begin(), sorted.end(), [](const Run &a, const Run &b) { return a.start < b.start; });
    QList<Run> pieces;
    int at = start;
    for (const Run &run : sorted) {
        const int s = std::max(run.start, at);
        const int e = std::min(run.start + run.length, end);
        if (e <= s)
            continue;
        if (s > at)
            pieces.append({at, s - at, TextStyle()});
        pieces.append({s, e - s, run.style});
        at = e;
    }
    if (at < end)
        pieces.append({at, end - at, TextStyle()});
    for (Run &piece : pieces) {
        change(piece.style);
        setStyle(piece.start, piece.length, piece.style);
    }
}
