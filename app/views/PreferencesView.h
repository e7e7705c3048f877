#pragma once
// The preferences panel: its tabs and controls as its interface definition
// makes them.

#include "ui_PreferencesPanel.h"

class QDialog;

class PreferencesView {
public:
    explicit PreferencesView(QWidget *mainWindow);
    PreferencesView(const PreferencesView &) = delete;
    PreferencesView &operator=(const PreferencesView &) = delete;

    QDialog *window() const { return panel; }
    const Ui::PreferencesPanel &ui() const { return form; }

private:
    Ui::PreferencesPanel form;
    QDialog *panel;   // owned by the main window
};
