#include "engine/TextEnd.h"

#include "exercises/LineLayout.h"

namespace TextEnd {

QString mistypedWords(const StyledText &line, const QColor &mistyped)
{
    const QString &text = line.text;
    const int n = int(text.size());
    const QChar blank(u' ');
    QString words;
    int i = 0;
    while (i < n) {
        if (text.at(i) == blank || line.styleAt(i).background != mistyped) {
            ++i;
            continue;
        }
        int s = i;
        while (s > 0 && text.at(s - 1) != blank)
            --s;
        int e = i;
        while (e < n - 1 && text.at(e + 1) != blank)
            ++e;
        const QString word = text.mid(s, e - s + 1);
        for (int copy = 0; copy < 3; ++copy)
            words += blank + word;
        i = e + 1;
    }
    return words;
}

StyledText leftContext(const StyledText &line, const FontValue &font)
{
    TextStyle plain;
    plain.font = font;
    StyledText context;
    context.append(QStringLiteral(".") + QString(19, u' '), plain);
    context = LineLayout::styledConcat(context, line);
    context.append(QStringLiteral(" "), plain);
    return context;
}

}
