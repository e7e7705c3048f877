#pragma once
// Puts pages of several PDF files together into one new document, with the
// qpdf library.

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
};

// A new document of `pages`, in their order.  A file that cannot be read as a
// PDF, or a page it does not have, adds nothing (it is named in `skipped`);
// when no page at all can be taken there is no document.
Result assemble(const QList<Page> &pages);

}
