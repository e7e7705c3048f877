#pragma once
// Alert sheets: a message shown window-modal on a window, with up to three
// buttons whose return codes are 1000, 1001 and 1002 in button order, and an
// optional "do not show again" box.  The completion runs when the user answers.
//
// Tests (and scripted runs) can install a responder that answers every alert
// at once; each alert shown is also kept in a log.

#include <QString>
#include <QStringList>
#include <functional>

class QWidget;

// What an alert shows: its message and the smaller text below it, its buttons,
// whether it is critical and offers the "do not show again" box, and the mode
// it belongs to.
struct AlertContent {
    QString message;
    QString informative;
    QStringList buttons{QStringLiteral("OK")};
    bool critical = false;
    bool suppressionBox = false;
    // The mode the alert belongs to (empty: none); it ends with the mode (endSheets).
    QString mode;
};

namespace Alerts {
constexpr int firstButton = 1000;
using Completion = std::function<void(int returnCode, bool suppressed)>;

void beginSheet(QWidget *window, const AlertContent &alert, Completion completion = {});

// The critical alert of a change that takes effect after the next start, the
// program quitting now: `change`, then "after the next start", then a blank
// line and "Application will be terminated".
AlertContent takesEffectAtNextStart(const QString &change);

// Whether an alert sheet is open on `window`.
bool hasSheet(QWidget *window);
// Ends the sheets of `mode` open on `window` as if their first button was pressed.
void endSheets(QWidget *window, const QString &mode);

// Answers alerts at once with the responder's return code instead of showing them.
void setResponder(std::function<int(const AlertContent &)> responder);
// The alerts shown (or answered) since the last clearLog().
QList<AlertContent> log();
void clearLog();
}
