#pragma once
// The small windows: the About window, the agreement (licence) panel, the help
// panel and the keyboard-type chooser, each with its controls as its
// interface definition makes them.  The panels are owned by the main window;
// the About window, a window of its own, by its view.

#include "ui_AboutWindow.h"
#include "ui_HelpPanel.h"
#include "ui_KeyboardTypeChooser.h"
#include "ui_LicensePanel.h"

class AboutWindow;
class QDialog;

class AboutView {
public:
    AboutView();
    ~AboutView();
    AboutView(const AboutView &) = delete;
    AboutView &operator=(const AboutView &) = delete;

    AboutWindow *window() const { return about; }
    const Ui::AboutWindow &ui() const { return form; }

private:
    Ui::AboutWindow form;
    AboutWindow *about;
};

class LicenseView {
public:
    explicit LicenseView(QWidget *mainWindow);
    LicenseView(const LicenseView &) = delete;
    LicenseView &operator=(const LicenseView &) = delete;

    QDialog *window() const { return panel; }
    const Ui::LicensePanel &ui() const { return form; }

private:
    Ui::LicensePanel form;
    QDialog *panel;
};

class HelpView {
public:
    explicit HelpView(QWidget *mainWindow);
    HelpView(const HelpView &) = delete;
    HelpView &operator=(const HelpView &) = delete;

    QDialog *window() const { return panel; }
    const Ui::HelpPanel &ui() const { return form; }

private:
    Ui::HelpPanel form;
    QDialog *panel;
};

class KeyboardTypeChooserView {
public:
    explicit KeyboardTypeChooserView(QWidget *mainWindow);
    KeyboardTypeChooserView(const KeyboardTypeChooserView &) = delete;
    KeyboardTypeChooserView &operator=(const KeyboardTypeChooserView &) = delete;

    QDialog *window() const { return panel; }
    const Ui::KeyboardTypeChooser &ui() const { return form; }

private:
    Ui::KeyboardTypeChooser form;
    QDialog *panel;
};
