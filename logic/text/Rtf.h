#pragma once
// The program's own small RTF reader and writer (Linux has no RTF library).
//
// The reader understands the part of RTF that documents and imported texts
// use: control words, groups, \'hh (and raw 8-bit text) in the code page of
// the current font's \fcharset or \cpg, else of \ansicpg (1252 by its own
// table, the others through Qt's converters, Latin-1 where Qt has none; the
// Symbol font by its own table), \uN with the \ucN skip count, \binN data
// skipped by its length, \par \line \tab and a few named characters, and
// bold, italic and the foreground colour (\cfN from the colour table).
//
// Its text is the body a reader of the document sees.  Left out: the font,
// colour and style tables, info, pictures, headers and footers, footnotes
// (and their marks), list labels, index and contents entries, field
// instructions, comments, and every \* group it does not know; a field's
// result stays.  A table cell (a nested table's too) ends as a line, an
// empty one as an empty line; a \cell beyond the cells its row's definition
// declares (\cellx) is none, and adds no line; \row, \page, \sect and
// \column begin a new line where the text is not on one already.  Damaged
// input never crashes: the reader keeps the text it could read and names the
// fault.
//
// The result is a plain text with style runs; fill() puts it into a
// QTextDocument with QTextCharFormats and fromTextDocument() takes them back
// out.  The writer writes a text with its runs as RTF (ASCII, non-ASCII as
// \uN, bold, italic and colours from its own colour table), which the reader
// reads back to the same text and runs (line ends as '\n', and a blank for
// each other control character but the tab).

#include <QByteArray>
#include <QColor>
#include <QList>
#include <QString>

class QTextDocument;

namespace Rtf {

struct Style {
    bool bold = false;
    bool italic = false;
    QColor color;   // invalid: the default text colour
    bool operator==(const Style &) const = default;
};

struct Run {
    int start = 0;
    int length = 0;
    Style style;
    bool operator==(const Run &) const = default;
};

struct Document {
    QString text;        // paragraphs and line breaks as '\n', tabs as '\t'
    QList<Run> runs;     // consecutive, non-overlapping; only styled (non-default) stretches
    QString error;       // empty when the whole input was read
    bool ok() const { return error.isEmpty(); }
};

// Reads RTF data.  On damaged input the text read so far is kept and
// `error` says what is wrong and where (byte offset).
Document read(const QByteArray &data);

// Replaces the contents of `document` with the text and its styles.
void fill(QTextDocument &document, const Document &rtf);

// The text and styles of a QTextDocument (every block ends in '\n' but the
// last), the inverse of fill().
Document fromTextDocument(const QTextDocument &document);

// A text and its style runs as an RTF document (paragraphs from '\n', '\r'
// and CR LF, tabs, \uN for everything beyond ASCII, any other control
// character as a blank; each run a group with \b, \i and \cfN).
// Runs that overlap or reach beyond the text are left out.
QByteArray write(const Document &document);

// A plain text as an RTF document.
QByteArray write(const QString &plainText);

} // namespace Rtf
