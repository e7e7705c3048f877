#include "widgets/StyledTextField.h"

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
    if (first >= 0)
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
    findClusters();
    return *laidOut;
}

void StyledTextField::findClusters()
{
    const int n = shown.length();
    clusterStart.resize(n);
    clusterEnd.resize(n);
    ligatureEdge.fill(false, n);
    QList<QPair<quint32, QPointF>> before;   // the glyphs of the cluster before
    for (int start = 0; start < n;) {
        const int end = std::clamp(laidOut->nextCursorPosition(start), start + 1, n);
        for (int k = start; k < end; ++k) {
            clusterStart[k] = start;
            clusterEnd[k] = end;
        }
        QList<QPair<quint32, QPointF>> glyphs;
        for (const QGlyphRun &run : laidOut->glyphRuns(start, end - start)) {
            const QList<quint32> indexes = run.glyphIndexes();
            const QList<QPointF> positions = run.positions();
            for (qsizetype g = 0; g < indexes.size() && g < positions.size(); ++g)
                glyphs.append({indexes[g], positions[g]});
        }
        for (const auto &glyph : glyphs)
            if (before.contains(glyph))
                ligatureEdge[start] = true;
        before = std::move(glyphs);
        start = end;
    }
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
    QTextLayout &laid = layout();
    // Whole clusters: a mark's colour is drawn with its character.
    from = clusterStart.value(from, from);
    to = to > 0 ? clusterEnd.value(to - 1, to) : to;
    QRectF covered;
    for (const QGlyphRun &run : laid.glyphRuns(from, to - from))
        covered |= run.boundingRect();
    const QTextLine line = laid.lineAt(0);
    const qreal a = line.cursorToX(from), b = line.cursorToX(to);
    covered |= QRectF(std::min(a, b), line.y(), std::abs(b - a), line.height());
    // The field's whole height (a mark on a blank is drawn lowered into it),
    // and a pixel more on either side for antialiasing.
    const QRect across = covered.translated(origin()).toAlignedRect();
    return QRect(across.left() - 2, 0, across.width() + 4, height());
}

void StyledTextField::paintEvent(QPaintEvent *)
{
    if (shown.text.isEmpty())
        return;
    QTextLayout &laid = layout();
    const QTextLine line = laid.lineAt(0);
    const QPointF at = origin();
    const QColor ink = palette().color(QPalette::WindowText);
    const int n = shown.length();
    QPainter painter(this);
    painter.setRenderHint(QPainter::TextAntialiasing);
    const QRectF field = rect();
    painter.setClipRect(field);

    // Backgrounds first, then the characters, each stretch of one colour at once.
    for (const StyledText::Run &run : shown.runs) {
        if (!run.style.background.isValid() || run.length <= 0)
            continue;
        const qreal a = line.cursorToX(run.start), b = line.cursorToX(run.start + run.length);
        painter.fillRect(QRectF(at.x() + std::min(a, b), at.y() + line.y(), std::abs(b - a), line.height()),
                         run.style.background);
    }
    // A cluster is drawn whole, in the colour of its last character: a
    // stretch of colour never ends inside one.
    const auto colourAt = [&](int k) {
        const QColor c = shown.styleAt(clusterEnd[k] - 1).foreground;
        return c.isValid() ? c : ink;
    };
    // A mark standing on a blank (one being typed on a space of its own) has
    // no letter to sit on, and a font may then put it as high as over an
    // upper vowel, above the field: it is drawn on its own, lowered into the field.
    const auto markOnBlank = [&](int k) {
        if (clusterEnd[k] - k > 1 && shown.text.at(k).isSpace())
            return true;   // the blank and its marks make one cluster
        return k > 0 && shown.text.at(k - 1).isSpace() && shown.text.at(k).isMark();   // or two, in two fonts
    };
    bool clipped = false;
    for (int from = 0; from < n;) {
        const QColor colour = colourAt(from);
        int to = clusterEnd[from];
        while (to < n && !markOnBlank(from) && !markOnBlank(to) && colourAt(to) == colour)
            to = clusterEnd[to];
        if (colour.alpha() > 0) {
            // Where the stretch begins or ends inside a ligature, its glyph is
            // drawn in this colour over this stretch only.
            const bool cutFrom = ligatureEdge[from], cutTo = to < n && ligatureEdge[to];
            if (cutFrom || cutTo) {
                qreal low = field.left(), high = field.right() + 1;
                const qreal xFrom = at.x() + line.cursorToX(from), xTo = at.x() + line.cursorToX(to);
                const bool leftToRight = xFrom <= xTo;
                if (cutFrom)
                    (leftToRight ? low : high) = xFrom;
                if (cutTo)
                    (leftToRight ? high : low) = xTo;
                painter.setClipRect(QRectF(low, field.top(), std::max<qreal>(0, high - low), field.height()));
                clipped = true;
            } else if (clipped) {
                painter.setClipRect(field);
                clipped = false;
            }
            painter.setPen(colour);
            const QList<QGlyphRun> runs = laid.glyphRuns(from, to - from);
            qreal lower = 0;
            if (markOnBlank(from)) {
                for (const QGlyphRun &run : runs) {
                    const QList<quint32> glyphs = run.glyphIndexes();
                    const QList<QPointF> positions = run.positions();
                    for (qsizetype g = 0; g < glyphs.size() && g < positions.size(); ++g) {
                        const QRectF ink = run.rawFont().boundingRect(glyphs[g]);
                        if (!ink.isEmpty())
                            lower = std::max(lower, field.top() + 1 - (at.y() + positions[g].y() + ink.top()));
                    }
                }
            }
            for (const QGlyphRun &run : runs)
                painter.drawGlyphRun(at + QPointF(0, lower), run);
        }
        from = to;
    }
}
