#pragma once
// The desktop's clipboard, as far as the program reads it: the text it holds.

#include <QString>

namespace Clipboard {
// The text the clipboard holds; empty when it holds none (an image, nothing).
QString text();
}
