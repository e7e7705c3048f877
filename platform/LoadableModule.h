#pragma once
// The program's loadable modules (libklavolo_pdf.so, libklavolo_net.so): parts
// whose libraries would cost every start, loaded by name when first needed.

#include <QString>

namespace LoadableModule {

// The entry point `symbol` of the module `fileName`, loaded from beside the
// program (the build), from lib/klavolo of the prefix where it is installed,
// else from `builtAt` (where the build put it); from `path` alone when that
// is given.  Null when none can be loaded, and `failure` says why.  A module
// once loaded stays.
void *entry(const QString &fileName, const QString &builtAt, const char *symbol, QString *failure,
            const QString &path = {});

}
