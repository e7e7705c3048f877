// The line terminator: the key (Space, Return or Tab) that accepts a finished
// line.

#include "app/keyboards/LineTerminator.h"

#include "app/views/Views.h"
#include "engine/TypingEngine.h"
#include "app/settings/SettingsChanges.h"

LineTerminator::LineTerminator(SettingsChanges &settingsChanges, const TypingEngine &engine, const Views &views,
                               QObject *parent)
    : QObject(parent), settings_(settingsChanges.settings()), settingsChanges_(settingsChanges), engine_(engine), views_(views)
{
}

void LineTerminator::changeStringTerminator(Key key)
{
    const int terminator = int(key);
    if (terminator < 0 || terminator > 2)
        return;
    // The menu's marks follow the setting.
    settingsChanges_.set(Setting::stringTerminator, uint32_t(terminator));
    if (!engine_.atLineEnd())
        return;   // the hints belong to the next character still

    // The finished line waits for the new terminator: move its hint there.
    emit terminatorLabelRequested(terminator);
}
