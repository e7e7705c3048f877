// The run log's PDF assembly and the images of printed pages with qpdf,
// built as a module of its own (libklavolo_pdf.so) that PdfAssembly loads when
// a report is first printed: qpdf and the libraries it brings cost every start
// several milliseconds of loading otherwise.

#include "platform/PdfAssembly.h"
#include "platform/HeapRelease.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRandomGenerator>

#include <qpdf/InputSource.hh>
#include <qpdf/Pipeline.hh>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>
#include <qpdf/QPDFPageObjectHelper.hh>
#include <qpdf/QPDFWriter.hh>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <exception>
#include <stdexcept>
#include <string>
#include <memory>
#include <optional>
#include <vector>

#include <unistd.h>

namespace PdfAssembly {

namespace {

// A file as qpdf reads it: through a window of the file kept in memory, so
// that the many small reads of the parser at nearby places cost no system
// call each (qpdf's own file source seeks before every read), and without
// holding the whole file (the report of a long history has megabytes).
class WindowedFile : public InputSource {
public:
    WindowedFile(std::unique_ptr<QFile> file, const QString &path)
        : file_(std::move(file)), name_(QFile::encodeName(path).toStdString()), size_(file_->size())
    {
        window_.resize(windowSize);
    }

    qpdf_offset_t findAndSkipNextEOL() override
    {
        // As qpdf's sources do: the offset of the next line end, and the
        // position after the run of line-end characters there.
        for (;;) {
            const qpdf_offset_t at = position_;
            char piece[4096];
            const size_t length = read(piece, sizeof piece);
            if (length == 0)
                return position_;
            for (size_t k = 0; k < length; ++k)
                if (piece[k] == '\r' || piece[k] == '\n') {
                    const qpdf_offset_t end = at + qpdf_offset_t(k);
                    position_ = end + 1;
                    char c = 0;
                    while (read(&c, 1) == 1) {
                        if (c != '\r' && c != '\n') {
                            unreadCh(c);
                            break;
                        }
                    }
                    return end;
                }
        }
    }
    std::string const &getName() const override { return name_; }
    qpdf_offset_t tell() override { return position_; }
    void seek(qpdf_offset_t offset, int whence) override
    {
        const qpdf_offset_t from = whence == SEEK_SET ? 0 : whence == SEEK_CUR ? position_ : size_;
        if (from + offset < 0)
            throw std::runtime_error(name_ + ": seek before the start of the file");
        position_ = from + offset;
    }
    void rewind() override { position_ = 0; }
    size_t read(char *buffer, size_t length) override
    {
        last_offset = position_;
        size_t done = 0;
        while (done < length && position_ < size_) {
            if (position_ < windowStart_ || position_ >= windowStart_ + windowLength_)
                fill(position_);
            const size_t here = std::min(length - done, size_t(windowStart_ + windowLength_ - position_));
            std::memcpy(buffer + done, window_.data() + (position_ - windowStart_), here);
            done += here;
            position_ += qpdf_offset_t(here);
        }
        return done;
    }
    void unreadCh(char) override
    {
        if (position_ > 0)
            --position_;
    }

private:
    static constexpr qsizetype windowSize = 256 * 1024;

    void fill(qpdf_offset_t at)
    {
        windowStart_ = at;
        windowLength_ = 0;
        if (!file_->seek(at))
            throw std::runtime_error(name_ + ": " + file_->errorString().toStdString());
        const qint64 got = file_->read(window_.data(), windowSize);
        if (got <= 0)
            throw std::runtime_error(name_ + ": "
                                     + (got < 0 ? file_->errorString().toStdString() : std::string("the file ends early")));
        windowLength_ = got;
    }

    std::unique_ptr<QFile> file_;
    std::string name_;
    qpdf_offset_t size_ = 0;
    qpdf_offset_t position_ = 0;
    QByteArray window_;
    qpdf_offset_t windowStart_ = 0;
    qpdf_offset_t windowLength_ = 0;
};

// A source file, opened once however many of its pages are taken.
struct Source {
    std::unique_ptr<QPDF> pdf;
    std::vector<QPDFPageObjectHelper> pages;
    qint64 size = 0;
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
    auto file = std::make_unique<QFile>(path);
    if (!info.isFile() || !file->open(QIODevice::ReadOnly | QIODevice::Unbuffered)) {
        source->problem = info.isFile() ? file->errorString() : QStringLiteral("it is not a file");
        return source;
    }
    source->size = file->size();
    try {
        auto pdf = std::make_unique<QPDF>();
        pdf->setSuppressWarnings(true);
        pdf->processInputSource(std::make_shared<WindowedFile>(std::move(file), path));
        source->pages = QPDFPageDocumentHelper(*pdf).getAllPages();
        source->pdf = std::move(pdf);
    } catch (const std::exception &e) {
        source->problem = QString::fromLocal8Bit(e.what());
        source->pages.clear();
    }
    return source;
}

}

// The written document straight into the answer's bytes.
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

// The written document into a file.
class IntoFile : public Pipeline {
public:
    explicit IntoFile(QFile &file) : Pipeline("run log", nullptr), file_(file) {}
    void write(unsigned char const *data, size_t length) override
    {
        if (file_.write(reinterpret_cast<const char *>(data), qint64(length)) != qint64(length))
            throw std::runtime_error(file_.errorString().toStdString());
    }
    void finish() override
    {
        if (!file_.flush())
            throw std::runtime_error(file_.errorString().toStdString());
    }

private:
    QFile &file_;
};

// The written document into an open file, in pieces of a buffer's length
// (qpdf writes it a few bytes at a time).  `failure` says why a write failed;
// what comes after it is dropped.  (Nothing is thrown: qpdf finishes its
// pipelines where it may not throw.)
class IntoDescriptor : public Pipeline {
public:
    explicit IntoDescriptor(int fd) : Pipeline("run log", nullptr), fd_(fd) { buffer_.reserve(bufferSize); }
    void write(unsigned char const *data, size_t length) override
    {
        if (!failure.isEmpty())
            return;
        if (buffer_.size() + length > bufferSize)
            flush();
        if (!failure.isEmpty())
            return;
        if (length >= bufferSize)
            writeAll(reinterpret_cast<const char *>(data), length);
        else
            buffer_.insert(buffer_.end(), data, data + length);
    }
    void finish() override { flush(); }
    void flush()
    {
        if (failure.isEmpty())
            writeAll(buffer_.data(), buffer_.size());
        buffer_.clear();
    }
    QString failure;

private:
    static constexpr size_t bufferSize = 256 * 1024;

    void writeAll(const void *data, size_t length)
    {
        const char *bytes = static_cast<const char *>(data);
        // A short write (the disk filled up on the way) is written on, until
        // the system says why it stops.
        for (size_t done = 0; done < length;) {
            const ssize_t written = ::write(fd_, bytes + done, length - done);
            if (written < 0 && errno == EINTR)
                continue;
            if (written <= 0) {
                failure = QString::fromLocal8Bit(std::strerror(written < 0 ? errno : ENOSPC));
                return;
            }
            done += size_t(written);
        }
    }

    int fd_;
    std::vector<unsigned char> buffer_;
};

// A file of our own, new, beside `beside`: "<beside>.klavolo-<letters>", the
// name the writes of the user's files give their temporaries, so that one a
// killed quit leaves behind goes at the next start with theirs.  Removed when
// this ends.
class ScratchFile {
public:
    explicit ScratchFile(const QString &beside)
    {
        for (int attempt = 0; attempt < 8 && !file.isOpen(); ++attempt) {
            file.setFileName(beside + QStringLiteral(".klavolo-")
                             + QString::number(QRandomGenerator::global()->bounded(1u << 30), 36));
            // Made here, never an existing file or a link laid in its place.
            if (!file.open(QIODevice::ReadWrite | QIODevice::NewOnly, QFileDevice::ReadOwner | QFileDevice::WriteOwner)
                && file.exists())
                continue;
            break;
        }
    }
    ~ScratchFile()
    {
        if (file.isOpen()) {
            file.close();
            file.remove();
        }
    }
    QFile file;
};

namespace {

// A page to be taken: page `index` of `source`, turned `rotation` degrees.
struct Taken {
    Source *source;
    size_t index;
    int rotation;
};

// The report files by name, each opened once.
using Sources = QHash<QString, std::shared_ptr<Source>>;

// The pages of `pages` that can be taken, their files opened into `sources`;
// those that cannot are named in `skipped`, with why.
std::vector<Taken> collectPages(const QList<Page> &pages, Sources &sources, QStringList &skipped)
{
    std::vector<Taken> taken;
    for (const Page &page : pages) {
        std::shared_ptr<Source> &source = sources[page.file];
        if (!source)
            source = open(page.file);
        if (!source->pdf) {
            skipped.append(QStringLiteral("\"%1\": %2").arg(page.file, source->problem));
            continue;
        }
        if (page.index < 0 || size_t(page.index) >= source->pages.size()) {
            skipped.append(QStringLiteral("\"%1\": it has no page %2").arg(page.file).arg(page.index + 1));
            continue;
        }
        taken.push_back({source.get(), size_t(page.index), page.rotation});
    }
    return taken;
}

// The source with the most pages taken, if they are taken each once and in
// their own order (the retrospective table's thousands of pages in a run
// log); none when no source has more than one page taken so.  It is made the
// new document itself, its pages not taken removed and the other pages put in
// among its own: its pages are not copied, which would hold every object of
// them twice.
Source *baseOf(const Sources &sources, const std::vector<Taken> &taken)
{
    Source *base = nullptr;
    size_t baseCount = 1;
    for (const std::shared_ptr<Source> &source : sources) {
        size_t count = 0;
        size_t next = 0;   // the lowest page it may take next
        bool inOrder = true;
        for (const Taken &t : taken)
            if (t.source == source.get()) {
                inOrder = inOrder && t.index >= next;
                next = t.index + 1;
                ++count;
            }
        if (inOrder && count > baseCount) {
            baseCount = count;
            base = source.get();
        }
    }
    return base;
}

// Leaves in the base's document only its pages that are taken: not its
// catalogue's other entries nor its information.
void keepOnlyTaken(Source &base, const std::vector<Taken> &taken)
{
    QPDF &document = *base.pdf;
    QPDFObjectHandle catalogue = document.getRoot();
    for (const std::string &key : catalogue.getKeys())
        if (key != "/Type" && key != "/Pages")
            catalogue.removeKey(key);
    document.getTrailer().removeKey("/Info");
    std::vector<bool> kept(base.pages.size(), false);
    for (const Taken &t : taken)
        if (t.source == &base)
            kept[t.index] = true;
    QPDFPageDocumentHelper own(document);
    for (size_t k = 0; k < kept.size(); ++k)
        if (!kept[k])
            own.removePage(base.pages[k]);
}

// Puts the pages taken from sources other than `base` into `out`, which holds
// the base's pages taken (or none), each at its place, and turns every page.
// The number of pages of `out`.
int placePages(QPDF &out, const Source *base, const std::vector<Taken> &taken)
{
    QPDFPageDocumentHelper outPages(out);
    // Every page that comes before the one placed is in place already
    // (the base's own pages are there from the start, in their order).
    for (size_t at = 0; at < taken.size(); ++at) {
        const Taken &t = taken[at];
        if (t.source == base)
            continue;
        const QPDFPageObjectHelper page = t.source->pages[t.index];
        if (at >= out.getAllPages().size())
            outPages.addPage(page, false);
        else if (at == 0)
            outPages.addPageAt(page, true, QPDFPageObjectHelper(out.getAllPages()[0]));
        else
            outPages.addPageAt(page, false, QPDFPageObjectHelper(out.getAllPages()[at - 1]));
    }
    // A page added twice is a shallow copy of the first, and one turned
    // before the second insert would turn its copy too: every page is
    // turned only now, fetched anew from the finished page list.
    const std::vector<QPDFPageObjectHelper> added = outPages.getAllPages();
    for (size_t k = 0; k < added.size() && k < taken.size(); ++k)
        if (taken[k].rotation != 0)
            QPDFPageObjectHelper(added[k]).rotatePage(taken[k].rotation, false);
    return int(added.size());
}

// Writes `out` into `fd` when it is a file, through `intoFd` (which keeps why
// a write failed); else into `scratch`, a file made beside `firstFile`; else,
// where no file can be made there, into `bytes`.
void writeDocument(QPDF &out, int fd, const QString &firstFile, const Sources &sources,
                   std::optional<IntoDescriptor> &intoFd, std::optional<ScratchFile> &scratch, QByteArray &bytes)
{
    QPDFWriter writer(out);
    // The pages' streams are copied as they are in the report files,
    // none decoded and compressed again.
    writer.setCompressStreams(false);
    writer.setDecodeLevel(qpdf_dl_none);
    if (fd >= 0) {
        intoFd.emplace(fd);
        writer.setOutputPipeline(&*intoFd);
        writer.write();
        intoFd->flush();
        if (!intoFd->failure.isEmpty())
            throw std::runtime_error(intoFd->failure.toStdString());
    } else if (scratch.emplace(QFileInfo(firstFile).absoluteFilePath()); scratch->file.isOpen()) {
        IntoFile into(scratch->file);
        writer.setOutputPipeline(&into);
        writer.write();
    } else {
        // About as long as the report files together: reserved, the
        // bytes are not copied over as they grow.
        qint64 sourceBytes = 0;
        for (const std::shared_ptr<Source> &source : sources)
            sourceBytes += source->size;
        bytes.reserve(qsizetype(sourceBytes + sourceBytes / 8 + 4096));
        IntoByteArray into(bytes);
        writer.setOutputPipeline(&into);
        writer.write();
    }
}

// The document written into `written`, read back whole.
QByteArray readBack(QFile &written)
{
    // What qpdf's objects took goes back before the document is read.
    HeapRelease::giveBackFreed();
    const qint64 size = written.size();
    if (!written.seek(0))
        throw std::runtime_error(written.errorString().toStdString());
    QByteArray bytes = written.read(size);
    if (bytes.size() != size)
        throw std::runtime_error(written.errorString().toStdString());
    return bytes;
}

}

// The document of `pages`, written into `fd` when it is a file (its bytes
// not in the answer), else into the answer's bytes.
Result assembleWithQpdf(const QList<Page> &pages, int fd = -1)
{
    Result result;
    // Without a file to write into, the document is written to a file beside
    // the report files (in the support folder) and read back once qpdf's
    // objects of every page are gone: a long run log is not held beside them.
    // Where no file can be made there, it is written into the answer's bytes
    // directly.
    std::optional<ScratchFile> scratch;
    std::optional<IntoDescriptor> intoFd;
    try {
        {
            // The sources must live until the document is written.
            Sources sources;
            const std::vector<Taken> taken = collectPages(pages, sources, result.skipped);
            if (taken.empty()) {
                result.error = QStringLiteral("no page could be taken from the report files");
                return result;
            }
            Source *const base = baseOf(sources, taken);
            std::unique_ptr<QPDF> empty;
            if (base) {
                keepOnlyTaken(*base, taken);
            } else {
                empty = std::make_unique<QPDF>();
                empty->emptyPDF();
            }
            QPDF &out = base ? *base->pdf : *empty;
            const int pageCount = placePages(out, base, taken);
            writeDocument(out, fd, pages.value(0).file, sources, intoFd, scratch, result.pdf);
            result.pageCount = pageCount;
        }
        if (scratch && scratch->file.isOpen())
            result.pdf = readBack(scratch->file);
    } catch (const std::exception &e) {
        result.pdf.clear();
        result.pageCount = 0;
        result.notWritten = intoFd && !intoFd->failure.isEmpty();
        result.error = result.notWritten ? intoFd->failure : QString::fromLocal8Bit(e.what());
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

extern "C" Q_DECL_EXPORT void klavolo_assemble_pdf_into(const QList<PdfAssembly::Page> *pages, int fd,
                                                        PdfAssembly::Result *result)
{
    *result = PdfAssembly::assembleWithQpdf(*pages, fd);
}

extern "C" Q_DECL_EXPORT bool klavolo_place_images(QByteArray *pdf, const QList<PdfAssembly::PageImage> *images,
                                                   QString *error)
{
    return PdfAssembly::placeImagesWithQpdf(*pdf, *images, *error);
}
