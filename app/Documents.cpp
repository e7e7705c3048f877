// The agreement panel, the help panel and the About window.
#include "app/Sounds.h"
#include "app/Toolbar.h"
#include "app/Documents.h"

#include "app/Controller.h"

#include <QButtonGroup>
#include <QDialog>
#include <QFile>
#include <QGuiApplication>
#include <QScreen>
#include <QScrollBar>
#include <QStandardPaths>
#include <QTextBrowser>

#include "views/AboutWindow.h"
#include "app/MainWindow.h"
#include "widgets/Alert.h"
#include "widgets/Controls.h"
#include "widgets/FileDialogs.h"
#include "text/Localization.h"
#include "text/Rtf.h"
#include "platform/SettingsStore.h"
#include "text/SoundSynth.h"
#include "widgets/TopLevelWindows.h"
#include "platform/UserFile.h"

// The documents are compiled into the static core library: their resource
// must be registered by name, or the linker drops it.
static void registerDocuments()
{
    static const bool registered = [] {
        Q_INIT_RESOURCE(documents);
        return true;
    }();
    Q_UNUSED(registered);
}

namespace {

void centre(QWidget *window)
{
    QScreen *screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    QRect frame = window->frameGeometry();
    frame.moveCenter(screen->availableGeometry().center());
    window->move(frame.topLeft());
}

}

Documents::Documents(Controller &controller) : controller(controller) {}

Documents::Help Documents::helpOfTag(int tag)
{
    switch (tag) {
    case 0: return Help::Agreement;
    case 1: return Help::Acknowledgements;
    case 14: return Help::HowTo;
    default: return Help::AsBefore;
    }
}

QString Documents::documentPath(const QString &name, bool dark)
{
    return QStringLiteral(":/documents/") + name + (dark ? QStringLiteral(" dark") : QString()) +
           QStringLiteral(".rtf");
}

bool Documents::load(QTextBrowser *view, const QString &name)
{
    registerDocuments();
    if (!view)
        return false;
    QFile file(documentPath(name, controller.lifecycle().darkAppearance()));
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const Rtf::Document rtf = Rtf::read(file.readAll());
    if (!rtf.ok())
        qWarning("Document \"%s\" is damaged: %s", qPrintable(name), qPrintable(rtf.error));
    Rtf::fill(*view->document(), rtf);
    // Filling moves the view's cursor along to the end: a document opens at its top.
    view->moveCursor(QTextCursor::Start);
    view->verticalScrollBar()->setValue(0);
    view->horizontalScrollBar()->setValue(0);
    return rtf.ok();
}

void Documents::showAgreement()
{
    Controller &c = controller;
    aboutAtStartUp = true;
    load(c.controls().scrollTextView, QStringLiteral("Klavolo_license"));
    c.sounds().play(SoundSlot::On);
    // A new version switches the update check at start-up on again.
    c.settings().checkAtStartup = true;
    if (c.controls().checkAtStartup)
        Matrix::selectCellWithTag(c.controls().checkAtStartup, 1);
    c.settingsStore()->setBool(QStringLiteral("SUCheckAtStartup"), true);
    c.syncSettings();
    TopLevelWindows::orderOut(c.controls().window);
    if (c.controls().licensePanel) {
        c.controls().licensePanel->setWindowFlag(Qt::WindowStaysOnTopHint, true);
        centre(c.controls().licensePanel);
        TopLevelWindows::makeKeyAndOrderFront(c.controls().licensePanel);
    }
}

void Documents::acceptAgreement()
{
    Controller &c = controller;
    c.sounds().play(SoundSlot::Off);
    // The acceptance is kept at once: a run that does not end in an orderly
    // quit after it keeps it all the same.
    c.lifecycle().acceptAgreement();
    c.settingsStore()->setString(QStringLiteral("VersionNumber"), c.lifecycle().versionNumber());
    c.syncSettings();
    TopLevelWindows::orderOut(c.controls().licensePanel);
    TopLevelWindows::orderFront(c.controls().window);
    if (c.controls().theAboutWindow) {
        TopLevelWindows::makeKeyAndOrderFront(c.controls().theAboutWindow);
        c.controls().theAboutWindow->repaint();
    }
    c.visualKeyboards().buildKeyboards();
}

void Documents::saveAgreement()
{
    Controller &c = controller;
    FilePanelSpec panel;
    panel.save = true;
    panel.title = localized("Klavolo - Save License");
    panel.message = localized("Save license as:");
    panel.folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    c.sounds().play(SoundSlot::On);
    const QString path = FileDialogs::run(c.controls().licensePanel, panel);
    if (path.isEmpty()) {
        c.sounds().play(SoundSlot::Off);
        return;
    }
    // The styled text as the panel shows it: headings stay bold.
    const QByteArray data = c.controls().scrollTextView ? Rtf::write(Rtf::fromTextDocument(*c.controls().scrollTextView->document()))
                                             : Rtf::write(QString());
    QString reason;
    if (UserFile::write(path, data, &reason)) {
        c.sounds().play(SoundSlot::End);
        return;
    }
    AlertSpec alert;
    alert.message = localized("Cannot save file '%@': %s")
                        .replace(QStringLiteral("%@"), QStringLiteral("%1"))
                        .replace(QStringLiteral("%s"), QStringLiteral("%2"))
                        .arg(path, reason);
    Alerts::beginSheet(c.controls().licensePanel, alert, [&c](int, bool) { c.sounds().play(SoundSlot::Wrong); });
}

void Documents::showHelp(Help document)
{
    Controller &c = controller;
    TopLevelWindows::orderOut(c.controls().theAboutWindow);
    switch (document) {
    case Help::Agreement: load(c.controls().showView, QStringLiteral("Klavolo_license")); break;
    case Help::Acknowledgements: load(c.controls().showView, QStringLiteral("Acknowledgements")); break;
    case Help::HowTo:
        // The toolbar item that asked for it does not stay selected.
        c.toolbar().select(QString());
        load(c.controls().showView, QStringLiteral("how to"));
        break;
    case Help::AsBefore: break;
    }
    if (c.controls().showRTFPanel) {
        centre(c.controls().showRTFPanel);
        TopLevelWindows::makeKeyAndOrderFront(c.controls().showRTFPanel);
    }
    c.sounds().play(SoundSlot::On);
}

void Documents::showAbout()
{
    Controller &c = controller;
    if (!c.controls().theAboutWindow || c.controls().theAboutWindow->isVisible())
        return;
    c.sounds().playNamed(SoundSynth::aboutSoundName());
    TopLevelWindows::makeKeyAndOrderFront(c.controls().theAboutWindow);
}

// The controls' handlers.

void Controller::licenseAccept(QObject *) { documents().acceptAgreement(); }

void Controller::licenseSave(QObject *) { documents().saveAgreement(); }

void Controller::showRTF(QObject *sender)
{
    documents().showHelp(Documents::helpOfTag(sender ? sender->property("tag").toInt() : -1));
}

void Controller::showAbout(QObject *) { documents().showAbout(); }
