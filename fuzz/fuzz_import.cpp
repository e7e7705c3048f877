// The text import: any bytes, taken as the program takes an imported text, are
// typed line by line to the text's end.  The bytes are read as a dropped RTF
// file (through the file reader) and, decoded as UTF-8, as a pasted text in
// the form it is kept in; each text that is taken is then built into lines one
// after another until it is finished.  Every line starts where the last one
// ended and moves the read position on, its stretch lies inside the text, and
// the read position never leaves the text.
//
// The first byte chooses how the lines are built; the rest is the text:
//   bit 0      the layout: US-like, else German-like (dead keys)
//   bit 1      horizontal scrolling
//   bit 2      the scaling factor of scrolling lines: 2, else 1
//   bit 3      smart quotes and dashes off
//   bits 4..5  the width of a character: 100, 25, 4 or 0.5 (the width, the
//              character count or the room of `keys` ends the line)

#include "app/texts/ImportedText.h"
#include "exercises/LineRenderer.h"
#include "exercises/TextImport.h"
#include "text/Rtf.h"
#include "exercises/TextLine.h"
#include "exercises/TextMapping.h"
#include "exercises/TextSource.h"
#include "fuzz/FuzzTarget.h"
#include "tests/support/TextLayouts.h"

#include <QByteArray>
#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>

namespace {

struct Layout {
    QString name;
    LayoutMap map;
    KeyTranslate translate;
};

Layout layouts[2];
std::unique_ptr<QTemporaryDir> folder;

bool isKeptControl(QChar c) { return c == u'\t' || c == u'\n'; }

// Builds the lines of a taken text until it is finished or its last line is built.
void typeText(TextSource::State &state, uint8_t options)
{
    const Layout &layout = layouts[options & 1];
    const double units[4] = {100, 25, 4, 0.5};
    const double unit = units[(options >> 4) & 3];
    const LineLayout::TextWidth width = [unit](const QString &text, const FontValue &) {
        double w = 0;
        for (QChar c : text)
            if (c.category() != QChar::Mark_NonSpacing && c.category() != QChar::Mark_Enclosing)
                w += unit;
        return w;
    };
    const FontValue font{QStringLiteral("DejaVu Serif"), 40};

    LineRenderer::Setup rs;
    rs.map = &layout.map;
    rs.translate = layout.translate;
    rs.keyboardType = KeyboardType::iso;
    rs.drop = true;
    rs.theFont = font;
    rs.width = width;
    rs.fontAvailable = [](const QString &) { return false; };
    LineRenderer renderer(rs);

    TextLine::Setup setup;
    setup.map = &layout.map;
    setup.resmart = !(options & 8);
    setup.theFactor = (options & 4) ? 2 : 1;
    setup.theFont = font;
    setup.theCyan = QColor(Qt::white);
    setup.width = width;

    // The joker and the training set carry over from line to line, as in the program.
    TextMapping::Joker joker;
    LevelModel::TrainingSet set;   // Space alone, until the text adds its keys

    const int32_t end = int32_t(state.fileEnd);
    int32_t from = state.filePos;
    // Every line moves the read position on by one character at least.
    const int32_t mostLines = end + 1;
    for (int32_t lines = 0; state.drop; ++lines) {
        FUZZ_CHECK(lines < mostLines);
        const TextLine::Result result = TextLine::build(renderer, state, joker, set, setup);
        FUZZ_CHECK(state.fileEnd <= uint32_t(state.fileContents.size()));
        FUZZ_CHECK(set.top >= 1 && set.top <= int(set.select.size()));
        if (result.textFinished) {
            // Only blanks were left.
            FUZZ_CHECK(!state.drop && !state.lastString && state.memoPos == 0);
            FUZZ_CHECK(renderer.line().keystrokeCount() == 0);
            return;
        }
        const RenderedLine &line = renderer.line();
        FUZZ_CHECK(line.keystrokeCount() > 0 && line.keystrokeCount() <= TextLine::maxKeystrokes);
        FUZZ_CHECK(line.ranges.size() == line.keys.size());
        // The line starts where the last one ended and takes at least one character.
        FUZZ_CHECK(state.memoPos == from);
        FUZZ_CHECK(result.selection.start == from);
        FUZZ_CHECK(result.selection.length > 0);
        FUZZ_CHECK(result.selection.start + result.selection.length <= end);
        if (state.drop) {
            FUZZ_CHECK(!state.lastString);
            FUZZ_CHECK(0 <= state.memoPos && state.memoPos < state.filePos && state.filePos < end);
            FUZZ_CHECK(state.filePos == result.selection.start + result.selection.length);
            from = state.filePos;
        } else {
            // The text's last line reaches its end; the next reading starts over.
            FUZZ_CHECK(state.lastString);
            FUZZ_CHECK(result.selection.start + result.selection.length == end);
            FUZZ_CHECK(state.filePos == 0 && 0 <= state.memoPos && state.memoPos < end);
        }
    }
}

// The loader's step on a text read from its source, then the text typed.
void takeAndType(const QString &text, bool pasted, uint8_t options)
{
    TextSource::State state;
    state.isWeb = pasted;
    state.fileName = QStringLiteral("text.rtf");
    const bool scrolls = options & 2;
    const TextImport::Outcome outcome = TextImport::take(state, text, scrolls);
    FUZZ_CHECK(state.fileContents == text);
    FUZZ_CHECK(state.fileEnd == uint32_t(state.fileContents.size()));
    // Too short a text, or one of blanks alone, is refused: it has nothing to type.
    const bool blanksOnly = std::all_of(text.cbegin(), text.cend(),
                                        [](QChar c) { return TextMapping::isBlank(c.unicode()); });
    if (text.size() < TextImport::shortestText || blanksOnly) {
        FUZZ_CHECK(outcome.refusal != TextImport::Refusal::None && !state.drop && !state.isWeb);
        return;
    }
    FUZZ_CHECK(outcome.refusal == TextImport::Refusal::None && outcome.keepAsLastImport == pasted);
    FUZZ_CHECK(state.drop && state.filePos == 0 && state.doScrollingHorizontally == scrolls);
    typeText(state, options);
}

}

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QGuiApplication app(*argc, *argv);
    const QString names[2] = {QStringLiteral("us"), QStringLiteral("de")};
    for (int k = 0; k < 2; ++k) {
        layouts[k].name = names[k];
        layouts[k].translate = TextLayouts::translateOf(names[k]);
        layouts[k].map = TextLayouts::mapOf(names[k]);
    }
    folder = std::make_unique<QTemporaryDir>();
    if (!folder->isValid()) {
        std::fprintf(stderr, "no temporary folder for the imported files\n");
        std::abort();
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size == 0)
        return 0;
    const uint8_t options = data[0];
    const QByteArray bytes(reinterpret_cast<const char *>(data) + 1, qsizetype(size - 1));

    // A dropped file: read through the program's file reader (an unreadable
    // or non-RTF file gives an empty text).
    const QString path = folder->filePath(QStringLiteral("import.rtf"));
    {
        QFile file(path);
        FUZZ_CHECK(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        FUZZ_CHECK(file.write(bytes) == bytes.size());
    }
    const std::optional<QString> read = ImportedText::readRtfFile(path);
    takeAndType(read.value_or(QString()), false, options);

    // A pasted text, in the form kept as "last import.rtf".
    const QString pasted = QString::fromUtf8(bytes);
    const QString kept = TextImport::keptForm(pasted);
    for (QChar c : kept)
        FUZZ_CHECK((c.unicode() >= 0x20 && c.unicode() != 0x7F) || isKeptControl(c));
    // The form is the one that "last import.rtf" gives back.
    FUZZ_CHECK(kept == Rtf::read(Rtf::write(pasted)).text);
    takeAndType(kept, true, options);
    return 0;
}
