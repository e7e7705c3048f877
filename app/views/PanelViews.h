#pragma once
// The small windows: the About window, the agreement (licence) panel, the help
// panel and the keyboard-type chooser.  Each keeps its controls to itself and
// offers what the program asks of it; the interface reads the controls only
// to wire them to their handlers.  The panels are owned by the main window;
// the About window, a window of its own, by its view.

#include "ui_AboutWindow.h"
#include "ui_HelpPanel.h"
#include "ui_KeyboardTypeChooser.h"
#include "ui_LicensePanel.h"

#include <cstdint>

class AboutWindow;
class Interface;
class QDialog;
class QTextBrowser;
namespace Rtf {
struct Document;
}

// Shows `text` in `view` from its top (filling a view leaves its cursor at the end).
void showTextFromTop(QTextBrowser &view, const Rtf::Document &text);

class AboutView {
public:
    AboutView();
    ~AboutView();
    AboutView(const AboutView &) = delete;
    AboutView &operator=(const AboutView &) = delete;

    AboutWindow *window() const { return about; }
    // The program's version under its name.
    void showVersion(const QString &version);

private:
    friend class Interface;
    const Ui::AboutWindow &ui() const { return form; }

    Ui::AboutWindow form;
    AboutWindow *about;
};

class LicenseView {
public:
    explicit LicenseView(QWidget *mainWindow);
    LicenseView(const LicenseView &) = delete;
    LicenseView &operator=(const LicenseView &) = delete;

    QDialog *window() const { return panel; }
    // The agreement's text, shown from its top.
    void showText(const Rtf::Document &text);
    // The text as the panel shows it, with its styles.
    Rtf::Document text() const;
    // The text's scroll bars as the appearance draws them.
    void showScrollThumbs();

private:
    friend class Interface;
    const Ui::LicensePanel &ui() const { return form; }

    Ui::LicensePanel form;
    QDialog *panel;
};

class HelpView {
public:
    explicit HelpView(QWidget *mainWindow);
    HelpView(const HelpView &) = delete;
    HelpView &operator=(const HelpView &) = delete;

    QDialog *window() const { return panel; }
    // A document, shown from its top.
    void showText(const Rtf::Document &text);
    // The document's scroll bars as the appearance draws them.
    void showScrollThumbs();

private:
    friend class Interface;
    const Ui::HelpPanel &ui() const { return form; }

    Ui::HelpPanel form;
    QDialog *panel;
};

class KeyboardTypeChooserView {
public:
    explicit KeyboardTypeChooserView(QWidget *mainWindow);
    KeyboardTypeChooserView(const KeyboardTypeChooserView &) = delete;
    KeyboardTypeChooserView &operator=(const KeyboardTypeChooserView &) = delete;

    QDialog *window() const { return panel; }
    // The chooser centred on the screen, in front of every window and active,
    // the button of `defaultType` (a KeyboardType) the default: Return presses it.
    void showInFront(uint32_t defaultType);

private:
    friend class Interface;
    const Ui::KeyboardTypeChooser &ui() const { return form; }

    Ui::KeyboardTypeChooser form;
    QDialog *panel;
};
