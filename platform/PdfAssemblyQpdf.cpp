// The run log's PDF assembly and the images of printed pages with qpdf,
// built as a module of its own (libklavolo_pdf.so) that PdfAssembly loads when
// a report is first printed: qpdf and the libraries it brings cost every start
// several milliseconds of loading otherwise.

#include "platform/PdfAssembly.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>

#include <qpdf/Pipeline.hh>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>
#include <qpdf/QPDFPageObjectHelper.hh>
#include <qpdf/QPDFWriter.hh>

#include <exception>
#include <memory>
#include <vector>

namespace PdfAssembly {

namespace {

// A source file, opened once however many of its pages are taken.  It is
// read whole and parsed from memory: qpdf reading a file seeks before every
// read, and the system calls cost more than the parsing.
struct Source {
    QByteArray bytes;   // what `pdf` reads; it lives as long as `pdf`
    std::unique_ptr<QPDF> pdf;
    std::vector<QPDFPageObjectHelper> pages;
    QString problem;   // why it could not be opened
};

std::shared_ptr<Source> open(const QString &path)
{
    auto source = std::make_shared<Source>();
    const QFileInfo info(path);
    if (!info.exists()) {
        source->problem = QStringLiteral("there is no such file");
        return source;
    }
    QFile file(path);
    if (!info.isFile() || !file.open(QIODevice::ReadOnly)) {
        source->problem = info.isFile() ? file.errorString() : QStringLiteral("it is not a file");
        return source;
    }
    source->bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        source->problem = file.errorString();
        return source;
    }
    try {
        auto pdf = std::make_unique<QPDF>();
        pdf->setSuppressWarnings(true);
        pdf->processMemoryFile(QFile::encodeName(path).constData(), source->bytes.constData(),
                               size_t(source->bytes.size()));
        source->pages = QPDFPageDocumentHelper(*pdf).getAllPages();
        source->pdf = std::move(pdf);
    } catch (const std::exception &e) {
        source->problem = QString::fromLocal8Bit(e.what());
        source->pages.clear();
    }
    return source;
}

}

// The written document straight into the answer's bytes: a long run log is
// not held twice.
class IntoByteArray : public Pipeline {
public:
    explicit IntoByteArray(QByteArray &out) : Pipeline("run log", nullptr), out_(out) {}
    void write(unsigned char const *data, size_t length) override
    {
        out_.append(reinterpret_cast<const char *>(data), qsizetype(length));
    }
    void finish() override {}

private:
    QByteArray &out_;
};

Result assembleWithQpdf(const QList<Page> &pages)
{
    Result result;
    try {
        QPDF out;
        out.emptyPDF();
        QPDFPageDocumentHelper outPages(out);
        // The sources must live until the document is written.
        QHash<QString, std::shared_ptr<Source>> sources;
        QList<int> rotations;
        for (const Page &page : pages) {
            std::shared_ptr<Source> &source = sources[page.file];
            if (!source)
                source = open(page.file);
            if (!source->pdf) {
                result.skipped.append(QStringLiteral("\"%1\": %2").arg(page.file, source->problem));
                continue;
            }
            if (page.index < 0 || size_t(page.index) >= source->pages.size()) {
                result.skipped.append(QStringLiteral("\"%1\": it has no page %2").arg(page.file).arg(page.index + 1));
                continue;
            }
            outPages.addPage(source->pages[size_t(page.index)], false);
            rotations.append(page.rotation);
        }
        if (rotations.isEmpty()) {
            result.error = QStringLiteral("no page could be taken from the report files");
            return result;
        }
        // A page added twice is a shallow copy of the first, and one turned
        // before the second insert would turn its copy too: every page is
        // turned only now, fetched anew from the finished page list.
        const std::vector<QPDFPageObjectHelper> added = outPages.getAllPages();
        for (size_t k = 0; k < added.size() && k < size_t(rotations.size()); ++k)
            if (rotations[qsizetype(k)] != 0)
                QPDFPageObjectHelper(added[k]).rotatePage(rotations[qsizetype(k)], false);

        // About as long as the report files together: reserved, the bytes are
        // not copied over as they grow.
        qint64 sourceBytes = 0;
        for (const std::shared_ptr<Source> &source : std::as_const(sources))
            sourceBytes += source->bytes.size();
        result.pdf.reserve(qsizetype(sourceBytes + sourceBytes / 8 + 4096));
        IntoByteArray into(result.pdf);
        QPDFWriter writer(out);
        writer.setOutputPipeline(&into);
        writer.write();
        result.pageCount = int(added.size());
    } catch (const std::exception &e) {
        result.pdf.clear();
        result.pageCount = 0;
        result.error = QString::fromLocal8Bit(e.what());
    }
    return result;
}

namespace {

// Makes `stream` an image of 8-bit samples in `colourSpace` whose data is the
// zlib stream `deflated`.
void describeImage(QPDFObjectHandle stream, const QByteArray &deflated, int width, int height,
                   const char *colourSpace)
{
    stream.replaceStreamData(deflated.toStdString(), QPDFObjectHandle::newName("/FlateDecode"),
                             QPDFObjectHandle::newNull());
    QPDFObjectHandle dict = stream.getDict();
    dict.replaceKey("/Type", QPDFObjectHandle::newName("/XObject"));
    dict.replaceKey("/Subtype", QPDFObjectHandle::newName("/Image"));
    dict.replaceKey("/Width", QPDFObjectHandle::newInteger(width));
    dict.replaceKey("/Height", QPDFObjectHandle::newInteger(height));
    dict.replaceKey("/BitsPerComponent", QPDFObjectHandle::newInteger(8));
    dict.replaceKey("/ColorSpace", QPDFObjectHandle::newName(colourSpace));
}

// Makes `stream` the image `image`, with its alpha as a soft mask; what else
// the stand-in's dictionary says (e.g. that it is smoothed when scaled) stays.
void becomeImage(QPDF &pdf, QPDFObjectHandle stream, const PageImage &image)
{
    QPDFObjectHandle dict = stream.getDict();
    for (const char *key : {"/SMask", "/Mask", "/Decode", "/DecodeParms", "/ImageMask"})
        dict.removeKey(key);
    describeImage(stream, image.samples, image.width, image.height, image.grey ? "/DeviceGray" : "/DeviceRGB");
    if (!image.alpha.isEmpty()) {
        QPDFObjectHandle mask = QPDFObjectHandle::newStream(&pdf);
        describeImage(mask, image.alpha, image.width, image.height, "/DeviceGray");
        dict.replaceKey("/SMask", pdf.makeIndirectObject(mask));
    }
}

}

bool placeImagesWithQpdf(QByteArray &out, const QList<PageImage> &images, QString &error)
{
    try {
        QPDF pdf;
        pdf.setSuppressWarnings(true);
        pdf.processMemoryFile("printed pages", out.constData(), size_t(out.size()));
        QList<bool> placed(images.size(), false);
        for (QPDFPageObjectHelper &page : QPDFPageDocumentHelper(pdf).getAllPages()) {
            for (auto &named : page.getImages()) {
                QPDFObjectHandle stream = named.second;
                QPDFObjectHandle dict = stream.getDict();
                if (!dict.getKey("/Width").isInteger() || dict.getKey("/Width").getIntValue() != 1
                    || !dict.getKey("/Height").isInteger())
                    continue;
                const long long k = dict.getKey("/Height").getIntValue() - standInHeight(0);
                if (k < 0 || k >= images.size() || placed[qsizetype(k)])
                    continue;
                becomeImage(pdf, stream, images[qsizetype(k)]);
                placed[qsizetype(k)] = true;
            }
        }
        if (placed.contains(false)) {
            error = QStringLiteral("not every image's place was found on the pages");
            return false;
        }
        QByteArray written;
        written.reserve(out.size() + [&] {
            qsizetype bytes = 4096;
            for (const PageImage &image : images)
                bytes += image.samples.size() + image.alpha.size();
            return bytes;
        }());
        IntoByteArray into(written);
        QPDFWriter writer(pdf);
        writer.setOutputPipeline(&into);
        writer.write();
        out = std::move(written);
        return true;
    } catch (const std::exception &e) {
        error = QString::fromLocal8Bit(e.what());
        return false;
    }
}

}

// The module's entry points, found by name.
extern "C" Q_DECL_EXPORT void klavolo_assemble_pdf(const QList<PdfAssembly::Page> *pages,
                                                   PdfAssembly::Result *result)
{
    *result = PdfAssembly::assembleWithQpdf(*pages);
}

extern "C" Q_DECL_EXPORT bool klavolo_place_images(QByteArray *pdf, const QList<PdfAssembly::PageImage> *images,
                                                   QString *error)
{
    return PdfAssembly::placeImagesWithQpdf(*pdf, *images, *error);
}
