// The agreement panel, the help panel and the About window.
#include "app/Sounds.h"
#include "app/Toolbar.h"
#include "app/Documents.h"

#include "app/views/MainWindowView.h"
#include "app/Lifecycle.h"
#include "app/views/AboutView.h"
#include "app/views/HelpView.h"
#include "app/views/LicenseView.h"
#include "app/views/PanelSupport.h"
#include "app/views/Views.h"
#include "settings/Settings.h"
#include "app/settings/SettingsKeeper.h"

#include <QButtonGroup>
#include <QDialog>
#include <QFile>
#include <QGuiApplication>
#include <QScreen>
#include <QTextBrowser>
#include <QVariant>

#include <utility>

#include "views/AboutWindow.h"
#include "app/MainWindow.h"
#include "widgets/Alert.h"
#include "widgets/FileDialogs.h"
#include "text/Localization.h"
#include "text/Rtf.h"
#include "platform/Paths.h"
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

// The window of a panel's view; none before the interface is made.
template <class View> QWidget *windowOf(const View *view) { return view ? view->window() : nullptr; }

}

Documents::Documents(const Views &views, SettingsKeeper &settingsKeeper, Lifecycle &lifecycle, Sounds &sounds, Toolbar &toolbar,
                     QObject *parent)
    : QObject(parent), views(views), settings(settingsKeeper.settings()), settingsKeeper(settingsKeeper), lifecycle(lifecycle),
      sounds(sounds), toolbar(toolbar)
{
}

QString Documents::documentPath(const QString &name, bool dark)
{
    return QStringLiteral(":/documents/") + name + (dark ? QStringLiteral(" dark") : QString()) +
           QStringLiteral(".rtf");
}

std::optional<Rtf::Document> Documents::document(const QString &name) const
{
    registerDocuments();
    QFile file(documentPath(name, lifecycle.darkAppearance()));
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    Rtf::Document rtf = Rtf::read(file.readAll());
    if (!rtf.ok())
        qWarning("Document \"%s\" is damaged: %s", qPrintable(name), qPrintable(rtf.error));
    return rtf;
}

bool Documents::load(QTextBrowser *view, const QString &name)
{
    if (!view)
        return false;
    const std::optional<Rtf::Document> rtf = document(name);
    if (!rtf)
        return false;
    showTextFromTop(*view, *rtf);
    return rtf->ok();
}

void Documents::showInHelp(const QString &name)
{
    if (!views.help)
        return;
    if (const std::optional<Rtf::Document> rtf = document(name))
        views.help->showText(*rtf);
}

void Documents::showAgreement()
{
    aboutAtStartUp = true;
    if (views.license)
        if (const std::optional<Rtf::Document> rtf = document(QStringLiteral("Klavolo_license")))
            views.license->showText(*rtf);
    sounds.play(SoundSlot::On);
    // A new version switches the update check at start-up on again (the
    // setting is written to the store at once).
    settingsKeeper.settingsChanges().set(Setting::checkAtStartup, true);
    TopLevelWindows::orderOut(windowOf(views.main));
    if (QWidget *panel = windowOf(views.license)) {
        panel->setWindowFlag(Qt::WindowStaysOnTopHint, true);
        centre(panel);
        TopLevelWindows::makeKeyAndOrderFront(panel);
    }
}

void Documents::acceptAgreement()
{
    sounds.play(SoundSlot::Off);
    // The acceptance is kept at once: a run that does not end in an orderly
    // quit after it keeps it all the same.
    lifecycle.acceptAgreement();
    settingsKeeper.settingsStore()->setString(QStringLiteral("VersionNumber"), lifecycle.versionNumber());
    settingsKeeper.syncSettings();
    TopLevelWindows::orderOut(windowOf(views.license));
    TopLevelWindows::orderFront(windowOf(views.main));
    if (QWidget *about = windowOf(views.about)) {
        TopLevelWindows::makeKeyAndOrderFront(about);
        about->repaint();
    }
    emit keyboardsBuildRequested();
}

void Documents::saveAgreement()
{
    FileQuestion panel;
    panel.save = true;
    panel.title = localized("Klavolo - Save License");
    panel.message = localized("Save license as:");
    // An RTF file in the documents folder (the home folder where there is
    // none): a folder that does not exist would be taken for the file's name.
    panel.folder = Paths::documentsFolder();
    panel.fileName = localized("Klavolo License Agreement") + QStringLiteral(".rtf");
    sounds.play(SoundSlot::On);
    const QString path = FileDialogs::run(windowOf(views.license), panel);
    if (path.isEmpty()) {
        sounds.play(SoundSlot::Off);
        return;
    }
    // The styled text as the panel shows it: headings stay bold.
    const QByteArray data = views.license ? Rtf::write(views.license->text()) : Rtf::write(QString());
    QString reason;
    if (UserFile::write(path, data, &reason)) {
        sounds.play(SoundSlot::End);
        return;
    }
    AlertContent alert;
    alert.message = localized("Cannot save file '%@': %s")
                        .replace(QStringLiteral("%@"), QStringLiteral("%1"))
                        .replace(QStringLiteral("%s"), QStringLiteral("%2"))
                        .arg(path, reason);
    Alerts::beginSheet(windowOf(views.license), alert, [this](int, bool) { sounds.play(SoundSlot::Wrong); });
}

void Documents::showHelp(Help document)
{
    TopLevelWindows::orderOut(windowOf(views.about));
    switch (document) {
    case Help::Agreement: showInHelp(QStringLiteral("Klavolo_license")); break;
    case Help::Acknowledgements: showInHelp(QStringLiteral("Acknowledgements")); break;
    case Help::HowTo:
        // The toolbar item that asked for it does not stay selected.
        toolbar.select(QString());
        showInHelp(QStringLiteral("how to"));
        break;
    case Help::AsBefore: break;
    }
    if (QWidget *panel = windowOf(views.help)) {
        centre(panel);
        TopLevelWindows::makeKeyAndOrderFront(panel);
    }
    sounds.play(SoundSlot::On);
}

void Documents::showAbout()
{
    QWidget *about = windowOf(views.about);
    if (!about || about->isVisible())
        return;
    sounds.playNamed(SoundSynth::aboutSoundName());
    TopLevelWindows::makeKeyAndOrderFront(about);
}
