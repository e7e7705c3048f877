#pragma once
// Builds a styled text attribute by attribute (font, foreground, background),
// the way titles are described: "this font over that range, this colour over
// another".  Later settings of one attribute replace earlier ones only where
// they overlap; the other attributes stay.

#include <QColor>
#include <QList>
#include <QString>

#include "text/StyledText.h"

class AttributedTitle {
public:
    explicit AttributedTitle(const QString &text) : m_text(text), m_styles(text.size()) {}

    void setFont(int start, int length, const FontValue &font)
    {
        apply(start, length, [&](TextStyle &s) { s.font = font; });
    }
    void setForeground(int start, int length, const QColor &color)
    {
        apply(start, length, [&](TextStyle &s) { s.foreground = color; });
    }
    void setBackground(int start, int length, const QColor &color)
    {
        apply(start, length, [&](TextStyle &s) { s.background = color; });
    }
    int length() const { return int(m_text.size()); }

    // The text with one run per stretch of equal, non-default style.
    StyledText styledText() const
    {
        StyledText result;
        result.text = m_text;
        for (int k = 0; k < length();) {
            int end = k + 1;
            while (end < length() && m_styles[end] == m_styles[k])
                ++end;
            if (!(m_styles[k] == TextStyle()))
                result.runs.append({k, end - k, m_styles[k]});
            k = end;
        }
        return result;
    }

private:
    template <typename Change>
    void apply(int start, int len, Change change)
    {
        const int from = std::max(0, start);
        const int to = std::min(length(), start + std::max(0, len));
        for (int k = from; k < to; ++k)
            change(m_styles[k]);
    }

    QString m_text;
    QList<TextStyle> m_styles;
};
