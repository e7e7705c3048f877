// The toolbar's "Add Language/Layout": the desktop's keyboard-layout settings
// open while the interface is marked busy.  A desktop without a settings
// program we know gets the program's guide to adding a layout instead.

#include "app/Controller.h"
#include "app/Toolbar.h"
#include "app/Documents.h"

#include "app/SourceTextView.h"
#include "widgets/Controls.h"

#include <QAction>
#include <QComboBox>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>

void Controller::toAddLayout(QObject *)
{
    // The controls are given back as they were: one that waited for something
    // (the level pop-up in customise mode, say) keeps waiting.
    const QList<QWidget *> working{levelMenu, drawerButton, editButton, priorityMenu,
                                   theSwitch, metronomeInput, metronomeStepper};
    QList<bool> wasEnabled;
    for (QWidget *control : working)
        wasEnabled.append(control->isEnabled());
    setBusy(true);

    const bool opened = keyboardLayout().openSettings();

    setBusy(false);
    for (int k = 0; k < working.size(); ++k)
        working[k]->setEnabled(wasEnabled[k]);
    if (!showSourceButton->isHidden()) {
        showSourceButton->setEnabled(true);
        menuSource->setEnabled(true);
        if (!findTextView->isHidden())
            menuSource->setChecked(true);
    }
    toolbar().validateVisibleItems();
    toolbar().select({});

    // No settings program: a click that did nothing would look like success.
    if (!opened) {
        documents().showHelp(Documents::Help::HowTo);
    }
}
