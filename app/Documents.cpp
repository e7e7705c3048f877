// The agreement panel, the help panel and the About window.
#include "app/Controller.h"
#include "app/Toolbar.h"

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

QString Controller::documentPath(const QString &name, bool dark)
{
    return QStringLiteral(":/documents/") + name + (dark ? QStringLiteral(" dark") : QString()) +
           QStringLiteral(".rtf");
}

bool Controller::loadDocument(QTextBrowser *view, const QString &name)
{
    registerDocuments();
    if (!view)
        return false;
    QFile file(documentPath(name, lifecycle().darkAppearance()));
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

void Controller::license(QObject *)
{
    lifecycle().showAboutWindowAtStartUp();
    loadDocument(scrollTextView, QStringLiteral("Klavolo_license"));
    sounds().play(SoundSlot::On);
    // A new version switches the update check at start-up on again.
    settings.checkAtStartup = true;
    if (checkAtStartup)
        Matrix::selectCellWithTag(checkAtStartup, 1);
    settingsStore->setBool(QStringLiteral("SUCheckAtStartup"), true);
    syncSettings();
    TopLevelWindows::orderOut(window);
    if (licensePanel) {
        licensePanel->setWindowFlag(Qt::WindowStaysOnTopHint, true);
        centre(licensePanel);
        TopLevelWindows::makeKeyAndOrderFront(licensePanel);
    }
    // Start-up waits here for licenseAccept:.
}

void Controller::licenseAccept(QObject *)
{
    sounds().play(SoundSlot::Off);
    TopLevelWindows::orderOut(licensePanel);
    TopLevelWindows::orderFront(window);
    if (theAboutWindow) {
        TopLevelWindows::makeKeyAndOrderFront(theAboutWindow);
        theAboutWindow->repaint();
    }
    buildKeyboards(this);
}

void Controller::licenseSave(QObject *)
{
    FilePanelSpec panel;
    panel.save = true;
    panel.title = localized("Klavolo - Save License");
    panel.message = localized("Save license as:");
    panel.folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    sounds().play(SoundSlot::On);
    const QString path = FileDialogs::run(licensePanel, panel);
    if (path.isEmpty()) {
        sounds().play(SoundSlot::Off);
        return;
    }
    // The styled text as the panel shows it: headings stay bold.
    const QByteArray data = scrollTextView ? Rtf::write(Rtf::fromTextDocument(*scrollTextView->document()))
                                           : Rtf::write(QString());
    QString reason;
    if (UserFile::write(path, data, &reason)) {
        sounds().play(SoundSlot::End);
        return;
    }
    AlertSpec alert;
    alert.message = localized("Cannot save file '%@': %s")
                        .replace(QStringLiteral("%@"), QStringLiteral("%1"))
                        .replace(QStringLiteral("%s"), QStringLiteral("%2"))
                        .arg(path, reason);
    Alerts::beginSheet(licensePanel, alert, [this](int, bool) { sounds().play(SoundSlot::Wrong); });
}

void Controller::showRTF(QObject *sender)
{
    TopLevelWindows::orderOut(theAboutWindow);
    const int tag = sender ? sender->property("tag").toInt() : -1;
    switch (tag) {
    case 0: loadDocument(showView, QStringLiteral("Klavolo_license")); break;
    case 1: loadDocument(showView, QStringLiteral("Acknowledgements")); break;
    case 14:
        // The toolbar item that asked for it does not stay selected.
        toolbar().select(QString());
        loadDocument(showView, QStringLiteral("how to"));
        break;
    default: break;   // the panel shows what it showed before
    }
    if (showRTFPanel) {
        centre(showRTFPanel);
        TopLevelWindows::makeKeyAndOrderFront(showRTFPanel);
    }
    sounds().play(SoundSlot::On);
}

void Controller::showAbout(QObject *)
{
    if (!theAboutWindow || theAboutWindow->isVisible())
        return;
    sounds().playNamed(SoundSynth::aboutSoundName());
    TopLevelWindows::makeKeyAndOrderFront(theAboutWindow);
}
