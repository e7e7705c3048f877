#pragma once
// Taking in a text to type: the test a dropped file must pass, and what the
// loader does with a text read from a file or the clipboard.  A text shorter
// than two characters, or of blanks alone, is refused; a taken one starts
// text mode at its first character, and a pasted one is to be kept as "last
// import.rtf" in the support folder, so that it can be resumed after a restart.
//
// No window is involved: the text importer (app/texts/TextImporter) reads the
// text, shows the refusal and writes the file.

#include <QString>

#include "exercises/TextSource.h"

namespace TextImport {

constexpr int shortestText = 2;   // UTF-16 units

// The file that keeps the last pasted text, in the support folder.
inline const QString lastImportName = QStringLiteral("last import.rtf");

// Whether a file dropped on the prompt is taken: its extension is "rtf" in
// small letters (a folder of that name is taken too, and read as empty).
bool isDroppable(const QString &path);

enum class Refusal {
    None,
    EmptyFile,        // "The text file is empty"
    NothingToPaste,   // "Nothing to paste"
    NotRtf,           // "RTF-files are accepted only": a dropped file of another name, or one of another kind
};

struct Outcome {
    Refusal refusal = Refusal::None;
    // The text came from the clipboard and is to be kept as lastImportName.
    bool keepAsLastImport = false;
};

// A pasted text as "last import.rtf" gives it back (line ends as '\n', any
// other control character but a tab as a blank), so that a position in the
// text typed is the same position in the text resumed after a restart: the
// same as Rtf::read(Rtf::write(pasted)).text, without the document.
QString keptForm(QString pasted);

// The message of a refusal, and the text below it (English, to be localised;
// the second is empty where there is none).
const char *message(Refusal refusal);
const char *informative(Refusal refusal);

// Why the loader refuses a text read from its source (an unreadable file
// gives an empty text), or None when it takes it: fewer than shortestText
// units, or blanks alone (nothing to type).
Refusal refusalOf(const QString &text, bool pasted);

// The loader on a text read from its source (an unreadable file gives an
// empty text): the mistyped words of an earlier text are dropped; a text of
// fewer than shortestText units, or of blanks alone (nothing to type), leaves
// text mode off and, when it was pasted, forgets that it was; any other
// starts text mode at its first character.
// fileName is left alone: a kept text's file is the caller's to set.
Outcome take(TextSource::State &state, const QString &text, bool scrollingHorizontally);

}
