#include "exercises/TextSource.h"

#include "text/Rtf.h"

namespace TextSource {

namespace {

// The common start of a taken text.
void textStart(State &s, const Settings &settings, int32_t filePos)
{
    s.drop = true;
    s.fileEnd = uint32_t(s.fileContents.size());
    s.doScrollingHorizontally = settings.scrollingHorizontally;
    s.first = true;
    s.lastString = false;
    s.filePos = filePos;
}

std::optional<QString> readWith(const ReadText &read, const QString &path)
{
    if (!read || path.isEmpty())
        return std::nullopt;
    return read(path);
}

// An empty text leaves text mode off and is not tried again.
void giveUp(State &s)
{
    s.drop = false;
    s.fileName.clear();
    s.memoPos = 0;
}

}

Outcome lineStart(State &s, const Settings &settings, const ReadText &read)
{
    Outcome out;

    // A file opened while launching; the other steps wait for the next line.
    if (!s.isWeb && s.fileInDock) {
        s.fileInDock = false;
        s.fileContents = readWith(read, s.fileName).value_or(QString());
        s.repeatContents.clear();
        s.fileEnd = uint32_t(s.fileContents.size());
        if (s.fileEnd == 0) {
            giveUp(s);
            return out;
        }
        // The opened file replaces the remembered text.
        s.memoRTF.clear();
        s.theLevel = 0;
        textStart(s, settings, 0);
        out.taken = Taken::Launch;
        out.levelOff = out.showText = out.resetTrainingSet = out.noteRecentDocument = true;
        return out;
    }

    // The remembered text, at the start of the line that was being typed.
    if (!s.isFound && !s.memoRTF.isEmpty()) {
        if (const std::optional<QString> text = readWith(read, s.memoRTF)) {
            s.fileName = s.memoRTF;
            s.fileContents = *text;
            s.repeatContents.clear();
            s.fileEnd = uint32_t(s.fileContents.size());
        }
        // Unreadable: a text still in memory (after a layout rebuild) goes on.
        s.memoRTF.clear();
        if (s.fileEnd == 0) {
            giveUp(s);
            return out;
        }
        // The file may have changed since the position was taken.
        if (s.memoPos < 0 || s.memoPos >= s.fileContents.size())
            s.memoPos = 0;
        s.theLevel = 0;
        textStart(s, settings, s.memoPos);
        out.taken = Taken::Resume;
        out.levelOff = out.showText = out.resetTrainingSet = out.noteRecentDocument = true;
        return out;
    }

    // A finished text starts again, or its mistyped words become the text.
    const bool wholeAgain = !s.fileContents.isEmpty() && settings.repeatText && !s.drop && !s.lastString;
    const bool wordsAgain = !s.isFound && !s.drop && !s.lastString && !s.repeatContents.isEmpty();
    if (wholeAgain || wordsAgain) {
        if (!settings.repeatText) {
            s.fileContents = s.repeatContents;
            s.isWeb = false;
            s.repeatContents.clear();
        }
        textStart(s, settings, 0);
        out.taken = Taken::Repeat;
        out.emptyStringL = out.levelOff = out.showText = out.sourceControls = true;
        return out;
    }

    // The starting point chosen in the source text.
    if (s.isFound) {
        s.isFound = false;
        s.filePos = s.memoPos;
        s.drop = true;
        s.lastString = false;
        out.taken = Taken::ChosenStart;
    }
    return out;
}

std::optional<QString> rtfText(const QByteArray &data)
{
    const Rtf::Document document = Rtf::read(data);
    // Not an RTF document at all: nothing was read.
    if (!document.ok() && document.text.isEmpty())
        return std::nullopt;
    return document.text;
}

bool holdsOtherThanRtf(const QByteArray &head)
{
    // Blanks a document may begin with do not count.
    const QByteArray start = head.trimmed();
    return !start.isEmpty() && !start.startsWith("{\\rtf");
}

}
