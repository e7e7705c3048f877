// Times a horizontally scrolling line of an imported text: the line, the
// following line as its right context and the line again (three passes of
// mapping, rendering, cutting and cleaning), with the text font measured by
// QFontMetricsF with kerning off so that the advances of the characters add
// up.  Prints the median time of one line in microseconds.

#include "Workload.h"

#include "exercises/LineRenderer.h"
#include "exercises/TextLine.h"
#include "keyboard/LayoutMap.h"

#include <QElapsedTimer>
#include <QFontMetricsF>
#include <QGuiApplication>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

// A US-like layout: letters, digits and the common punctuation.
KeyTranslate usLike()
{
    return [](int key, unsigned state, uint32_t) -> KeyTranslation {
        static const char *plain[51] = {"a", "s", "d", "f", "h", "g", "z", "x", "c", "v", "",  "b", "q",
                                        "w", "e", "r", "y", "t", "1", "2", "3", "4", "6", "5", "=", "9",
                                        "7", "-", "8", "0", "]", "o", "u", "[", "i", "p", "",  "l", "j",
                                        "'", "k", ";", "\\", ",", "/", "n", "m", ".", "",  " ", "`"};
        static const char *shifted[51] = {"A", "S", "D", "F", "H", "G", "Z", "X", "C", "V", "",  "B", "Q",
                                          "W", "E", "R", "Y", "T", "!", "@", "#", "$", "^", "%", "+", "(",
                                          "&", "_", "*", ")", "}", "O", "U", "{", "I", "P", "",  "L", "J",
                                          "\"", "K", ":", "|", "<", "?", "N", "M", ">", "",  " ", "~"};
        if (key < 0 || key > 50 || (state & ModifierState::option))
            return {QString(), false, true};
        return {QString::fromLatin1((state & ModifierState::shift) ? shifted[key] : plain[key])};
    };
}

const char *text =
    "It was the best of times, it was the worst of times, it was the age of wisdom, it was the age of "
    "foolishness, it was the epoch of belief, it was the epoch of incredulity, it was the season of Light, it "
    "was the season of Darkness, it was the spring of hope, it was the winter of despair, we had everything "
    "before us, we had nothing before us, we were all going direct to Heaven, we were all going direct the "
    "other way - in short, the period was so far like the present period, that some of its noisiest "
    "authorities insisted on its being received, for good or for evil, in the superlative degree of "
    "comparison only.  There were a king with a large jaw and a queen with a plain face, on the throne of "
    "England; there were a king with a large jaw and a queen with a fair face, on the throne of France.";

}

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);

    LayoutMap map;
    const KeyTranslate translate = usLike();
    map.rebuild(translate, KeyboardType::ansi);

    const FontValue theFont{QStringLiteral("DejaVu Sans"), 50};
    QFont font = theFont.toQFont();
    font.setKerning(false);
    const QFontMetricsF metrics(font);
    const LineLayout::TextWidth width = [&metrics](const QString &s, const FontValue &) {
        return metrics.horizontalAdvance(s);
    };

    const QString contents = QString::fromLatin1(text);

    // Builds the text line by line, 200 times over; the median of the lines
    // built in three passes, and the keystrokes per line.
    auto run = [&](const LineLayout::TextWidth &measure, double &keystrokesPerLine) {
        LineRenderer::Setup rs;
        rs.map = &map;
        rs.translate = translate;
        rs.keyboardType = KeyboardType::ansi;
        rs.drop = true;
        rs.theFont = theFont;
        rs.width = measure;
        TextLine::Setup setup;
        setup.map = &map;
        setup.theFactor = 2;
        setup.theFont = theFont;
        setup.theCyan = QColor(Qt::white);
        setup.width = measure;

        TextSource::State state;
        state.fileContents = contents;
        state.fileEnd = uint32_t(contents.size());
        state.doScrollingHorizontally = true;
        std::vector<double> micros;
        double keystrokes = 0;
        int lines = 0;
        for (int round = 0, rounds = Workload::size(200, 1); round < rounds; ++round) {
            state.filePos = 0;
            state.drop = true;
            state.lastString = false;
            while (state.drop) {
                LineRenderer renderer(rs);
                TextMapping::Joker joker;
                LevelModel::TrainingSet set;
                QElapsedTimer clock;
                clock.start();
                const TextLine::Result r = TextLine::build(renderer, state, joker, set, setup);
                const double us = clock.nsecsElapsed() / 1000.0;
                if (r.passes == 3)
                    micros.push_back(us);
                keystrokes += renderer.line().keystrokeCount();
                ++lines;
                if (r.textFinished || state.filePos == 0)
                    break;
            }
        }
        std::sort(micros.begin(), micros.end());
        keystrokesPerLine = keystrokes / std::max(lines, 1);
        return micros.empty() ? 0.0 : micros[micros.size() / 2];
    };

    double perLine = 0;
    // The program's own measure (QFontMetricsF of the font at each call, kerning on).
    const double programMeasure = run({}, perLine);
    const double kerningOff = run(width, perLine);
    std::printf("keystrokes_per_line=%.1f program_measure_us=%.1f\n", perLine, programMeasure);
    std::printf("textline_us=%.1f\n", kerningOff);
    return 0;
}
