// The update check and the web links.

#include "app/Sounds.h"
#include "app/Toolbar.h"
#include "app/UpdateCheckAndWebLinks.h"

#include "app/Controller.h"
#include "app/lessons/Lessons.h"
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

UpdateCheckAndWebLinks::UpdateCheckAndWebLinks(Controller &controller) : controller(controller) {}

UpdateCheckAndWebLinks::~UpdateCheckAndWebLinks() = default;

void UpdateCheckAndWebLinks::setCheckAddress(const QString &address) { checkAddress = address; }

void UpdateCheckAndWebLinks::checkForUpdates()
{
    controller.settings().countDown = 10;
    if (controller.controls().licensePanel && controller.controls().licensePanel->isVisible())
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
    ProgramState &state = controller.programState();
    AlertSpec alert;
    alert.message = QStringLiteral("%1").arg(localized("Checking for Updates:"));
    if (outcome == UpdateCheck::Outcome::Update) {
        controller.sounds().play(SoundSlot::On);
        alert.informative = localized("An update found.");
        alert.buttons = {localized("Go to Download Page"), localized("Remind later")};
        Alerts::beginSheet(controller.controls().window, alert, [this](int code, bool) { updateAnswered(code); });
    } else if (!state.updateCheckFromStartUp()) {
        controller.sounds().play(SoundSlot::On);
        if (outcome == UpdateCheck::Outcome::NoUpdate) {
            alert.informative = localized("No updates found.");
        } else {
            alert.informative = localized("Internet access failed.");
            alert.critical = true;
        }
        alert.buttons = {localized("OK")};
        Alerts::beginSheet(controller.controls().window, alert, {});
    }
    state.setUpdateCheckFromStartUp(false);
}

void UpdateCheckAndWebLinks::updateAnswered(int returnCode)
{
    if (returnCode != Alerts::firstButton)
        return;
    controller.sounds().play(SoundSlot::Off);
    WebPages::open(WebLinks::downloadPage());
    if (auto *app = Application::instance())
        app->terminate(&controller);
}

void UpdateCheckAndWebLinks::openProductPage(int tag)
{
    if (tag == 2)
        WebPages::open(WebLinks::cataloguePage());
    else if (tag == 3)
        WebPages::open(WebLinks::productPage());
}

void UpdateCheckAndWebLinks::offerDonation()
{
    controller.toolbar().select({});
    if (controller.controls().theAboutWindow)
        controller.controls().theAboutWindow->hide();
    controller.sounds().play(SoundSlot::On);
    AlertSpec alert;
    alert.message = QStringLiteral("%1\n\n%2\n%3").arg(localized("To be able to donate, you must be online now"),
                                                       localized("Donate web page will be opened in your default web browser"),
                                                       localized("Application will be terminated"));
    alert.buttons = {localized("Donate!"), localized("Cancel")};
    alert.critical = true;
    Alerts::beginSheet(controller.controls().window, alert, [this](int code, bool) { donationAnswered(code); });
}

void UpdateCheckAndWebLinks::donationAnswered(int returnCode)
{
    if (returnCode != Alerts::firstButton)
        return;
    WebPages::open(WebLinks::donationPage());
    if (auto *app = Application::instance())
        app->terminate(&controller);
}

void UpdateCheckAndWebLinks::copySupportAddress()
{
    if (QClipboard *clipboard = QGuiApplication::clipboard()) {
        clipboard->clear();
        clipboard->setText(WebLinks::supportAddress());
    }
    controller.sounds().play(SoundSlot::End);
    AlertSpec alert;
    alert.message = QStringLiteral("%1\n\n%2").arg(localized("Email address being copied."),
                                                   localized("Paste it into your message!"));
    Lessons &lessons = controller.lessons();
    Alerts::beginSheet(controller.controls().window, alert, [&lessons](int, bool) { lessons.haveSeen(); });
}

// The controls' handlers.

void Controller::checkForUpdates(QObject *) { updateCheckAndWebLinks().checkForUpdates(); }

void Controller::goToProductPage(QObject *sender)
{
    updateCheckAndWebLinks().openProductPage(sender ? sender->property("tag").toInt() : 0);
}

void Controller::regIt(QObject *) { updateCheckAndWebLinks().offerDonation(); }

void Controller::sendMail(QObject *) { updateCheckAndWebLinks().copySupportAddress(); }
