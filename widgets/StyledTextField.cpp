#include "widgets/StyledTextField.h"

#include <QEvent>
#include <QFontMetricsF>
#include <QGlyphRun>
#include <QPainter>
#include <QRawFont>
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

// The character of the cluster [start, end) of `text` that each glyph of
// `runs` (the cluster's glyphs, run after run) stands for.  A glyph that is
// the font's own glyph for a character of the cluster stands for it; the
// other glyphs (a mark moved or reshaped for its letter, a letter in its
// joining form, a letter and its accent as one glyph) stand, in their order,
// for the characters left over in theirs, the last glyph for the last of
// them when there are more characters than glyphs, and the last character
// for every glyph beyond them.
QList<int> glyphOwners(const QString &text, int start, int end, const QList<QGlyphRun> &runs)
{
    QList<int> owners;
    QList<bool> owned(end - start, false);
    QList<qsizetype> unmatched;
    for (const QGlyphRun &run : runs) {
        const QRawFont font = run.rawFont();
        QList<quint32> own;
        for (int k = start; k < end; ++k) {
            const QList<quint32> glyph = font.glyphIndexesForString(text.mid(k, 1));
            own.append(glyph.size() == 1 ? glyph.first() : 0);
        }
        for (quint32 g : run.glyphIndexes()) {
            int owner = -1;
            for (int k = start; k < end && owner < 0; ++k)
                if (!owned[k - start] && g != 0 && own[k - start] == g)
                    owner = k;
            if (owner >= 0)
                owned[owner - start] = true;
            else
                unmatched.append(owners.size());
            owners.append(owner);
        }
    }
    QList<int> left;
    for (int k = start; k < end; ++k)
        if (!owned[k - start])
            left.append(k);
    if (left.isEmpty())
        left.append(end - 1);
    for (qsizetype i = 0; i < unmatched.size(); ++i)
        owners[unmatched[i]] = i == unmatched.size() - 1 ? left.last() : left[std::min(i, left.size() - 1)];
    return owners;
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

void StyledTextField::setTextMargin(int pixels)
{
    if (pixels == margin)
        return;
    margin = pixels;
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
    laidOutRuns.clear();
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
    // How far the glyphs' ink reaches, beyond the advances where a glyph
    // draws outside its own.
    inkLeft = 0;
    inkRight = line.naturalTextWidth();
    for (const QGlyphRun &run : laidOut->glyphRuns()) {
        const QRawFont font = run.rawFont();
        const QList<quint32> glyphs = run.glyphIndexes();
        const QList<QPointF> positions = run.positions();
        for (qsizetype g = 0; g < glyphs.size() && g < positions.size(); ++g) {
            const QRectF ink = font.boundingRect(glyphs[g]);
            if (ink.isEmpty())
                continue;
            inkLeft = std::min(inkLeft, positions[g].x() + ink.left());
            inkRight = std::max(inkRight, positions[g].x() + ink.right());
        }
    }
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

QList<QGlyphRun> StyledTextField::glyphRuns(int from, int to)
{
    QTextLayout &laid = layout();
    const quint64 key = quint64(quint32(from)) << 32 | quint32(to);
    if (const auto found = laidOutRuns.constFind(key); found != laidOutRuns.cend())
        return *found;
    // A line's stretches are few; a long text typed through makes more.
    if (laidOutRuns.size() >= 512)
        laidOutRuns.clear();
    const QList<QGlyphRun> runs = laid.glyphRuns(from, to - from);
    laidOutRuns.insert(key, runs);
    return runs;
}

QPointF StyledTextField::origin()
{
    const QTextLine line = layout().lineAt(0);
    // Vertically centred; flush right where the text ends for right-to-left
    // layouts.  The margin is kept by the advances, and by the ink where it
    // reaches further.
    const qreal x = rightAligned ? width() - margin - inkRight : margin - inkLeft;
    return QPointF(x, (height() - line.height()) / 2);
}

QRect StyledTextField::area(int from, int to)
{
    QTextLayout &laid = layout();
    // Whole clusters: a mark's colour is drawn with its character.
    from = clusterStart.value(from, from);
    to = to > 0 ? clusterEnd.value(to - 1, to) : to;
    QRectF covered;
    for (const QGlyphRun &run : glyphRuns(from, to))
        covered |= run.boundingRect();
    const QTextLine line = laid.lineAt(0);
    const qreal a = line.cursorToX(from), b = line.cursorToX(to);
    covered |= QRectF(std::min(a, b), line.y(), std::abs(b - a), line.height());
    // The field's whole height (a mark on a blank is drawn lowered into it),
    // and a pixel more on either side for antialiasing.
    const QRect across = covered.translated(origin()).toAlignedRect();
    return QRect(across.left() - 2, 0, across.width() + 4, height());
}

QColor StyledTextField::inkAt(int k) const
{
    const QColor c = shown.styleAt(k).foreground;
    return c.isValid() ? c : palette().color(QPalette::WindowText);
}

bool StyledTextField::mixedColours(int k) const
{
    for (int j = k + 1; j < clusterEnd[k]; ++j)
        if (inkAt(j) != inkAt(k))
            return true;
    return false;
}

QColor StyledTextField::clusterColour(int k) const { return inkAt(clusterEnd[k] - 1); }

bool StyledTextField::markOnBlank(int k) const
{
    if (clusterEnd[k] - k > 1 && shown.text.at(k).isSpace())
        return true;   // the blank and its marks make one cluster
    return k > 0 && shown.text.at(k - 1).isSpace() && shown.text.at(k).isMark();   // or two, in two fonts
}

void StyledTextField::paintEvent(QPaintEvent *)
{
    if (shown.text.isEmpty())
        return;
    const QTextLine line = layout().lineAt(0);
    const QPointF at = origin();
    QPainter painter(this);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setClipRect(QRectF(rect()));
    // Backgrounds first, then the characters, then the underlines.
    paintBackgrounds(painter, line, at);
    paintCharacters(painter, line, at);
    paintUnderlines(painter, line, at);
}

void StyledTextField::paintBackgrounds(QPainter &painter, const QTextLine &line, QPointF at)
{
    for (const StyledText::Run &run : shown.runs) {
        if (!run.style.background.isValid() || run.length <= 0)
            continue;
        const qreal a = line.cursorToX(run.start), b = line.cursorToX(run.start + run.length);
        painter.fillRect(QRectF(at.x() + std::min(a, b), at.y() + line.y(), std::abs(b - a), line.height()),
                         run.style.background);
    }
}

void StyledTextField::paintCharacters(QPainter &painter, const QTextLine &line, QPointF at)
{
    const QRectF field = rect();
    const int n = shown.length();
    bool clipped = false;
    // Each stretch of one colour at once.
    for (int from = 0; from < n;) {
        const QColor colour = clusterColour(from);
        const bool several = mixedColours(from);
        int to = clusterEnd[from];
        while (to < n && !several && !markOnBlank(from) && !markOnBlank(to) && !mixedColours(to)
               && clusterColour(to) == colour)
            to = clusterEnd[to];
        if (colour.alpha() > 0 || several) {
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
            paintStretch(painter, from, to, colour, several, at);
        }
        from = to;
    }
    if (clipped)
        painter.setClipRect(field);
}

void StyledTextField::paintStretch(QPainter &painter, int from, int to, const QColor &colour, bool several,
                                   QPointF at)
{
    painter.setPen(colour);
    const QList<QGlyphRun> runs = glyphRuns(from, to);
    const QPointF origin = at + QPointF(0, markOnBlank(from) ? lowering(runs, at) : 0);
    if (!several) {
        for (const QGlyphRun &run : runs)
            painter.drawGlyphRun(origin, run);
    } else {
        paintGlyphsInTheirColours(painter, runs, from, to, origin);
    }
}

qreal StyledTextField::lowering(const QList<QGlyphRun> &runs, QPointF at) const
{
    const QRectF field = rect();
    qreal lower = 0;
    for (const QGlyphRun &run : runs) {
        const QList<quint32> glyphs = run.glyphIndexes();
        const QList<QPointF> positions = run.positions();
        for (qsizetype g = 0; g < glyphs.size() && g < positions.size(); ++g) {
            const QRectF ink = run.rawFont().boundingRect(glyphs[g]);
            if (!ink.isEmpty())
                lower = std::max(lower, field.top() + 1 - (at.y() + positions[g].y() + ink.top()));
        }
    }
    return lower;
}

void StyledTextField::paintGlyphsInTheirColours(QPainter &painter, const QList<QGlyphRun> &runs, int from, int to,
                                                QPointF origin)
{
    const QList<int> owners = glyphOwners(shown.text, from, to, runs);
    qsizetype next = 0;
    for (const QGlyphRun &run : runs) {
        const QList<quint32> glyphs = run.glyphIndexes();
        const QList<QPointF> positions = run.positions();
        QList<QColor> inks;
        for (qsizetype g = 0; g < glyphs.size(); ++g)
            inks.append(inkAt(owners.value(next + g, to - 1)));
        next += glyphs.size();
        // One run per colour, of the glyphs of that colour.
        QList<bool> drawn(glyphs.size(), false);
        for (qsizetype g = 0; g < glyphs.size(); ++g) {
            if (drawn[g])
                continue;
            QList<quint32> some;
            QList<QPointF> where;
            for (qsizetype h = g; h < glyphs.size() && h < positions.size(); ++h)
                if (!drawn[h] && inks[h] == inks[g]) {
                    drawn[h] = true;
                    some.append(glyphs[h]);
                    where.append(positions[h]);
                }
            if (inks[g].alpha() == 0 || some.isEmpty())
                continue;
            QGlyphRun part = run;
            part.setGlyphIndexes(some);
            part.setPositions(where);
            painter.setPen(inks[g]);
            painter.drawGlyphRun(origin, part);
        }
    }
}

void StyledTextField::paintUnderlines(QPainter &painter, const QTextLine &line, QPointF at)
{
    const int n = shown.length();
    for (const StyledText::Run &run : shown.runs) {
        if (!run.style.underline || run.length <= 0)
            continue;
        const int start = std::clamp(run.start, 0, n), end = std::clamp(run.start + run.length, start, n);
        const QFontMetricsF metrics(run.style.font.isValid() ? run.style.font.toQFont() : font());
        const qreal thickness = std::max<qreal>(1, metrics.lineWidth());
        const qreal y = at.y() + line.y() + line.ascent() + std::max<qreal>(1, metrics.underlinePos()) - thickness / 2;
        for (int k = start; k < end;) {
            // A stretch of one colour at a time.
            const QColor colour = inkAt(k);
            int stop = k + 1;
            while (stop < end && inkAt(stop) == colour)
                ++stop;
            const qreal a = line.cursorToX(k), b = line.cursorToX(stop);
            if (colour.alpha() > 0)
                painter.fillRect(QRectF(at.x() + std::min(a, b), y, std::abs(b - a), thickness), colour);
            k = stop;
        }
    }
}
