#include "exercises/TextImport.h"

#include "text/Rtf.h"

#include <QFileInfo>

namespace TextImport {

bool isDroppable(const QString &path) { return QFileInfo(path).suffix() == QLatin1String("rtf"); }

QString keptForm(const QString &pasted) { return Rtf::read(Rtf::write(pasted)).text; }

const char *message(Refusal refusal)
{
    switch (refusal) {
    case Refusal::EmptyFile:
        return "The text file is empty";
    case Refusal::NothingToPaste:
        return "Nothing to paste";
    case Refusal::None:
        break;
    }
    return "";
}

Outcome take(TextSource::State &s, const QString &text, bool scrollingHorizontally)
{
    Outcome out;
    s.fileContents = text;
    s.repeatContents.clear();
    s.fileEnd = uint32_t(s.fileContents.size());
    if (s.fileContents.size() < shortestText) {
        s.drop = false;
        out.refusal = s.isWeb ? Refusal::NothingToPaste : Refusal::EmptyFile;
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
