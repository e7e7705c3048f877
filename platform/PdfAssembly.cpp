#include "platform/PdfAssembly.h"

#include <QCoreApplication>
#include <QFile>
#include <dlfcn.h>

namespace PdfAssembly {

namespace {

using Assemble = void (*)(const QList<Page> *, Result *);

// The module with the qpdf work, loaded once: beside the program, else where
// the build put it.
Assemble loadModule(QString *problem)
{
    static Assemble entry = nullptr;
    static QString failure;
    static bool tried = false;
    if (!tried) {
        tried = true;
        QStringList candidates;
        // Beside the program in the build, under lib/klavolo of the prefix
        // where it is installed, else where it was built.
        if (QCoreApplication::instance())
            candidates << QCoreApplication::applicationDirPath() + QStringLiteral("/libklavolo_pdf.so")
                       << QCoreApplication::applicationDirPath() + QStringLiteral("/../lib/klavolo/libklavolo_pdf.so");
        candidates << QStringLiteral(KLAVOLO_PDF_MODULE);
        for (const QString &path : candidates) {
            if (!QFile::exists(path))
                continue;
            void *module = dlopen(QFile::encodeName(path).constData(), RTLD_NOW | RTLD_LOCAL);
            if (!module) {
                failure = QString::fromLocal8Bit(dlerror());
                continue;
            }
            entry = reinterpret_cast<Assemble>(dlsym(module, "klavolo_assemble_pdf"));
            if (entry)
                break;
            failure = QStringLiteral("%1 has no entry point").arg(path);
        }
        if (!entry && failure.isEmpty())
            failure = QStringLiteral("libklavolo_pdf.so was not found");
    }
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
