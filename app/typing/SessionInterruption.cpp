// The session interruption: when the keyboard layout or the appearance
// changes, the open stretch of lines is summed up in the session log, the
// main window goes busy and the closing animation runs with a rebuild
// pending, so that it ends in the rebuild of keyboard and line instead of a
// quit.

#include "app/typing/SessionInterruption.h"
#include "app/views/MainWindowView.h"
#include "app/views/Views.h"
#include "app/Lifecycle.h"
#include "app/ProgramState.h"
#include "app/Sounds.h"
#include "app/keyboards/KeyboardLayout.h"
#include "app/record/SessionRecord.h"
#include "app/lessons/LevelBook.h"
#include "app/typing/Housekeeping.h"
#include "settings/Settings.h"

#include "engine/TypingEngine.h"

#include <QAction>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>


SessionInterruption::SessionInterruption(const Parts &parts, QObject *parent)
    : QObject(parent), parts_(parts)
{
}

void SessionInterruption::changeLayout()
{
    // The layout the log line names: the new one the layout watch shows, else
    // the one the keyboard was built for.
    const QString layoutName =
        parts_.views.main->layoutSwitchOffered() ? parts_.keyboardLayout.offeredName() : parts_.keyboardLayout.currentName();
    parts_.views.main->withdrawLayoutSwitch();

    // The rebuild is wanted; the level rules and the content heading start afresh.
    parts_.lifecycle.restartAfterClosing();
    parts_.levelBook.restartCounting();
    parts_.sessionRecord.headNextContent();

    // The line being typed is given up first: its time goes back, so that it
    // counts in no summary.
    if (parts_.engine.clockArmed()) {
        parts_.engine.abandonLine();
        parts_.views.main->setMetronomeOn(false);
        parts_.views.main->setCommandEnabled(MainWindowView::Command::Metronome, false);
    }

    // The open stretch is summed up.
    if (parts_.sessionRecord.closeStretch())
        parts_.engine.foldCounters(true);

    // Busy.
    parts_.housekeeping.stop();
    parts_.programState.beginBusySpell();

    // The clock fields go.
    parts_.views.main->setClockShown(false);

    parts_.sounds.play(SoundSlot::End);

    // The session log names the layout.
    parts_.sessionRecord.noteLayout(layoutName);

    // The closing animation starts inside the request.
    emit closingAnimationRequested();
}
