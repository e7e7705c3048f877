#pragma once
// What the panels' views share: the title bar of a panel the start-up waits
// for, and a text shown from its top.

#include <Qt>

class QTextBrowser;
namespace Rtf {
struct Document;
}

// A panel the start-up waits for: a title bar whose close button asks to quit
// (the program follows its close requests, see CloseRequests).
inline constexpr Qt::WindowFlags answeredOnlyPanel = Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                                                     | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;

// Shows `text` in `view` from its top (filling a view leaves its cursor at the end).
void showTextFromTop(QTextBrowser &view, const Rtf::Document &text);
