// The update check and the web links.

#include "app/Sounds.h"
#include "app/Toolbar.h"
#include "app/UpdateCheckAndWebLinks.h"

#include "app/ProgramState.h"
#include "app/lessons/Lessons.h"
#include "app/views/MainWindowView.h"
#include "app/views/AboutView.h"
#include "app/views/LicenseView.h"
#include "app/views/Views.h"
#include "settings/Settings.h"
#include "app/settings/SettingsChanges.h"
#include "views/AboutWindow.h"
#include "app/Application.h"
#include "app/MainWindow.h"
#include "program/UpdateCheck.h"
#include "widgets/Alert.h"
#include "text/Localization.h"
#include "platform/PageFetch.h"
#include "platform/WebPages.h"

#include <QClipboard>
#include <QDialog>
#include <QGuiApplication>
#include <QVariant>

UpdateCheckAndWebLinks::UpdateCheckAndWebLinks(const Views &views, SettingsChanges &settingsChanges, ProgramState &programState,
                                               Sounds &sounds, Toolbar &toolbar, Lessons &lessons)
    : views(views), settings(settingsChanges.settings()), settingsChanges(settingsChanges), programState(programState), sounds(sounds), toolbar(toolbar),
      lessons(lessons)
{
}

UpdateCheckAndWebLinks::~UpdateCheckAndWebLinks() = default;

QWidget *UpdateCheckAndWebLinks::mainWindow() const
{
    return views.main ? views.main->window() : nullptr;
}

void UpdateCheckAndWebLinks::setCheckAddress(const QString &address) { checkAddress = address; }

void UpdateCheckAndWebLinks::checkForUpdates()
{
    settingsChanges.set(Setting::countDown, 10);
    if (views.license && views.license->window()->isVisible())
        return;
    if (!network)
        network = std::make_unique<QObject>();
    // The network module is loaded with the first check; one that cannot be
    // loaded fails the check as a network that cannot be reached does.
    PageFetch::get(checkAddress.isEmpty() ? WebLinks::updateCheckPage() : QUrl(checkAddress), 60000, network.get(),
                   [this](bool failed, const QByteArray &page) { checkFinished(failed, page); });
}

void UpdateCheckAndWebLinks::checkFinished(bool failed, const QByteArray &page)
{
    const UpdateCheck::Outcome outcome = UpdateCheck::evaluate(failed, page, UpdateCheck::programRelease);
    ProgramState &state = programState;
    AlertContent alert;
    alert.message = QStringLiteral("%1").arg(localized("Checking for Updates:"));
    if (outcome == UpdateCheck::Outcome::Update) {
        sounds.play(SoundSlot::On);
        alert.informative = localized("An update found.");
        alert.buttons = {localized("Go to Download Page"), localized("Remind later")};
        Alerts::beginSheet(mainWindow(), alert, [this](int code, bool) { updateAnswered(code); });
    } else if (!state.updateCheckFromStartUp()) {
        sounds.play(SoundSlot::On);
        if (outcome == UpdateCheck::Outcome::NoUpdate) {
            alert.informative = localized("No updates found.");
        } else {
            alert.informative = localized("Internet access failed.");
            alert.critical = true;
        }
        alert.buttons = {localized("OK")};
        Alerts::beginSheet(mainWindow(), alert, {});
    }
    state.updateCheckTold();
}

void UpdateCheckAndWebLinks::updateAnswered(int returnCode)
{
    if (returnCode != Alerts::firstButton)
        return;
    sounds.play(SoundSlot::Off);
    WebPages::open(WebLinks::downloadPage());
    if (auto *app = Application::instance())
        app->terminate();
}

void UpdateCheckAndWebLinks::goToWebPage(WebPage page)
{
    switch (page) {
    case WebPage::Product: WebPages::open(WebLinks::productPage()); break;
    case WebPage::Catalogue: WebPages::open(WebLinks::cataloguePage()); break;
    }
}

void UpdateCheckAndWebLinks::offerDonation()
{
    toolbar.select({});
    if (views.about)
        views.about->window()->hide();
    sounds.play(SoundSlot::On);
    AlertContent alert;
    alert.message = QStringLiteral("%1\n\n%2\n%3").arg(localized("To be able to donate, you must be online now"),
                                                       localized("Donate web page will be opened in your default web browser"),
                                                       localized("Application will be terminated"));
    alert.buttons = {localized("Donate!"), localized("Cancel")};
    alert.critical = true;
    Alerts::beginSheet(mainWindow(), alert, [this](int code, bool) { donationAnswered(code); });
}

void UpdateCheckAndWebLinks::donationAnswered(int returnCode)
{
    if (returnCode != Alerts::firstButton)
        return;
    WebPages::open(WebLinks::donationPage());
    if (auto *app = Application::instance())
        app->terminate();
}

void UpdateCheckAndWebLinks::copySupportAddress()
{
    if (QClipboard *clipboard = QGuiApplication::clipboard()) {
        clipboard->clear();
        clipboard->setText(WebLinks::supportAddress());
    }
    sounds.play(SoundSlot::End);
    AlertContent alert;
    alert.message = QStringLiteral("%1\n\n%2").arg(localized("Email address being copied."),
                                                   localized("Paste it into your message!"));
    Alerts::beginSheet(mainWindow(), alert, [this](int, bool) { lessons.haveSeen(); });
}
