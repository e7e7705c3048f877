#pragma once
// Whether the clipboard holds text, followed through the clipboard's change
// signal.  Only the formats on offer are asked, never the text itself, so a
// clipboard of many megabytes costs nothing while it is watched.

#include <QObject>
#include <functional>

namespace ClipboardWatch {

// Whether text is on offer now.
bool hasText();

// Calls `changed` with hasText() now and after every change of the
// clipboard, for as long as `context` lives.
void follow(QObject *context, std::function<void(bool hasText)> changed);

}
