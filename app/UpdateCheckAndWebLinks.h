#pragma once
// The update check (the download page's release number against our own) and
// the web links: product and catalogue pages, the donation page and the
// support address.  Going to the download page or the donation page quits
// the program.

#include <QString>
#include <memory>

struct Views;
struct Settings;
class SettingsChanges;
class Lessons;
class ProgramState;
class QByteArray;
class QObject;
class QWidget;
class Sounds;
class Toolbar;

class UpdateCheckAndWebLinks {
public:
    // The alerts go on the main window, the agreement and the About window
    // are among `views` (read as the interface fills them in); the count-down
    // to the next check at start-up is a setting; the end of the support
    // address's alert is the lessons'.
    UpdateCheckAndWebLinks(const Views &views, SettingsChanges &settingsChanges, ProgramState &programState, Sounds &sounds,
                           Toolbar &toolbar, Lessons &lessons);
    UpdateCheckAndWebLinks(const UpdateCheckAndWebLinks &) = delete;
    UpdateCheckAndWebLinks &operator=(const UpdateCheckAndWebLinks &) = delete;
    ~UpdateCheckAndWebLinks();

    // The page the update check reads: empty for the program's download
    // page (tests point it at a local server).
    void setCheckAddress(const QString &address);

    // Reads the download page, unless the agreement is on screen; the
    // count-down to the next check at start-up begins afresh either way.
    // The answer comes in an alert (a check from the start-up shows only an
    // update found).  The menu command is its control.
    void checkForUpdates();
    // The end of the update alert: the first button opens the download page
    // and quits.
    void updateAnswered(int returnCode);

    // The web pages of the help menu's items.
    enum class WebPage { Product, Catalogue };
    void goToWebPage(WebPage page);
    // The donation alert (the toolbar's item); its first button opens the
    // donation page and quits.
    void offerDonation();
    void donationAnswered(int returnCode);
    // The support address goes to the clipboard, and an alert says so (the
    // menu command).
    void copySupportAddress();

private:
    void checkFinished(bool failed, const QByteArray &page);
    // The main window the alerts go on; none before the interface is made.
    QWidget *mainWindow() const;

    const Views &views;
    const Settings &settings;
    SettingsChanges &settingsChanges;
    ProgramState &programState;
    Sounds &sounds;
    Toolbar &toolbar;
    Lessons &lessons;
    QString checkAddress;
    // Holds the update check's connection (the network module's).
    std::unique_ptr<QObject> network;
};
