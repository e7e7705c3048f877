// Putting the statistics history aside: the clear-history control of the
// preferences panel, the crash recovery and the factory restore.

#include "app/Sounds.h"
#include "app/FileNotices.h"
#include "app/record/SessionRecord.h"
#include "settings/Settings.h"
#include "app/views/MainWindowView.h"
#include "app/views/PreferencesView.h"
#include "app/views/Views.h"


#include "widgets/Alert.h"
#include "platform/HistoryBackup.h"
#include "app/MainWindow.h"
#include "text/Localization.h"

#include <QDialog>


void SessionRecord::resetHistory()
{
    if (parts_.views.preferences)
        parts_.views.preferences->hide();
    parts_.sounds.play(SoundSlot::On);
    AlertContent alert;
    alert.message = QStringLiteral("%1\n\n%2").arg(localized("Do you want to clear statistics summary?"),
                                                   localized("The statistics history will be deleted!"));
    alert.buttons = {localized("Confirm"), localized("Cancel")};
    alert.critical = true;
    Alerts::beginSheet(parts_.views.main ? parts_.views.main->window() : nullptr, alert,
                       [this](int code, bool) { clearHistoryAnswered(code); });
}

void SessionRecord::clearHistoryAnswered(int returnCode)
{
    if (returnCode != Alerts::firstButton) {
        parts_.sounds.play(SoundSlot::Off);
        return;
    }
    // Months of typing are not deleted on one click: the history is put aside
    // as "statAccu.bak", as the crash recovery and the factory restore do.
    // The running session is not affected; the next quit starts a new history.
    keepHistoryAside();
    parts_.sounds.play(SoundSlot::End);
}

bool SessionRecord::keepHistoryAside()
{
    // The history of months of typing is kept as a backup rather than deleted,
    // and no backup that holds sessions is ever replaced.
    const HistoryBackup::Result kept = HistoryBackup::keepAside(statAccuFileName_);
    if (!kept.error.isEmpty())
        parts_.fileNotices.tell(statAccuFileName_, localized("Klavolo could not put the statistics history aside."),
                                    kept.error);
    return kept.keptAside || kept.removed;
}
