#pragma once
// Prints a styled text to a PDF file, page by page, without any panel.
//
// The pages are laid out in points: a unit of the text is one point, so an
// image attachment of 426 x 646 points keeps that size on the page.  A form
// feed (U+000C) ends its paragraph and starts the next one on a new page; a
// form feed at the very start of the text is dropped (it would only add an
// empty first page).  Runs without a font print in the default font, DejaVu
// Sans at 12 points; runs without a colour print in black.  No font draws
// ligatures of letters ("ff", "fi"): the PDF's text is the text printed.

#include <QByteArray>
#include <QList>
#include <QLocale>
#include <QPageLayout>
#include <QString>

#include <functional>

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

// ---- a text too long to hold whole ------------------------------------------------------
// A text handed over in pieces, page after page, so that only a page's worth
// of it is ever laid out: `next` appends the next piece (whole paragraphs, each
// ended by a line break, the last one perhaps not) to its argument and says
// whether there was one.  The pages are those render() makes of the whole text
// without alignment; the pieces hold no image and no form feed.  A paragraph of
// one line in the monospace family whose characters are printable ASCII is
// drawn from the glyphs and places of the first paragraph laid out with the
// same runs, so that a table of many such rows costs little per row.
using Pieces = std::function<bool(StyledText &piece)>;
QByteArray renderPieces(const Pieces &next, PageManifest *manifest = nullptr, const QPageLayout &layout = pageLayout());
Result printPieces(const Pieces &next, const QString &path);

}
