// The agreement panel, the help panel and the About window.
#include "app/Sounds.h"
#include "app/Toolbar.h"
#include "app/Documents.h"

#include "app/InterfaceControls.h"
#include "app/views/PreferencesView.h"
#include "app/views/Views.h"
#include "app/Lifecycle.h"
#include "settings/Settings.h"

#include <QButtonGroup>
#include <QDialog>
#include <QFile>
#include <QGuiApplication>
#include <QScreen>
#include <QScrollBar>
#include <QStandardPaths>
#include <QTextBrowser>
#include <QVariant>

#include <utility>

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

Documents::Documents(const InterfaceControls &controls, const Views &views, Settings &settings, Lifecycle &lifecycle, Sounds &sounds,
                     Toolbar &toolbar, Steps steps)
    : controls(controls), views(views), settings(settings), lifecycle(lifecycle), sounds(sounds), toolbar(toolbar),
      steps(std::move(steps))
{
}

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
    QFile file(documentPath(name, lifecycle.darkAppearance()));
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
    aboutAtStartUp = true;
    load(controls.scrollTextView, QStringLiteral("Klavolo_license"));
    sounds.play(SoundSlot::On);
    // A new version switches the update check at start-up on again.
    settings.checkAtStartup = true;
    if (views.preferences)
        views.preferences->showOption(PreferencesView::Option::CheckAtStartup, true);
    steps.settingsStore().setBool(QStringLiteral("SUCheckAtStartup"), true);
    steps.syncSettings();
    TopLevelWindows::orderOut(controls.window);
    if (controls.licensePanel) {
        controls.licensePanel->setWindowFlag(Qt::WindowStaysOnTopHint, true);
        centre(controls.licensePanel);
        TopLevelWindows::makeKeyAndOrderFront(controls.licensePanel);
    }
}

void Documents::acceptAgreement(QObject *)
{
    sounds.play(SoundSlot::Off);
    // The acceptance is kept at once: a run that does not end in an orderly
    // quit after it keeps it all the same.
    lifecycle.acceptAgreement();
    steps.settingsStore().setString(QStringLiteral("VersionNumber"), lifecycle.versionNumber());
    steps.syncSettings();
    TopLevelWindows::orderOut(controls.licensePanel);
    TopLevelWindows::orderFront(controls.window);
    if (controls.theAboutWindow) {
        TopLevelWindows::makeKeyAndOrderFront(controls.theAboutWindow);
        controls.theAboutWindow->repaint();
    }
    steps.buildKeyboards();
}

void Documents::saveAgreement(QObject *)
{
    FilePanelSpec panel;
    panel.save = true;
    panel.title = localized("Klavolo - Save License");
    panel.message = localized("Save license as:");
    panel.folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    sounds.play(SoundSlot::On);
    const QString path = FileDialogs::run(controls.licensePanel, panel);
    if (path.isEmpty()) {
        sounds.play(SoundSlot::Off);
        return;
    }
    // The styled text as the panel shows it: headings stay bold.
    const QByteArray data = controls.scrollTextView ? Rtf::write(Rtf::fromTextDocument(*controls.scrollTextView->document()))
                                             : Rtf::write(QString());
    QString reason;
    if (UserFile::write(path, data, &reason)) {
        sounds.play(SoundSlot::End);
        return;
    }
    AlertSpec alert;
    alert.message = localized("Cannot save file '%@': %s")
                        .replace(QStringLiteral("%@"), QStringLiteral("%1"))
                        .replace(QStringLiteral("%s"), QStringLiteral("%2"))
                        .arg(path, reason);
    Alerts::beginSheet(controls.licensePanel, alert, [this](int, bool) { sounds.play(SoundSlot::Wrong); });
}

void Documents::showHelp(Help document)
{
    TopLevelWindows::orderOut(controls.theAboutWindow);
    switch (document) {
    case Help::Agreement: load(controls.showView, QStringLiteral("Klavolo_license")); break;
    case Help::Acknowledgements: load(controls.showView, QStringLiteral("Acknowledgements")); break;
    case Help::HowTo:
        // The toolbar item that asked for it does not stay selected.
        toolbar.select(QString());
        load(controls.showView, QStringLiteral("how to"));
        break;
    case Help::AsBefore: break;
    }
    if (controls.showRTFPanel) {
        centre(controls.showRTFPanel);
        TopLevelWindows::makeKeyAndOrderFront(controls.showRTFPanel);
    }
    sounds.play(SoundSlot::On);
}

void Documents::showRTF(QObject *sender) { showHelp(helpOfTag(sender ? sender->property("tag").toInt() : -1)); }

void Documents::showAbout(QObject *)
{
    if (!controls.theAboutWindow || controls.theAboutWindow->isVisible())
        return;
    sounds.playNamed(SoundSynth::aboutSoundName());
    TopLevelWindows::makeKeyAndOrderFront(controls.theAboutWindow);
}
