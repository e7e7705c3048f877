#pragma once
// Puts pages of several PDF files together into one new document, and puts
// images into a printed document, with the qpdf library.

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

namespace PdfAssembly {

// Page `index` (from 0) of the PDF file at `file`, to be shown turned
// `rotation` degrees clockwise (a multiple of 90).
struct Page {
    QString file;
    int index = 0;
    int rotation = 0;
};

struct Result {
    QByteArray pdf;        // the new document; empty when there is none
    int pageCount = 0;
    QStringList skipped;   // the pages that could not be taken, and why
    QString error;         // why there is no document
    bool notWritten = false;   // assembleInto(): made, but not all written (`error` says why)
};

// A new document of `pages`, in their order.  A file that cannot be read as a
// PDF, or a page it does not have, adds nothing (it is named in `skipped`);
// when no page at all can be taken there is no document.
Result assemble(const QList<Page> &pages);

// As assemble(), with the document written into `fd`, a file open for
// writing, as it is made (`pdf` stays empty): a long document is never held
// whole.  When it could be made but not written there, `notWritten` is set.
// A document counts only when `error` is empty.
Result assembleInto(const QList<Page> &pages, int fd);

// Loads the PDF module now (it is otherwise loaded when first needed), so
// that a thread can do it while others draw.
void load();

// An image for a printed page: its samples of 8 bits, grey levels or red,
// green, blue, row after row, and its alpha (none for an opaque image), each
// compressed as a zlib stream.
struct PageImage {
    int width = 0;
    int height = 0;
    bool grey = false;
    QByteArray samples;
    QByteArray alpha;
};

// The stand-in that a page draws where image `k` of a list goes: one pixel
// wide and k + 1 high, so that it costs nothing to print and names its image.
inline int standInHeight(int k) { return k + 1; }

// Puts `images` into the PDF `pdf` in place of their stand-ins, each drawn
// where its stand-in was.  False, with `pdf` untouched and the reason in
// `error`, when not every stand-in was found or the PDF could not be read.
bool placeImages(QByteArray &pdf, const QList<PageImage> &images, QString *error);

}
