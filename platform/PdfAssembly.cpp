#include "platform/PdfAssembly.h"

#include "platform/LoadableModule.h"

namespace PdfAssembly {

namespace {

using Assemble = void (*)(const QList<Page> *, Result *);

// The module with the qpdf work, loaded once.
Assemble loadModule(QString *problem)
{
    static QString failure;
    static const Assemble entry = reinterpret_cast<Assemble>(LoadableModule::entry(
        QStringLiteral("libklavolo_pdf.so"), QStringLiteral(KLAVOLO_PDF_MODULE), "klavolo_assemble_pdf", &failure));
    if (!entry && problem)
        *problem = QStringLiteral("the PDF module could not be loaded: %1").arg(failure);
    return entry;
}

}

Result assemble(const QList<Page> &pages)
{
    Result result;
    const Assemble entry = loadModule(&result.error);
    if (entry)
        entry(&pages, &result);
    return result;
}

}
