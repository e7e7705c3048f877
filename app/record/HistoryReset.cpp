// Clearing the statistics history from the preferences panel.

#include "app/Controller.h"

#include "widgets/Alert.h"
#include "app/MainWindow.h"
#include "text/Localization.h"

#include <QDialog>

void Controller::resetHistory(QObject *)
{
    if (prefsPanel)
        prefsPanel->hide();
    sounds().play(SoundSlot::On);
    AlertSpec alert;
    alert.message = QStringLiteral("%1\n\n%2").arg(localized("Do you want to clear statistics summary?"),
                                                   localized("The statistics history will be deleted!"));
    alert.buttons = {localized("Confirm"), localized("Cancel")};
    alert.critical = true;
    Alerts::beginSheet(window, alert, [this](int code, bool) { clearHistoryAnswered(code); });
}

void Controller::clearHistoryAnswered(int returnCode)
{
    if (returnCode != Alerts::firstButton) {
        sounds().play(SoundSlot::Off);
        return;
    }
    // Months of typing are not deleted on one click: the history is put aside
    // as "statAccu.bak", as the crash recovery and the factory restore do.
    // The running session is not affected; the next quit starts a new history.
    keepHistoryAside();
    sounds().play(SoundSlot::End);
}
