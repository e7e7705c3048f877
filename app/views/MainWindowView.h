#pragma once
// The main window: its controls, menus and fields as its interface definition
// makes them, and what the program asks of the window as a whole.

#include "app/views/BusyControls.h"
#include "ui_MainWindow.h"

class MainWindow;
class ProgramState;

class MainWindowView {
public:
    explicit MainWindowView(ProgramState &state);
    ~MainWindowView();
    MainWindowView(const MainWindowView &) = delete;
    MainWindowView &operator=(const MainWindowView &) = delete;

    MainWindow *window() const { return mainWindow; }
    const Ui::MainWindow &ui() const { return form; }

    // Busy, the progress indicator spins and the controls of `controls` rest,
    // the source-text button and its menu item with them; no longer busy, the
    // indicator goes and those controls act again (the source-text controls
    // follow the line that starts).
    void setBusy(bool busy, BusyControls controls = BusyControls::Working);

private:
    Ui::MainWindow form;
    MainWindow *mainWindow;
};
