#pragma once
// The update check (the download page's release number against our own) and
// the web links: product and catalogue pages, the donation page and the
// support address.  Going to the download page or the donation page quits
// the program.

#include <QString>
#include <memory>

class Controller;
class QByteArray;
class QObject;

class UpdateCheckAndWebLinks {
public:
    // The alerts go on the controller's main window; the count-down to the
    // next check at start-up is a setting.
    explicit UpdateCheckAndWebLinks(Controller &controller);
    ~UpdateCheckAndWebLinks();

    // The page the update check reads: empty for the program's download
    // page (tests point it at a local server).
    void setCheckAddress(const QString &address);

    // Reads the download page, unless the agreement is on screen; the
    // count-down to the next check at start-up begins afresh either way.
    // The answer comes in an alert (a check from the start-up shows only an
    // update found).
    void checkForUpdates();
    // The end of the update alert: the first button opens the download page
    // and quits.
    void updateAnswered(int returnCode);

    // Tag 2: the catalogue page; tag 3: the product page; other tags nothing.
    void openProductPage(int tag);
    // The donation alert; its first button opens the donation page and quits.
    void offerDonation();
    void donationAnswered(int returnCode);
    // The support address goes to the clipboard, and an alert says so.
    void copySupportAddress();

private:
    void checkFinished(bool failed, const QByteArray &page);

    Controller &controller;
    QString checkAddress;
    // Holds the update check's connection (the network module's).
    std::unique_ptr<QObject> network;
};
