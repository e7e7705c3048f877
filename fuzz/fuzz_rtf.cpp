// The RTF reader (the help documents, imported texts): any input is read
// without harm into consistent style runs, and the text it gave survives the
// writer (as "last import.rtf" is written) and the reader again.

#include "fuzz/FuzzTarget.h"
#include "text/Rtf.h"

#include <QByteArray>
#include <QGuiApplication>
#include <QTextDocument>
#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QGuiApplication app(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const Rtf::Document rtf = Rtf::read(QByteArray(reinterpret_cast<const char *>(data), qsizetype(size)));
    int end = 0;
    for (const Rtf::Run &run : rtf.runs) {
        FUZZ_CHECK(run.start >= end && run.length > 0);
        end = run.start + run.length;
    }
    FUZZ_CHECK(end <= rtf.text.size());
    QTextDocument document;
    Rtf::fill(document, rtf);
    // The writer keeps every character, writes every line end as a paragraph
    // and every other control character but the tab as a blank.
    QString kept = rtf.text;
    kept.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
    for (QChar &c : kept)
        if ((c.unicode() < 0x20 && c != u'\t' && c != u'\n') || c.unicode() == 0x7F)
            c = u' ';
    const Rtf::Document again = Rtf::read(Rtf::write(rtf.text));
    FUZZ_CHECK(again.ok());
    FUZZ_CHECK(again.text == kept);
    return 0;
}
