// Key selection on the customisation keyboard: a key press becomes a click on
// its key half, a click toggles the half (the level's working copy), select
// all; and the two notices of the keyboards.

#include "app/Controller.h"

#include "app/MainWindow.h"
#include "app/lessons/LevelBook.h"
#include "engine/KeyPress.h"
#include "widgets/KeyButton.h"
#include "widgets/Alert.h"
#include "widgets/Controls.h"
#include "text/Localization.h"

#include <QAction>
#include <QComboBox>

namespace {

constexpr int keyCount = 51;      // key codes 0..50
constexpr int upperHalf = 70;     // the Shift half of key k is button k + 70
constexpr int spaceKey = 49;

bool lit(const KeyButton *button) { return button->isEnabledTo(button->parentWidget()); }

}

// The pressed key's half is clicked, as the mouse would: Shift takes the upper half.
void Controller::selectPressedKey(const KeyPress &key)
{
    const int index = key.keyval + (key.shift ? upperHalf : 0);
    if (index < 0 || index >= selectionClickAreas.size())
        return;
    selectionClickAreas[index]->click();
}

void Controller::refuseUnselectableKey()
{
    thisKeyIsNotSelectable(this);
}

namespace {

void notice(Controller &c, const char *message, const QString &mode = QString())
{
    c.sounds().play(SoundSlot::Wrong);
    AlertSpec alert;
    alert.mode = mode;
    alert.message = localized(message);
    alert.buttons = QStringList{localized("OK")};
    alert.critical = true;
    Alerts::beginSheet(c.controls().window, alert, [&c](int, bool) { c.haveSeen(&c); });
}

}

void Controller::thisKeyIsNotSelectable(QObject *)
{
    notice(*this, "This key is not selectable", ProgramState::customiseModeAlerts());
}

void Controller::keyboardClicked(QObject *) { notice(*this, "This keyboard is suited for visual orientation"); }

void Controller::haveSeen(QObject *) { sounds().play(SoundSlot::Off); }

// ---- the toggles --------------------------------------------------------------------------

void Controller::switchOnOff(QObject *sender)
{
    auto *click = qobject_cast<KeyButton *>(sender);
    if (!click)
        return;
    bool isNumber = false;
    const int index = click->title().toInt(&isNumber);
    if (!isNumber || index < 0 || index >= selectionKeys.size())
        return;
    click->setEnabled(false);
    KeyButton *half = selectionKeys[index];
    if (!lit(half)) {
        sounds().play(SoundSlot::On);
        half->setEnabled(true);
    } else {
        sounds().play(SoundSlot::Off);
        half->setEnabled(false);
    }
    click->setEnabled(true);
    // The housekeeping tick writes the toggles back into the level.
    if (PopUp::selectedTag(levelMenu) != 0)
        levelBook().markEdited();
}

void Controller::selectAll(QObject *)
{
    for (QAction *item : {menuSelect, menuCopy, menuPaste, menuRestore})
        item->setEnabled(false);

    // Space is no key of a level's own (every line has it): neither of its
    // halves takes part.
    auto producible = [this](int k, int plane) {
        return k != spaceKey && keyboardLayout().map().letU[size_t(k + keyCount * plane)] != 0;
    };
    auto button = [this](int k, int plane) -> KeyButton * {
        const int index = k + upperHalf * plane;
        return index < selectionKeys.size() ? selectionKeys[index] : nullptr;
    };

    bool found = false;
    for (int plane = 0; plane < 2 && !found; ++plane)
        for (int k = 0; k < keyCount && !found; ++k)
            if (KeyButton *b = button(k, plane); b && producible(k, plane) && !lit(b))
                found = true;

    if (found) {
        for (int plane = 0; plane < 2; ++plane)
            for (int k = 0; k < keyCount; ++k)
                if (KeyButton *b = button(k, plane); b && producible(k, plane))
                    b->setEnabled(true);
        sounds().play(SoundSlot::On);
    } else {
        for (int plane = 0; plane < 2; ++plane)
            for (int k = 0; k < keyCount; ++k)
                if (KeyButton *b = button(k, plane))
                    b->setEnabled(false);
        sounds().play(SoundSlot::Off);
    }

    menuSelect->setEnabled(true);
    menuCopy->setEnabled(true);
    menuRestore->setEnabled(true);
    menuPaste->setEnabled(levelBook().hasCopiedLevel());
    if (PopUp::selectedTag(levelMenu) != 0)
        levelBook().markEdited();
}
