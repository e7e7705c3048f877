#pragma once
// Reads a web page for the update check.  Qt's network library, and the TLS
// and proxy libraries it brings, cost every start some memory and time, and
// the program needs them only when it checks for an update: they are in a
// module of their own (libklavolo_net.so), loaded with the first page read.

#include <QByteArray>
#include <QString>
#include <functional>

class QObject;
class QUrl;

namespace PageFetch {

using Done = std::function<void(bool failed, const QByteArray &page)>;

// Reads the page at `url`, giving up after `timeoutMs` without data, and then
// calls `done` in the run loop: failed, or the page.  A module that cannot be
// loaded is a failure too (told in the log).  `owner` holds the connection
// (kept for the next page); once it is gone, `done` is not called.
void get(const QUrl &url, int timeoutMs, QObject *owner, Done done);

// The module to load instead of the one installed with the program (tests
// name a missing one); empty: the installed one.  A module once loaded stays.
void setModule(const QString &path);

}
