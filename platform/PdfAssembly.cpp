#include "platform/PdfAssembly.h"

#include <QCoreApplication>
#include <QFile>
#include <dlfcn.h>

namespace PdfAssembly {

namespace {

using Assemble = void (*)(const QList<Page> *, Result *);
using PlaceImages = bool (*)(QByteArray *, const QList<PageImage> *, QString *);

struct Module {
    Assemble assemble = nullptr;
    PlaceImages placeImages = nullptr;
    QString failure;
};

// The module with the qpdf work, loaded once (reports are printed on several
// threads at a time): beside the program, else where the build put it.
Module loadModule()
{
    Module loaded;
    QStringList candidates;
    // Beside the program in the build, under lib/klavolo of the prefix where
    // it is installed, else where it was built.
    if (QCoreApplication::instance())
        candidates << QCoreApplication::applicationDirPath() + QStringLiteral("/libklavolo_pdf.so")
                   << QCoreApplication::applicationDirPath() + QStringLiteral("/../lib/klavolo/libklavolo_pdf.so");
    candidates << QStringLiteral(KLAVOLO_PDF_MODULE);
    QString failure;
    for (const QString &path : candidates) {
        if (!QFile::exists(path))
            continue;
        void *module = dlopen(QFile::encodeName(path).constData(), RTLD_NOW | RTLD_LOCAL);
        if (!module) {
            failure = QString::fromLocal8Bit(dlerror());
            continue;
        }
        loaded.assemble = reinterpret_cast<Assemble>(dlsym(module, "klavolo_assemble_pdf"));
        loaded.placeImages = reinterpret_cast<PlaceImages>(dlsym(module, "klavolo_place_images"));
        if (loaded.assemble && loaded.placeImages)
            return loaded;
        loaded = Module();
        failure = QStringLiteral("%1 has no entry point").arg(path);
    }
    if (failure.isEmpty())
        failure = QStringLiteral("libklavolo_pdf.so was not found");
    loaded.failure = QStringLiteral("the PDF module could not be loaded: %1").arg(failure);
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
