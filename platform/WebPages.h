#pragma once
// Opening web pages in the default browser.  Tests install a recorder.

#include <QUrl>
#include <functional>

namespace WebPages {
bool open(const QUrl &url);
void setOpener(std::function<bool(const QUrl &)> opener);
}
