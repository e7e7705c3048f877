#include "app/views/MainWindowView.h"

#include "app/MainWindow.h"

MainWindowView::MainWindowView(ProgramState &state) : mainWindow(new MainWindow(state))
{
    form.setupUi(mainWindow);
}

// The main window owns the panels made with it as their parent.
MainWindowView::~MainWindowView() { delete mainWindow; }

void MainWindowView::setBusy(bool busy, BusyControls controls)
{
    form.theProgressIndicator->setVisible(busy);
    QList<QWidget *> covered{form.levelMenu,    form.drawerButton,   form.editButton,      form.priorityMenu,
                             form.theSwitch,    form.metronomeInput, form.metronomeStepper};
    if (controls == BusyControls::WorkingAndApplyButton)
        covered.append(form.theRoundButton);
    else if (controls == BusyControls::WorkingButDrawerButton)
        covered.removeOne(form.drawerButton);
    for (QWidget *control : covered)
        control->setEnabled(!busy);
    if (busy) {
        form.showSourceButton->setEnabled(false);
        form.menuSource->setEnabled(false);
    }
}
