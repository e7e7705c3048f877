// The update check (the download page's release number against our own) and
// the web links: product and catalogue pages, the donation page and the
// support address.

#include "app/Controller.h"
#include "app/Toolbar.h"

#include "views/AboutWindow.h"
#include "app/Application.h"
#include "app/MainWindow.h"
#include "program/UpdateCheck.h"
#include "widgets/Alert.h"
#include "text/Localization.h"
#include "platform/WebPages.h"

#include <QClipboard>
#include <QDialog>
#include <QGuiApplication>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>

void Controller::checkForUpdates(QObject *)
{
    settings.countDown = 10;
    if (licensePanel && licensePanel->isVisible())
        return;
    if (!updateNetwork)
        updateNetwork = new QNetworkAccessManager(this);
    QNetworkRequest request(updateCheckAddress.isEmpty() ? WebLinks::updateCheckPage() : QUrl(updateCheckAddress));
    request.setTransferTimeout(60000);
    QNetworkReply *reply = updateNetwork->get(request);
    connect(reply, &QNetworkReply::finished, this, [this, reply] {
        reply->deleteLater();
        updateCheckFinished(reply->error() != QNetworkReply::NoError, reply->readAll());
    });
}

void Controller::updateCheckFinished(bool failed, const QByteArray &page)
{
    const UpdateCheck::Outcome outcome = UpdateCheck::evaluate(failed, page, UpdateCheck::programRelease);
    AlertSpec alert;
    alert.message = QStringLiteral("%1").arg(localized("Checking for Updates:"));
    if (outcome == UpdateCheck::Outcome::Update) {
        sounds().play(SoundSlot::On);
        alert.informative = localized("An update found.");
        alert.buttons = {localized("Go to Download Page"), localized("Remind later")};
        Alerts::beginSheet(window, alert, [this](int code, bool) { updateAnswered(code); });
    } else if (!programState().updateCheckFromStartUp()) {
        sounds().play(SoundSlot::On);
        if (outcome == UpdateCheck::Outcome::NoUpdate) {
            alert.informative = localized("No updates found.");
        } else {
            alert.informative = localized("Internet access failed.");
            alert.critical = true;
        }
        alert.buttons = {localized("OK")};
        Alerts::beginSheet(window, alert, {});
    }
    programState().setUpdateCheckFromStartUp(false);
}

void Controller::updateAnswered(int returnCode)
{
    if (returnCode != Alerts::firstButton)
        return;
    sounds().play(SoundSlot::Off);
    WebPages::open(WebLinks::downloadPage());
    if (auto *app = Application::instance())
        app->terminate(this);
}

void Controller::goToProductPage(QObject *sender)
{
    const int tag = sender ? sender->property("tag").toInt() : 0;
    if (tag == 2)
        WebPages::open(WebLinks::cataloguePage());
    else if (tag == 3)
        WebPages::open(WebLinks::productPage());
}

void Controller::regIt(QObject *)
{
    toolbar().select({});
    if (theAboutWindow)
        theAboutWindow->hide();
    sounds().play(SoundSlot::On);
    AlertSpec alert;
    alert.message = QStringLiteral("%1\n\n%2\n%3").arg(localized("To be able to donate, you must be online now"),
                                                       localized("Donate web page will be opened in your default web browser"),
                                                       localized("Application will be terminated"));
    alert.buttons = {localized("Donate!"), localized("Cancel")};
    alert.critical = true;
    Alerts::beginSheet(window, alert, [this](int code, bool) { donationAnswered(code); });
}

void Controller::donationAnswered(int returnCode)
{
    if (returnCode != Alerts::firstButton)
        return;
    WebPages::open(WebLinks::donationPage());
    if (auto *app = Application::instance())
        app->terminate(this);
}

void Controller::sendMail(QObject *)
{
    if (QClipboard *clipboard = QGuiApplication::clipboard()) {
        clipboard->clear();
        clipboard->setText(WebLinks::supportAddress());
    }
    sounds().play(SoundSlot::End);
    AlertSpec alert;
    alert.message = QStringLiteral("%1\n\n%2").arg(localized("Email address being copied."),
                                                   localized("Paste it into your message!"));
    Alerts::beginSheet(window, alert, [this](int, bool) { haveSeen(this); });
}
