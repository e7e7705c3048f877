// The update check and the web links.

#include "app/Sounds.h"
#include "app/Toolbar.h"
#include "app/UpdateCheckAndWebLinks.h"

#include "app/InterfaceControls.h"
#include "app/ProgramState.h"
#include "app/lessons/Lessons.h"
#include "app/views/PanelViews.h"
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

UpdateCheckAndWebLinks::UpdateCheckAndWebLinks(const InterfaceControls &controls, const Views &views,
                                               SettingsChanges &settingsChanges, ProgramState &programState,
                                               Sounds &sounds, Toolbar &toolbar, Lessons &lessons)
    : controls(controls), views(views), settings(settingsChanges.settings()), settingsChanges(settingsChanges),
      programState(programState), sounds(sounds), toolbar(toolbar), lessons(lessons)
{
}

UpdateCheckAndWebLinks::~UpdateCheckAndWebLinks() = default;

void UpdateCheckAndWebLinks::setCheckAddress(const QString &address) { checkAddress = address; }

void UpdateCheckAndWebLinks::checkForUpdates(QObject *)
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
    AlertSpec alert;
    alert.message = QStringLiteral("%1").arg(localized("Checking for Updates:"));
    if (outcome == UpdateCheck::Outcome::Update) {
        sounds.play(SoundSlot::On);
        alert.informative = localized("An update found.");
        alert.buttons = {localized("Go to Download Page"), localized("Remind later")};
        Alerts::beginSheet(controls.window, alert, [this](int code, bool) { updateAnswered(code); });
    } else if (!state.updateCheckFromStartUp()) {
        sounds.play(SoundSlot::On);
        if (outcome == UpdateCheck::Outcome::NoUpdate) {
            alert.informative = localized("No updates found.");
        } else {
            alert.informative = localized("Internet access failed.");
            alert.critical = true;
        }
        alert.buttons = {localized("OK")};
        Alerts::beginSheet(controls.window, alert, {});
    }
    state.setUpdateCheckFromStartUp(false);
}

void UpdateCheckAndWebLinks::updateAnswered(int returnCode)
{
    if (returnCode != Alerts::firstButton)
        return;
    sounds.play(SoundSlot::Off);
    WebPages::open(WebLinks::downloadPage());
    if (auto *app = Application::instance())
        app->terminate(nullptr);
}

void UpdateCheckAndWebLinks::goToProductPage(QObject *sender) { openProductPage(sender ? sender->property("tag").toInt() : 0); }

void UpdateCheckAndWebLinks::openProductPage(int tag)
{
    if (tag == 2)
        WebPages::open(WebLinks::cataloguePage());
    else if (tag == 3)
        WebPages::open(WebLinks::productPage());
}

void UpdateCheckAndWebLinks::offerDonation(QObject *)
{
    toolbar.select({});
    if (views.about)
        views.about->window()->hide();
    sounds.play(SoundSlot::On);
    AlertSpec alert;
    alert.message = QStringLiteral("%1\n\n%2\n%3").arg(localized("To be able to donate, you must be online now"),
                                                       localized("Donate web page will be opened in your default web browser"),
                                                       localized("Application will be terminated"));
    alert.buttons = {localized("Donate!"), localized("Cancel")};
    alert.critical = true;
    Alerts::beginSheet(controls.window, alert, [this](int code, bool) { donationAnswered(code); });
}

void UpdateCheckAndWebLinks::donationAnswered(int returnCode)
{
    if (returnCode != Alerts::firstButton)
        return;
    WebPages::open(WebLinks::donationPage());
    if (auto *app = Application::instance())
        app->terminate(nullptr);
}

void UpdateCheckAndWebLinks::copySupportAddress(QObject *)
{
    if (QClipboard *clipboard = QGuiApplication::clipboard()) {
        clipboard->clear();
        clipboard->setText(WebLinks::supportAddress());
    }
    sounds.play(SoundSlot::End);
    AlertSpec alert;
    alert.message = QStringLiteral("%1\n\n%2").arg(localized("Email address being copied."),
                                                   localized("Paste it into your message!"));
    Alerts::beginSheet(controls.window, alert, [this](int, bool) { lessons.haveSeen(); });
}
