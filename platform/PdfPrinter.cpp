#include "platform/PdfPrinter.h"

#include "platform/UserFile.h"
#include "text/Values.h"

#include <QAbstractTextDocumentLayout>
#include <QBuffer>
#include <QDebug>
#include <QFile>
#include <QPainter>
#include <QPdfWriter>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextLayout>
#include <QUrl>

#include <algorithm>
#include <cmath>

namespace PdfPrinter {

namespace {

constexpr double defaultFontSize = 12.0;
constexpr char16_t formFeed = u'\f';
constexpr int attachmentObject = QTextFormat::UserObject + 1;

// Draws the image attachments: each at its size in points, one point a unit.
// (The text system's own image objects would scale a size given in points
// by the ratio of the device's resolution to the screen's.)
class AttachmentHandler : public QObject, public QTextObjectInterface {
    Q_OBJECT
    Q_INTERFACES(QTextObjectInterface)
public:
    using QObject::QObject;
    QSizeF intrinsicSize(QTextDocument *, int, const QTextFormat &format) override
    {
        return {format.doubleProperty(QTextFormat::ImageWidth), format.doubleProperty(QTextFormat::ImageHeight)};
    }
    void drawObject(QPainter *painter, const QRectF &rect, QTextDocument *doc, int, const QTextFormat &format) override
    {
        const QVariant image =
            doc->resource(QTextDocument::ImageResource, QUrl(format.stringProperty(QTextFormat::ImageName)));
        // The report images are line art with text: no lossy (JPEG) compression.
        painter->save();
        painter->setRenderHint(QPainter::LosslessImageRendering);
        painter->drawImage(rect, image.value<QImage>());
        painter->restore();
    }
};

QTextCharFormat charFormat(const TextStyle &style)
{
    QTextCharFormat f;
    if (style.font.isValid())
        f.setFont(style.font.toQFont());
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

QPageLayout pageLayout(const QLocale &locale)
{
    const QPageSize paper(locale.measurementSystem() == QLocale::ImperialUSSystem ? QPageSize::Letter
                                                                                  : QPageSize::A4);
    return QPageLayout(paper, QPageLayout::Portrait, QMarginsF(72, 36, 72, 36), QPageLayout::Point);
}

QByteArray render(const StyledText &text, Qt::Alignment alignment, PageManifest *manifest, const QPageLayout &layout)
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
        AttachmentHandler attachments;
        doc.documentLayout()->registerHandler(attachmentObject, &attachments);
        doc.setDocumentMargin(0);
        doc.setDefaultFont(Fonts::font(Fonts::proportional, defaultFontSize));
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

Result print(const StyledText &text, Qt::Alignment alignment, const QString &path)
{
    Result result;
    // The file of an earlier print must not pass for this one.
    if (QFile::exists(path) && !QFile::remove(path))
        result.error = QStringLiteral("the earlier file could not be removed");
    PageManifest manifest;
    const QByteArray pdf = render(text, alignment, &manifest);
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

#include "PdfPrinter.moc"
