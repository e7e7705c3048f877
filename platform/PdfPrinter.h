#pragma once
// Prints a styled text to a PDF file, page by page, without any panel.
//
// The pages are laid out in points: a unit of the text is one point, so an
// image attachment of 426 x 646 points keeps that size on the page.  A form
// feed (U+000C) ends its paragraph and starts the next one on a new page; a
// form feed at the very start of the text is dropped (it would only add an
// empty first page).  Runs without a font print in the default font, DejaVu
// Sans at 12 points; runs without a colour print in black.

#include <QByteArray>
#include <QList>
#include <QLocale>
#include <QPageLayout>
#include <QString>

#include "text/StyledText.h"

namespace PdfPrinter {

// What a printed PDF holds, page by page (the PDF's own text cannot be read
// back when its pages are put together into another document).
struct PageManifest {
    // For each page, in order: whether it holds anything but blanks (a
    // character other than white space, or an image).
    QList<bool> pageHasContent;
    int pageCount() const { return int(pageHasContent.size()); }
    bool operator==(const PageManifest &) const = default;
};

struct Result {
    bool printed = false;    // the whole file is on the disk
    PageManifest manifest;   // empty when nothing was printed
    QString error;           // why not, when not printed
};

// The one page setup of every printed file: A4 portrait (US Letter where the
// locale measures in inches), 72 points left and right, 36 points top and
// bottom, which leaves 451 x 770 points (A4) or 468 x 720 points (Letter).
QPageLayout pageLayout(const QLocale &locale = QLocale());

// The PDF of `text` as bytes; `manifest`, when given, receives its pages.
// `alignment` is given to every paragraph; no alignment leaves each paragraph
// to its own writing direction.
QByteArray render(const StyledText &text, Qt::Alignment alignment, PageManifest *manifest = nullptr,
                  const QPageLayout &layout = pageLayout());

// Prints `text` to the file at `path`, replacing it.  The old file is removed
// first, so that a print that fails leaves no file at all rather than an older
// one; the failure is also told on standard error.
Result print(const StyledText &text, Qt::Alignment alignment, const QString &path);

}
