#pragma once
// The documents that come with the program: the agreement panel (shown at
// the first start of a new version, which waits for its acceptance), the help
// panel and the About window.

#include <QObject>
#include <QString>
#include <optional>

struct Views;
struct Settings;
class Lifecycle;
class QTextBrowser;
class SettingsKeeper;
class Sounds;
class Toolbar;
namespace Rtf {
struct Document;
}

class Documents : public QObject {
    Q_OBJECT
public:
    // What the help panel shows.
    enum class Help {
        Agreement,
        Acknowledgements,
        HowTo,       // the guide to adding a keyboard layout
        AsBefore,    // what the panel showed before
    };
    // The main window and the panels are among `views` (read as the
    // interface fills them in); the dark appearance and the agreement's
    // acceptance are the lifecycle's; the agreement's acceptance reaches the
    // keeper's store at once.
    Documents(const Views &views, SettingsKeeper &settingsKeeper, Lifecycle &lifecycle, Sounds &sounds, Toolbar &toolbar,
              QObject *parent = nullptr);

    // The resource of a bundled document: ":/documents/<name>.rtf", or its
    // "<name> dark.rtf" variant.
    static QString documentPath(const QString &name, bool dark);
    // Loads the light or dark document `name` (as the appearance is) into
    // `view`; false when it cannot be read (the view then keeps what it showed).
    bool load(QTextBrowser *view, const QString &name);
    // The light or dark document `name` (as the appearance is); none when it
    // cannot be read.  A damaged one is read as far as it goes (and warned of).
    std::optional<Rtf::Document> document(const QString &name) const;

    // The agreement panel alone on screen, the update check at start-up
    // switched on again and stored; the start-up waits for acceptAgreement().
    void showAgreement();
    // The agreement accepted (its accept button): the main window and the
    // About window come, and the start-up goes on to build the keyboards.
    void acceptAgreement();
    // Saves the agreement's text as RTF where a save panel says (its save button).
    void saveAgreement();
    // The help panel with `document` (the help menu's items and the toolbar's
    // item, each with its own).
    void showHelp(Help document);
    // The About window, with its sound, when it is not on screen.
    void showAbout();

    // Whether this start-up showed the agreement: the About window then stays
    // until the main window has faded in, and the first line brings the toolbar.
    bool showsAboutAtStartUp() const { return aboutAtStartUp; }
    // The first line has started: the start-up's About window is over.
    void startUpOver() { aboutAtStartUp = false; }

signals:
    // The agreement accepted: the start-up goes on (the keyboards and the wall are built).
    void keyboardsBuildRequested();

private:
    // Loads the document `name` into the help panel.
    void showInHelp(const QString &name);

    const Views &views;
    const Settings &settings;
    SettingsKeeper &settingsKeeper;
    Lifecycle &lifecycle;
    Sounds &sounds;
    Toolbar &toolbar;
    bool aboutAtStartUp = false;
};
