#include "platform/PdfAssembly.h"

#include "platform/LoadableModule.h"

namespace PdfAssembly {

namespace {

using Assemble = void (*)(const QList<Page> *, Result *);
using AssembleInto = void (*)(const QList<Page> *, int, Result *);
using PlaceImages = bool (*)(QByteArray *, const QList<PageImage> *, QString *);

struct Module {
    Assemble assemble = nullptr;
    AssembleInto assembleInto = nullptr;
    PlaceImages placeImages = nullptr;
    QString failure;
};

// The module with the qpdf work, loaded once (reports are printed on several
// threads at a time).
Module loadModule()
{
    Module loaded;
    const QString file = QStringLiteral("libklavolo_pdf.so");
    const QString builtAt = QStringLiteral(KLAVOLO_PDF_MODULE);
    QString failure;
    loaded.assemble = reinterpret_cast<Assemble>(LoadableModule::entry(file, builtAt, "klavolo_assemble_pdf", &failure));
    if (loaded.assemble)
        loaded.assembleInto =
            reinterpret_cast<AssembleInto>(LoadableModule::entry(file, builtAt, "klavolo_assemble_pdf_into", &failure));
    if (loaded.assembleInto)
        loaded.placeImages =
            reinterpret_cast<PlaceImages>(LoadableModule::entry(file, builtAt, "klavolo_place_images", &failure));
    if (!loaded.assemble || !loaded.assembleInto || !loaded.placeImages) {
        loaded = Module();
        loaded.failure = QStringLiteral("the PDF module could not be loaded: %1").arg(failure);
    }
    return loaded;
}

const Module &module()
{
    static const Module loaded = loadModule();
    return loaded;
}

}

void load() { module(); }

Result assemble(const QList<Page> &pages)
{
    Result result;
    if (module().assemble)
        module().assemble(&pages, &result);
    else
        result.error = module().failure;
    return result;
}

Result assembleInto(const QList<Page> &pages, int fd)
{
    Result result;
    if (module().assembleInto)
        module().assembleInto(&pages, fd, &result);
    else
        result.error = module().failure;
    return result;
}

bool placeImages(QByteArray &pdf, const QList<PageImage> &images, QString *error)
{
    if (!module().placeImages) {
        if (error)
            *error = module().failure;
        return false;
    }
    QString problem;
    const bool placed = module().placeImages(&pdf, &images, &problem);
    if (!placed && error)
        *error = problem;
    return placed;
}

}
