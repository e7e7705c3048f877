#include "widgets/StyledTextField.h"

#include "widgets/StyledTextPainter.h"

#include <QEvent>
#include <QGlyphRun>
#include <QPainter>
#include <QTextLayout>
#include <algorithm>

namespace {

// The runs that set a font, with nothing but their fonts, neighbours of one
// font joined: what the layout depends on besides the characters.
QList<StyledText::Run> fontRuns(const StyledText &text)
{
    QList<StyledText::Run> out;
    for (const StyledText::Run &run : text.runs) {
        if (!run.style.font.isValid() || run.length <= 0)
            continue;
        if (!out.isEmpty() && out.last().start + out.last().length == run.start
            && out.last().style.font == run.style.font) {
            out.last().length += run.length;
            continue;
        }
        StyledText::Run font;
        font.start = run.start;
        font.length = run.length;
        font.style.font = run.style.font;
        out.append(font);
    }
    return out;
}

}

StyledTextField::StyledTextField(QWidget *parent) : QWidget(parent)
{
    setAttribute(Qt::WA_TranslucentBackground);
    setAutoFillBackground(false);
    setFocusPolicy(Qt::NoFocus);
}

StyledTextField::~StyledTextField() = default;

void StyledTextField::setStyledText(const StyledText &text)
{
    if (text.text == shown.text && text.runs == shown.runs)
        return;
    const bool sameLayout = laidOut && text.text == shown.text && fontRuns(text) == laidOutFonts;
    // Drawn split or to be drawn split, the glyphs may move: all is redrawn.
    const bool splitBefore = sameLayout && splitsAGlyph();
    if (!sameLayout) {
        shown = text;
        laidOut.reset();
        update();
        return;
    }
    // Only colours changed: redraw the characters between the first and the
    // last one whose style differs.
    int first = -1, last = -1;
    for (int k = 0; k < text.length(); ++k) {
        if (text.styleAt(k) == shown.styleAt(k))
            continue;
        if (first < 0)
            first = k;
        last = k;
    }
    shown = text;
    if (splitBefore || splitsAGlyph())
        update();
    else if (first >= 0)
        update(area(first, last + 1));
}

void StyledTextField::clear() { setStyledText(StyledText()); }

void StyledTextField::setRightAligned(bool on)
{
    if (on == rightAligned)
        return;
    rightAligned = on;
    update();
}

void StyledTextField::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::FontChange)
        laidOut.reset();
    QWidget::changeEvent(event);
}

QTextLayout &StyledTextField::layout()
{
    if (laidOut)
        return *laidOut;
    laidOut = std::make_unique<QTextLayout>(shown.text, font());
    laidOutFonts = fontRuns(shown);
    sharedGlyph.clear();
    QList<QTextLayout::FormatRange> formats;
    for (const StyledText::Run &run : laidOutFonts) {
        QTextCharFormat f;
        f.setFont(run.style.font.toQFont());
        formats.append({run.start, run.length, f});
    }
    laidOut->setFormats(formats);
    laidOut->setCacheEnabled(true);
    laidOut->beginLayout();
    QTextLine line = laidOut->createLine();
    line.setLineWidth(1e6);
    laidOut->endLayout();
    return *laidOut;
}

QPointF StyledTextField::origin()
{
    const QTextLine line = layout().lineAt(0);
    // Vertically centred; flush right where the text ends for right-to-left layouts.
    const qreal x = rightAligned ? width() - line.naturalTextWidth() : 0;
    return QPointF(x, (height() - line.height()) / 2);
}

QRect StyledTextField::area(int from, int to)
{
    QRectF covered;
    for (const QGlyphRun &run : layout().glyphRuns(from, to - from))
        covered |= run.boundingRect();
    const QTextLine line = layout().lineAt(0);
    const qreal a = line.cursorToX(from), b = line.cursorToX(to);
    covered |= QRectF(std::min(a, b), line.y(), std::abs(b - a), line.height());
    // A pixel more on every side for antialiasing.
    return covered.translated(origin()).toAlignedRect().adjusted(-2, -2, 2, 2);
}

bool StyledTextField::splitsAGlyph()
{
    QTextLayout &laid = layout();
    if (sharedGlyph.isEmpty() && shown.length() > 1) {
        // Once for each layout: which neighbouring characters share a glyph.
        QList<QList<QPair<quint32, QPointF>>> glyphs(shown.length());
        for (int k = 0; k < shown.length(); ++k)
            for (const QGlyphRun &run : laid.glyphRuns(k, 1)) {
                const QList<quint32> indexes = run.glyphIndexes();
                const QList<QPointF> positions = run.positions();
                for (qsizetype g = 0; g < indexes.size(); ++g)
                    glyphs[k].append({indexes[g], positions[g]});
            }
        sharedGlyph.fill(false, shown.length());
        for (int k = 1; k < shown.length(); ++k)
            for (const auto &glyph : glyphs[k])
                if (glyphs[k - 1].contains(glyph))
                    sharedGlyph[k] = true;
    }
    if (!sharedGlyph.contains(true))
        return false;
    // A change of style where the characters on either side share a glyph.
    for (const StyledText::Run &run : shown.runs)
        for (const int edge : {run.start, run.start + run.length})
            if (edge > 0 && edge < shown.length() && sharedGlyph[edge] && shown.styleAt(edge) != shown.styleAt(edge - 1))
                return true;
    return false;
}

void StyledTextField::paintEvent(QPaintEvent *)
{
    if (shown.text.isEmpty())
        return;
    QTextLayout &laid = layout();
    const QTextLine line = laid.lineAt(0);
    const QPointF at = origin();
    const QColor ink = palette().color(QPalette::WindowText);
    QPainter painter(this);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setClipRect(rect());

    if (splitsAGlyph()) {
        // A change of style inside a ligature: the glyph is split by laying
        // the text out afresh in its stretches of one style.
        StyledTextPainter::draw(painter, QRectF(at.x(), 0, width() - at.x(), height()), shown, font(), ink, false);
        return;
    }
    // Backgrounds first, then the characters, each stretch of one colour at once.
    for (const StyledText::Run &run : shown.runs) {
        if (!run.style.background.isValid() || run.length <= 0)
            continue;
        const qreal a = line.cursorToX(run.start), b = line.cursorToX(run.start + run.length);
        painter.fillRect(QRectF(at.x() + std::min(a, b), at.y() + line.y(), std::abs(b - a), line.height()),
                         run.style.background);
    }
    const auto colourAt = [&](int k) {
        const QColor c = shown.styleAt(k).foreground;
        return c.isValid() ? c : ink;
    };
    for (int from = 0; from < shown.length();) {
        const QColor colour = colourAt(from);
        int to = from + 1;
        while (to < shown.length() && colourAt(to) == colour)
            ++to;
        if (colour.alpha() > 0) {
            painter.setPen(colour);
            for (const QGlyphRun &run : laid.glyphRuns(from, to - from))
                painter.drawGlyphRun(at, run);
        }
        from = to;
    }
}
