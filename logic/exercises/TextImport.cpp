#include "exercises/TextImport.h"

#include "exercises/TextMapping.h"

#include <algorithm>

#include <QFileInfo>

namespace TextImport {

bool isDroppable(const QString &path) { return QFileInfo(path).suffix() == QLatin1String("rtf"); }

QString keptForm(QString pasted)
{
    // What the text is when written as RTF and read back (Rtf::write, then
    // Rtf::read), worked out on the text itself: a pasted text can be
    // megabytes long, and the document between would be as long again.
    // CR LF and CR become LF; any other control character but a tab, and
    // DEL, a blank; every other character stays.
    const auto changes = [](char16_t c) { return (c < 0x20 && c != u'\t' && c != u'\n') || c == 0x7F; };
    const qsizetype size = pasted.size();
    qsizetype first = 0;
    while (first < size && !changes(pasted.at(first).unicode()))
        ++first;
    if (first == size)
        return pasted;
    QChar *text = pasted.data();
    qsizetype kept = first;
    for (qsizetype k = first; k < size; ++k) {
        char16_t c = text[k].unicode();
        if (c == u'\r') {
            if (k + 1 < size && text[k + 1] == u'\n')
                ++k;
            c = u'\n';
        } else if (changes(c)) {
            c = u' ';
        }
        text[kept++] = QChar(c);
    }
    pasted.truncate(kept);
    return pasted;
}

const char *message(Refusal refusal)
{
    switch (refusal) {
    case Refusal::EmptyFile:
        return "The text file is empty";
    case Refusal::NothingToPaste:
        return "Nothing to paste";
    case Refusal::NotRtf:
        return "RTF-files are accepted only";
    case Refusal::None:
        break;
    }
    return "";
}

const char *informative(Refusal refusal)
{
    if (refusal == Refusal::NotRtf)
        return "Save the text as RTF in a word processor, or copy it and use Paste Copied Text.";
    return "";
}

Refusal refusalOf(const QString &text, bool pasted)
{
    // A text of blanks alone (control characters and line ends are blanks
    // too) has nothing to type either.
    const bool blanksOnly = std::all_of(text.cbegin(), text.cend(), [](QChar c) { return TextMapping::isBlank(c.unicode()); });
    if (text.size() < shortestText || blanksOnly)
        return pasted ? Refusal::NothingToPaste : Refusal::EmptyFile;
    return Refusal::None;
}

Outcome take(TextSource::State &s, const QString &text, bool scrollingHorizontally)
{
    Outcome out;
    s.fileContents = text;
    s.repeatContents.clear();
    s.fileEnd = uint32_t(s.fileContents.size());
    out.refusal = refusalOf(text, s.isWeb);
    if (out.refusal != Refusal::None) {
        s.drop = false;
        s.isWeb = false;
        return out;
    }
    s.drop = true;
    out.keepAsLastImport = s.isWeb;
    s.doScrollingHorizontally = scrollingHorizontally;
    s.first = true;
    s.lastString = false;
    s.filePos = 0;
    return out;
}

}
