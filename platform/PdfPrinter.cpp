#include "platform/PdfPrinter.h"

#include "platform/PdfAssembly.h"
#include "platform/RunsCompressor.h"
#include "platform/UserFile.h"
#include "text/Values.h"

#include <QAbstractTextDocumentLayout>
#include <QBuffer>
#include <QDebug>
#include <QFile>
#include <QPainter>
#include <QPdfWriter>
#include <QGlyphRun>
#include <QHash>
#include <QRawFont>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextLayout>
#include <QUrl>

#include <algorithm>
#include <array>
#include <cmath>

namespace PdfPrinter {

namespace {

constexpr double defaultFontSize = 12.0;
constexpr char16_t formFeed = u'\f';
constexpr int attachmentObject = QTextFormat::UserObject + 1;

// Draws the image attachments: each at its size in points, one point a unit.
// (The text system's own image objects would scale a size given in points
// by the ratio of the device's resolution to the screen's.)  With `images`,
// it draws a stand-in for each and keeps the image in that list, to be put in
// its place afterwards: the PDF writer would store every image as 8-bit red,
// green and blue and compress it slowly, whatever the image.
class AttachmentHandler : public QObject, public QTextObjectInterface {
    Q_OBJECT
    Q_INTERFACES(QTextObjectInterface)
public:
    explicit AttachmentHandler(QList<QImage> *images) : images_(images) {}
    QSizeF intrinsicSize(QTextDocument *, int, const QTextFormat &format) override
    {
        return {format.doubleProperty(QTextFormat::ImageWidth), format.doubleProperty(QTextFormat::ImageHeight)};
    }
    void drawObject(QPainter *painter, const QRectF &rect, QTextDocument *doc, int, const QTextFormat &format) override
    {
        QImage image = doc->resource(QTextDocument::ImageResource, QUrl(format.stringProperty(QTextFormat::ImageName)))
                           .value<QImage>();
        if (images_ && !image.isNull()) {
            QImage standIn(1, PdfAssembly::standInHeight(int(images_->size())), QImage::Format_RGB32);
            standIn.fill(Qt::white);
            images_->append(image);
            image = standIn;
        }
        // The report images are line art with text: no lossy (JPEG) compression.
        painter->save();
        painter->setRenderHint(QPainter::LosslessImageRendering);
        painter->drawImage(rect, image);
        painter->restore();
    }

private:
    QList<QImage> *images_;
};

// `image` for a PDF page: its grey levels alone where it has no colour, its
// alpha where it is not opaque, each compressed; empty samples when it could
// not be compressed.
PdfAssembly::PageImage pageImage(const QImage &source)
{
    PdfAssembly::PageImage page;
    page.width = source.width();
    page.height = source.height();
    const int width = page.width;
    if (source.format() == QImage::Format_Grayscale8) {
        page.grey = true;
        RunsCompressor grey;
        for (int y = 0; y < page.height; ++y)
            grey.add(reinterpret_cast<const char *>(source.constScanLine(y)), width);
        page.samples = grey.finish();
        return page;
    }
    // Straight (not premultiplied) colours, as a PDF image with a soft mask has them.
    const bool premultiplied = source.format() == QImage::Format_ARGB32_Premultiplied;
    const QImage image = premultiplied || source.format() == QImage::Format_ARGB32
                             ? source
                             : source.convertToFormat(QImage::Format_ARGB32);
    const auto straight = [premultiplied](QRgb p) { return premultiplied && qAlpha(p) != 255 ? qUnpremultiply(p) : p; };
    // First only looked at, so that only what is needed is written.
    bool opaque = true;
    bool grey = true;
    for (int y = 0; y < page.height && (opaque || grey); ++y) {
        const QRgb *row = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        for (int x = 0; x < width; ++x) {
            const QRgb p = straight(row[x]);
            opaque = opaque && qAlpha(p) == 255;
            grey = grey && qRed(p) == qGreen(p) && qGreen(p) == qBlue(p);
        }
    }
    RunsCompressor colour;
    RunsCompressor alpha;
    QByteArray colourRow(qsizetype(width) * (grey ? 1 : 3), Qt::Uninitialized);
    QByteArray alphaRow(width, Qt::Uninitialized);
    for (int y = 0; y < page.height; ++y) {
        const QRgb *row = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        char *c = colourRow.data();
        char *a = alphaRow.data();
        for (int x = 0; x < width; ++x) {
            const QRgb p = straight(row[x]);
            *c++ = char(qRed(p));
            if (!grey) {
                *c++ = char(qGreen(p));
                *c++ = char(qBlue(p));
            }
            *a++ = char(qAlpha(p));
        }
        colour.add(colourRow.constData(), colourRow.size());
        if (!opaque)
            alpha.add(alphaRow.constData(), alphaRow.size());
    }
    page.grey = grey;
    page.samples = colour.finish();
    if (!opaque) {
        page.alpha = alpha.finish();
        if (page.alpha.isEmpty())
            page.samples.clear();
    }
    return page;
}

QTextCharFormat charFormat(const TextStyle &style)
{
    QTextCharFormat f;
    if (style.font.isValid())
        f.setFont(Fonts::withoutLigatures(style.font.toQFont()));
    if (style.foreground.isValid())
        f.setForeground(style.foreground);
    if (style.background.isValid())
        f.setBackground(style.background);
    if (style.underline)
        f.setFontUnderline(true);
    return f;
}

bool endsParagraph(QChar c)
{
    return c == u'\n' || c == u'\r' || c == QChar::ParagraphSeparator;
}

// Fills the empty document `doc` with `text`: one block per paragraph, a block
// after a form feed beginning a new page, each attachment an image resource
// at its size in points.
void fill(QTextDocument &doc, const StyledText &text, Qt::Alignment alignment)
{
    QTextBlockFormat paragraph;
    if (alignment.toInt() != 0)
        paragraph.setAlignment(alignment);
    QTextBlockFormat afterFormFeed = paragraph;
    afterFormFeed.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);

    QTextCursor cursor(&doc);
    // One edit: the layout follows once at the end, not after every insertion.
    cursor.beginEditBlock();
    cursor.setBlockFormat(paragraph);

    const QString &s = text.text;
    const int length = text.length();
    int k = (length > 0 && s[0] == formFeed) ? 1 : 0;
    // The runs are sorted and never overlap; text between them has the default style.
    qsizetype run = 0;
    while (k < length) {
        while (run < text.runs.size() && text.runs[run].start + text.runs[run].length <= k)
            ++run;
        TextStyle style;
        int styleEnd = length;
        if (run < text.runs.size()) {
            const StyledText::Run &r = text.runs[run];
            if (r.start <= k) {
                style = r.style;
                styleEnd = r.start + r.length;
            } else {
                styleEnd = r.start;
            }
        }
        const QTextCharFormat format = charFormat(style);
        int pieceStart = k;
        auto flush = [&](int end) {
            if (end > pieceStart)
                cursor.insertText(s.mid(pieceStart, end - pieceStart), format);
        };
        for (; k < styleEnd; ++k) {
            const QChar c = s[k];
            if (c == formFeed) {
                flush(k);
                cursor.insertBlock(afterFormFeed, format);
            } else if (endsParagraph(c)) {
                flush(k);
                if (c == u'\r' && k + 1 < length && s[k + 1] == u'\n')
                    ++k;   // one paragraph end
                cursor.insertBlock(paragraph, format);
            } else if (c == QChar(StyledText::objectReplacement)) {
                flush(k);
                if (const StyledText::Attachment *a = text.attachmentAt(k)) {
                    const QUrl name(QStringLiteral("attachment:%1").arg(k));
                    doc.addResource(QTextDocument::ImageResource, name, a->image);
                    QTextCharFormat image;
                    image.setObjectType(attachmentObject);
                    image.setProperty(QTextFormat::ImageName, name.toString());
                    image.setProperty(QTextFormat::ImageWidth, a->size.width());
                    image.setProperty(QTextFormat::ImageHeight, a->size.height());
                    cursor.insertText(QString(QChar::ObjectReplacementCharacter), image);
                }
            } else {
                continue;
            }
            pieceStart = k + 1;
        }
        flush(k);
    }
    cursor.endEditBlock();
}

// For each page of the laid-out `doc`, whether a line on it holds more than blanks.
PageManifest measure(const QTextDocument &doc)
{
    PageManifest manifest;
    const int pages = std::max(1, doc.pageCount());
    manifest.pageHasContent = QList<bool>(pages, false);
    const qreal pageHeight = doc.pageSize().height();
    for (QTextBlock block = doc.begin(); block.isValid(); block = block.next()) {
        const QTextLayout *layout = block.layout();
        const QString blockText = block.text();
        for (int l = 0; l < layout->lineCount(); ++l) {
            const QTextLine line = layout->lineAt(l);
            const QStringView lineText = QStringView(blockText).mid(line.textStart(), line.textLength());
            if (std::all_of(lineText.begin(), lineText.end(), [](QChar c) { return c.isSpace(); }))
                continue;
            // A paginated line never straddles two pages: its middle tells its page.
            const qreal middle = layout->position().y() + line.y() + line.height() / 2;
            const int page = std::clamp(int(std::floor(middle / pageHeight)), 0, pages - 1);
            manifest.pageHasContent[page] = true;
        }
    }
    return manifest;
}

}

// ---- the text in pieces -----------------------------------------------------------------

namespace {

// A font of the monospace family with a glyph for every printable ASCII
// character: its glyphs, drawn without shaping at the places the text engine
// gives them.  Where they all have one advance (`uniform`), a run is placed
// glyph by glyph whatever its characters; otherwise (a font so small that its
// advances are rounded apart) only a run of the same characters.
struct MonospaceFont {
    bool usable = false;
    bool uniform = false;
    QRawFont raw;
    std::array<quint32, 95> glyphs{};   // of ' ' to '~'
};

// What the first paragraph of a run structure was laid out as: one line, its
// height, where each run begins and how wide it is, and where each character
// stands (in these fonts the same for any characters).
struct LineShape {
    bool oneLine = false;
    qreal ascent = 0, height = 0;   // the line's
    qreal advance = 0;              // the line's height in the page
    qreal breakHeight = 0;          // the height that must fit on the page
    QList<qreal> runX, runWidth, charX;
};

// The text of `text` from `from` on, with its styles.
StyledText tail(const StyledText &text, int from)
{
    StyledText rest;
    rest.text = text.text.mid(from);
    for (const StyledText::Run &r : text.runs)
        if (r.start + r.length > from)
            rest.runs.append({std::max(r.start, from) - from, r.start + r.length - std::max(r.start, from), r.style});
    return rest;
}

// Lays paragraphs out one after the other, the way the text document lays
// out its blocks (a line that does not fit goes to the next page), and draws
// them on their page.  The glyphs of the lines placed from a known shape are
// drawn together when their page is done, those of one font and colour as one
// run (the backgrounds at once, in their order): a page of a long table takes
// a few text operations instead of one for every cell.  The lines of a page
// do not overlap, so it looks as if each line had been drawn in its turn.
class Pager {
public:
    Pager(QPdfWriter &writer, QPainter &painter, PageManifest &manifest)
        : writer_(writer), painter_(painter), manifest_(manifest),
          page_(writer.pageLayout().paintRect(QPageLayout::Point).size()),
          defaultFont_(Fonts::withoutLigatures(Fonts::font(Fonts::proportional, defaultFontSize)))
    {
        manifest_.pageHasContent = {false};
        startPage();
    }

    // Draws what waits for the end of the last page.
    void finish() { flush(); }

    // The paragraph [start, end) of `text` (without its line break); `block`
    // is the style of the line break before it (the document's block format).
    void paragraph(const StyledText &text, int start, int end, const TextStyle &block)
    {
        if (!drawnFromShape(text, start, end))
            layOut(text, start, end, block);
    }

private:
    void startPage()
    {
        painter_.setClipRect(QRectF(QPointF(0, 0), page_));
        y_ = 0;
    }
    void newPage()
    {
        flush();
        writer_.newPage();
        manifest_.pageHasContent.append(false);
        startPage();
    }
    // Where a line of these heights goes: on this page, or at the top of the next.
    qreal place(qreal breakHeight, qreal advance)
    {
        const qreal pageHeight = fixed(page_.height());
        if (y_ + breakHeight > pageHeight && pageHeight >= breakHeight)
            newPage();
        const qreal top = y_;
        y_ += advance;
        return top;
    }
    static qreal fixed(qreal value) { return std::round(value * 64) / 64; }

    // The glyphs placed on this page and not yet drawn.
    struct Glyphs {
        int font = 0;
        QColor colour;
        QList<quint32> indexes;
        QList<QPointF> positions;
    };
    Glyphs &glyphs(int font, const QColor &colour)
    {
        for (Glyphs &g : glyphs_)
            if (g.font == font && g.colour == colour)
                return g;
        glyphs_.append({font, colour, {}, {}});
        return glyphs_.last();
    }
    // Fills `rect` with `colour` as QPainter::fillRect() does (no outline),
    // the painter's brush kept for the next background of the same colour:
    // the rows of a page share two colours, and each change of brush
    // repeats the graphics state in the page.
    void fill(const QRect &rect, const QColor &colour)
    {
        if (!filling_ || fillColour_ != colour) {
            painter_.setPen(Qt::NoPen);
            painter_.setBrush(colour);
            fillColour_ = colour;
            filling_ = true;
        }
        painter_.drawRect(rect);
    }
    // Back to the pen and brush that text and laid-out lines are drawn with.
    void endFills()
    {
        if (!filling_)
            return;
        painter_.setBrush(Qt::NoBrush);
        painter_.setPen(QColor(Qt::black));
        filling_ = false;
    }
    void flush()
    {
        endFills();
        for (const Glyphs &g : std::as_const(glyphs_)) {
            QGlyphRun run;
            run.setRawFont(fonts_[g.font].second.raw);
            run.setGlyphIndexes(g.indexes);
            run.setPositions(g.positions);
            painter_.setPen(g.colour);
            painter_.drawGlyphRun(QPointF(0, 0), run);
        }
        // Text without a colour of its own is drawn in the pen's.
        if (!glyphs_.isEmpty())
            painter_.setPen(QColor(Qt::black));
        glyphs_.clear();
    }

    // The font's place in `fonts_`, which is filled as fonts are first asked for.
    int monospace(const FontValue &font)
    {
        for (qsizetype k = 0; k < fonts_.size(); ++k)
            if (fonts_[k].first == font)
                return int(k);
        MonospaceFont m;
        if (Fonts::family(font.family) == Fonts::monospace && !font.family.endsWith(QStringLiteral(" Bold"))) {
            const QFont qfont = Fonts::withoutLigatures(font.toQFont());
            QString ascii;
            for (char16_t c = 0x20; c < 0x7F; ++c)
                ascii += QChar(c);
            const qreal one = naturalWidth(QStringLiteral("0"), qfont);
            m.raw = QRawFont::fromFont(qfont);
            const QList<quint32> glyphs = m.raw.glyphIndexesForString(ascii);
            m.usable = m.raw.isValid() && glyphs.size() == 95
                       && std::none_of(glyphs.begin() + 1, glyphs.end(), [](quint32 g) { return g == 0; });
            m.uniform = m.usable && naturalWidth(ascii, qfont) == 95 * one;
            for (int k = 0; m.usable && k < 95; ++k)
                m.glyphs[size_t(k)] = glyphs[k];
        }
        fonts_.append({font, m});
        return int(fonts_.size() - 1);
    }
    qreal naturalWidth(const QString &text, const QFont &font)
    {
        QTextLayout layout(text, font, &writer_);
        layout.beginLayout();
        QTextLine line = layout.createLine();
        line.setLineWidth(1e6);
        layout.endLayout();
        return line.naturalTextWidth();
    }

    // The runs of [start, end), all in a usable monospace font, of printable
    // ASCII and without underline; their structure as a key.  False otherwise.
    // A run in a font of unequal advances is placed as the same characters
    // were: its characters are part of the key (such as the two blanks around
    // an empty cell of a table row, which make one run).
    bool monospaceRuns(const StyledText &text, int start, int end, QList<StyledText::Run> &runs,
                       QList<int> &runFonts, QByteArray &key)
    {
        for (int k = start; k < end; ++k)
            if (text.text[k].unicode() < 0x20 || text.text[k].unicode() > 0x7E)
                return false;
        const auto first = std::partition_point(text.runs.begin(), text.runs.end(),
                                                [start](const StyledText::Run &r) { return r.start + r.length <= start; });
        int at = start;
        for (auto r = first; r != text.runs.end() && at < end; ++r) {
            if (r->start != at || r->style.underline)
                return false;
            const int fontIndex = monospace(r->style.font);
            const MonospaceFont &font = fonts_[fontIndex].second;
            const int length = std::min(r->start + r->length, end) - at;
            if (!font.usable)
                return false;
            runs.append({at, length, r->style});
            runFonts.append(fontIndex);
            const int32_t part[2] = {length, fontIndex};
            key.append(reinterpret_cast<const char *>(part), sizeof part);
            if (!font.uniform)
                key.append(reinterpret_cast<const char *>(text.text.constData() + at), qsizetype(length) * 2);
            at += length;
        }
        return at == end && !runs.isEmpty();
    }

    bool drawnFromShape(const StyledText &text, int start, int end)
    {
        // Kept from paragraph to paragraph: a row of a table makes them anew otherwise.
        QList<StyledText::Run> &runs = runs_;
        QList<int> &runFonts = runFonts_;
        QByteArray &key = key_;
        runs.clear();
        runFonts.clear();
        key.resize(0);
        if (!monospaceRuns(text, start, end, runs, runFonts, key))
            return false;
        const auto found = shapes_.constFind(key);
        if (found == shapes_.cend()) {
            // The first of its kind is laid out by the text engine, which
            // tells where its runs go.
            shapes_.insert(key, layOut(text, start, end, TextStyle(), &runs));
            return true;
        }
        const LineShape &shape = *found;
        if (!shape.oneLine)
            return false;
        const qreal top = place(shape.breakHeight, shape.advance);
        bool ink = false;
        for (qsizetype r = 0; r < runs.size(); ++r) {
            const StyledText::Run &run = runs[r];
            const qreal x = shape.runX[r];
            if (run.style.background.isValid())
                fill(QRectF(x, top, shape.runWidth[r], shape.height).toAlignedRect(), run.style.background);
            const MonospaceFont &font = fonts_[runFonts[r]].second;
            Glyphs &to = glyphs(runFonts[r], run.style.foreground.isValid() ? run.style.foreground : QColor(Qt::black));
            for (int j = 0; j < run.length; ++j) {
                const char16_t c = text.text[run.start + j].unicode();
                ink = ink || c != u' ';
                to.indexes.append(font.glyphs[size_t(c - 0x20)]);
                to.positions.append(QPointF(shape.charX[run.start - start + j], top + shape.ascent));
            }
        }
        if (ink)
            manifest_.pageHasContent.last() = true;
        return true;
    }

    // Lays out [start, end) as the text document lays out a block, and draws
    // its lines; with `runs`, also says where they went.
    LineShape layOut(const StyledText &text, int start, int end, const TextStyle &block,
                     const QList<StyledText::Run> *runs = nullptr)
    {
        const QString paragraph = text.text.mid(start, end - start);
        // An empty block takes its height from its own format.
        QFont font = defaultFont_;
        if (paragraph.isEmpty() && block.font.isValid())
            font = Fonts::withoutLigatures(block.font.toQFont());
        QTextLayout layout(paragraph, font, &writer_);
        QList<QTextLayout::FormatRange> formats;
        const auto first = std::partition_point(text.runs.begin(), text.runs.end(),
                                                [start](const StyledText::Run &r) { return r.start + r.length <= start; });
        for (auto r = first; r != text.runs.end() && r->start < end; ++r) {
            const int from = std::max(r->start, start), to = std::min(r->start + r->length, end);
            if (to > from)
                formats.append({from - start, to - from, charFormat(r->style)});
        }
        layout.setFormats(formats);
        layout.setCacheEnabled(true);
        // Words wrap; a word wider than the page breaks anywhere.
        QTextOption option;
        option.setWrapMode(QTextOption::WordWrap);
        layout.setTextOption(option);
        const qreal width = page_.width();
        QList<QTextLine> lines;
        layout.beginLayout();
        for (;;) {
            QTextLine line = layout.createLine();
            if (!line.isValid())
                break;
            line.setLineWidth(width);
            if (fixed(line.naturalTextWidth()) > fixed(width)) {
                option.setWrapMode(QTextOption::WrapAnywhere);
                layout.setTextOption(option);
                line.setLineWidth(std::max(line.naturalTextWidth(), width));
                option.setWrapMode(QTextOption::WordWrap);
                layout.setTextOption(option);
            }
            lines.append(line);
        }
        layout.endLayout();

        LineShape shape;
        shape.oneLine = lines.size() == 1;
        // What came before is drawn first, as it is in the text.
        flush();
        for (QTextLine &line : lines) {
            const qreal advance = std::ceil(line.ascent() + line.descent() + line.leading());
            const qreal breakHeight = fixed(line.height());
            const qreal top = place(breakHeight, advance);
            line.setPosition(QPointF(0, top));
            line.draw(&painter_, QPointF(0, 0));
            const QString lineText = paragraph.mid(line.textStart(), line.textLength());
            if (!std::all_of(lineText.begin(), lineText.end(), [](QChar c) { return c.isSpace(); }))
                manifest_.pageHasContent.last() = true;
            if (shape.oneLine) {
                shape.ascent = line.ascent();
                shape.height = line.height();
                shape.advance = advance;
                shape.breakHeight = breakHeight;
            }
        }
        if (runs && shape.oneLine) {
            const QTextLine &line = lines.first();
            for (const StyledText::Run &run : *runs) {
                const qreal x = line.cursorToX(run.start - start);
                const qreal w = line.cursorToX(run.start - start + run.length) - x;
                shape.runX.append(x);
                shape.runWidth.append(w);
                for (int j = 0; j < run.length; ++j)
                    shape.charX.append(line.cursorToX(run.start - start + j));
            }
        }
        return shape;
    }

    QPdfWriter &writer_;
    QPainter &painter_;
    PageManifest &manifest_;
    const QSizeF page_;
    const QFont defaultFont_;
    qreal y_ = 0;
    QList<std::pair<FontValue, MonospaceFont>> fonts_;
    QHash<QByteArray, LineShape> shapes_;
    QList<Glyphs> glyphs_;
    QList<StyledText::Run> runs_;
    QList<int> runFonts_;
    QByteArray key_;
    bool filling_ = false;   // the brush is fillColour_, without pen
    QColor fillColour_;
};

}

QByteArray renderPieces(const Pieces &next, PageManifest *manifest, const QPageLayout &layout)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    PageManifest pages;
    {
        QPdfWriter writer(&buffer);
        writer.setResolution(72);
        writer.setPageLayout(layout);
        writer.setCreator(QStringLiteral("Klavolo"));
        QPainter painter;
        if (!painter.begin(&writer))
            return {};
        Pager pager(writer, painter, pages);
        // A text document holds at least one block, and one after a last line break.
        StyledText piece;
        TextStyle block;
        int from = 0;
        for (bool more = next(piece); ; more = next(piece)) {
            int end;
            while ((end = int(piece.text.indexOf(u'\n', from))) >= 0) {
                pager.paragraph(piece, from, end, block);
                block = piece.styleAt(end);
                from = end + 1;
            }
            if (!more) {
                pager.paragraph(piece, from, piece.length(), block);
                pager.finish();
                break;
            }
            // What is left of this piece joins the next.
            piece = tail(piece, from);
            from = 0;
        }
        painter.end();
    }
    if (manifest)
        *manifest = pages;
    return bytes;
}

QPageLayout pageLayout(const QLocale &locale)
{
    const QPageSize paper(locale.measurementSystem() == QLocale::ImperialUSSystem ? QPageSize::Letter
                                                                                  : QPageSize::A4);
    return QPageLayout(paper, QPageLayout::Portrait, QMarginsF(72, 36, 72, 36), QPageLayout::Point);
}

namespace {

// The PDF of `text`, each image drawn by the PDF writer, or (with
// `images`) a stand-in drawn in its place and the image kept in that list.
QByteArray renderDrawn(const StyledText &text, Qt::Alignment alignment, PageManifest *manifest,
                       const QPageLayout &layout, QList<QImage> *images)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    {
        QPdfWriter writer(&buffer);
        // One unit is one point, for the text as for the images.
        writer.setResolution(72);
        writer.setPageLayout(layout);
        writer.setCreator(QStringLiteral("Klavolo"));

        QTextDocument doc;
        doc.documentLayout()->setPaintDevice(&writer);
        AttachmentHandler attachments(images);
        doc.documentLayout()->registerHandler(attachmentObject, &attachments);
        doc.setDocumentMargin(0);
        doc.setDefaultFont(Fonts::withoutLigatures(Fonts::font(Fonts::proportional, defaultFontSize)));
        QTextOption option = doc.defaultTextOption();
        option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        doc.setDefaultTextOption(option);
        const QSizeF page = writer.pageLayout().paintRect(QPageLayout::Point).size();
        doc.setPageSize(page);
        fill(doc, text, alignment);

        const int pages = std::max(1, doc.pageCount());
        QPainter painter;
        if (!painter.begin(&writer))
            return {};
        QAbstractTextDocumentLayout::PaintContext context;
        context.palette.setColor(QPalette::Text, Qt::black);
        for (int p = 0; p < pages; ++p) {
            if (p > 0)
                writer.newPage();
            const QRectF area(0, p * page.height(), page.width(), page.height());
            painter.save();
            painter.translate(0, -area.top());
            painter.setClipRect(area);
            // The layout draws a line that only touches the clip, and a PDF
            // keeps the text of a line drawn outside the page's area: a line
            // beginning the next page must not be drawn on this one.
            context.clip = area.adjusted(0, 0.5, 0, -0.5);
            doc.documentLayout()->draw(&painter, context);
            painter.restore();
        }
        painter.end();
        if (manifest)
            *manifest = measure(doc);
    }
    return bytes;
}

}

QByteArray render(const StyledText &text, Qt::Alignment alignment, PageManifest *manifest, const QPageLayout &layout)
{
    if (text.attachments.isEmpty())
        return renderDrawn(text, alignment, manifest, layout, nullptr);
    QList<QImage> images;
    QByteArray bytes = renderDrawn(text, alignment, manifest, layout, &images);
    if (bytes.isEmpty() || images.isEmpty())
        return bytes;
    QList<PdfAssembly::PageImage> pageImages;
    for (const QImage &image : images) {
        pageImages.append(pageImage(image));
        if (pageImages.last().samples.isEmpty())
            return renderDrawn(text, alignment, manifest, layout, nullptr);
    }
    QString error;
    if (PdfAssembly::placeImages(bytes, pageImages, &error))
        return bytes;
    // Without the PDF module the writer draws the images itself.
    qWarning().noquote() << QStringLiteral("The images were drawn the slow way: %1").arg(error);
    return renderDrawn(text, alignment, manifest, layout, nullptr);
}

namespace {

// Writes the pages that `draw` renders to the file at `path`, replacing it.
Result printTo(const QString &path, const std::function<QByteArray(PageManifest *)> &draw)
{
    Result result;
    // The file of an earlier print must not pass for this one.
    if (QFile::exists(path) && !QFile::remove(path))
        result.error = QStringLiteral("the earlier file could not be removed");
    PageManifest manifest;
    const QByteArray pdf = draw(&manifest);
    QString error;
    if (pdf.isEmpty())
        error = QStringLiteral("the pages could not be drawn");
    else if (!UserFile::write(path, pdf, &error) && error.isEmpty())
        error = QStringLiteral("the file could not be written");
    if (error.isEmpty()) {
        result.printed = true;
        result.manifest = manifest;
        result.error.clear();
        return result;
    }
    result.error = result.error.isEmpty() ? error : result.error + QStringLiteral("; ") + error;
    qWarning().noquote() << QStringLiteral("Could not print \"%1\": %2").arg(path, result.error);
    return result;
}

}

Result print(const StyledText &text, Qt::Alignment alignment, const QString &path)
{
    return printTo(path, [&](PageManifest *manifest) { return render(text, alignment, manifest); });
}

Result printPieces(const Pieces &next, const QString &path)
{
    return printTo(path, [&](PageManifest *manifest) { return renderPieces(next, manifest); });
}

}

#include "PdfPrinter.moc"
