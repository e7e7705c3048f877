// The end of a line: the right terminator closes it (terminator hint back,
// busy state, the finished line kept for the slide-out, the five level rules,
// the next line); a wrong one is counted, may open the drawer, sounds and
// blinks.  And `blink:`, the end of the 0.1 s wrong-key blink.

#include "app/typing/TypingSession.h"
#include "app/views/MainWindowView.h"
#include "app/views/Views.h"
#include "app/ProgramState.h"
#include "app/Sounds.h"
#include "platform/Timer.h"   // before LevelBook.h, whose blink pointer needs the whole class
#include "app/lessons/LevelBook.h"
#include "app/typing/LineOnScreen.h"
#include "settings/Settings.h"

#include "engine/LevelRules.h"
#include "engine/TypingEngine.h"
#include "widgets/Controls.h"

#include <QComboBox>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>

void TypingSession::rightTerminator()
{
    // The engine has cleared mistakeSum.  The terminator hint goes back.
    unlabelTerminator(int(parts_.settings.stringTerminator));

    // Busy until the next line is ready.
    parts_.programState.beginBusySpell();
    parts_.views.main->setClockShown(false);
    parts_.programState.lineEnds();   // the typing menus rest

    // The finished line slides out above the next one.
    parts_.views.main->keepFinishedLine();

    // The solid markers leave with the finished line.
    parts_.lineOnScreen.hideSolidPointers();

    // The level rules may change the level; otherwise the next line comes.
    const ExerciseCounters &k = parts_.engine.counters();
    const LevelRules::Decision decision = parts_.levelBook.applyRules(k.brownString, k.speed);
    if (decision.change != LevelRules::LevelChange::None) {
        emit levelChosenByRules(decision.newLevel);
        return;
    }
    emit nextLineRequested();
}

void TypingSession::wrongTerminator(const KeystrokeResult &r)
{
    // The drawer opens at the second wrong key in a row, else the end sound.
    if (r.has(TypingEvent::OpenDrawer))
        parts_.views.main->pressDrawerButton();
    else if (r.has(TypingEvent::EndSoundRestarted))
        parts_.sounds.playAfresh(SoundSlot::End);
    // The terminator's buttons and markers blink.
    parts_.lineOnScreen.setBlinkingButtons(LevelRules::terminatorBlinkButtons(int(parts_.settings.stringTerminator)));
    startBlink(true, false);
}

void TypingSession::blink()
{
    parts_.lineOnScreen.endBlink(parts_.engine.atLineEnd());
}
