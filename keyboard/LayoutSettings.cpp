// The toolbar's "Add Language/Layout": the desktop's keyboard-layout settings
// open while the interface is marked busy.

#include "app/Controller.h"

#include "app/Globals.h"
#include "app/MyTextView.h"
#include "platform/Controls.h"
#include "platform/KeyboardSettings.h"

#include <QAction>
#include <QComboBox>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>

void Controller::toAddLayout(QObject *)
{
    globals::waiT = true;
    theProgressIndicator->show();
    const QList<QWidget *> working{levelMenu, drawerButton, editButton, priorityMenu,
                                   theSwitch, metronomeInput, metronomeStepper};
    for (QWidget *control : working)
        control->setEnabled(false);
    showSourceButton->setEnabled(false);
    menuSource->setEnabled(false);

    err = openKeyboardSettings ? openKeyboardSettings() : KeyboardSettings::open();

    globals::waiT = false;
    theProgressIndicator->hide();
    for (QWidget *control : working)
        control->setEnabled(true);
    if (!showSourceButton->isHidden()) {
        showSourceButton->setEnabled(true);
        menuSource->setEnabled(true);
        if (!findTextView->isHidden())
            menuSource->setChecked(true);
    }
    validateVisibleItems();
    setToolbarSelectedItemIdentifier({});
}
