#include "platform/WebPages.h"

#include <QDesktopServices>

namespace {
std::function<bool(const QUrl &)> &opener()
{
    static std::function<bool(const QUrl &)> o;
    return o;
}
}

namespace WebPages {
void setOpener(std::function<bool(const QUrl &)> o) { opener() = std::move(o); }
bool open(const QUrl &url) { return opener() ? opener()(url) : QDesktopServices::openUrl(url); }
}
