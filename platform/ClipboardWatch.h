#pragma once
// Whether the clipboard holds text, followed through the clipboard's changes.
// Only the formats on offer are asked, never the text itself, so a clipboard
// of many megabytes costs nothing while it is watched.  On X the question
// goes to the clipboard's owner without waiting for its answer: an owner
// that never answers holds up nothing, and its clipboard counts as holding
// no text.

#include <QObject>
#include <functional>

namespace ClipboardWatch {

// Calls `changed` with whether text is on offer once that is known and again
// after every change of the clipboard, for as long as `context` lives.
void follow(QObject *context, std::function<void(bool hasText)> changed);

}
