// The line terminator: the key (Space, Return or Tab) that accepts a finished
// line.

#include "app/keyboards/LineTerminator.h"

#include "app/InterfaceControls.h"
#include "engine/TypingEngine.h"
#include "settings/Settings.h"
#include "app/settings/SettingsChanges.h"

#include <QAction>
#include <QVariant>

LineTerminator::LineTerminator(SettingsChanges &settingsChanges, const TypingEngine &engine,
                               const InterfaceControls &controls, std::function<void(int)> labelTerminator)
    : settings_(settingsChanges.settings()), settingsChanges_(settingsChanges), engine_(engine), controls_(controls),
      labelTerminator_(std::move(labelTerminator))
{
}

void LineTerminator::changeStringTerminator(QObject *sender)
{
    const int tag = sender ? sender->property("tag").toInt() : -1;
    if (tag < 0 || tag > 2)
        return;
    controls_.menuTermSpace->setChecked(tag == 0);
    controls_.menuTermLF->setChecked(tag == 1);
    controls_.menuTermTab->setChecked(tag == 2);
    settingsChanges_.set(Setting::stringTerminator, uint32_t(tag));
    if (!engine_.atLineEnd())
        return;   // the hints belong to the next character still

    // The finished line waits for the new terminator: move its hint there.
    labelTerminator_(tag);
}
