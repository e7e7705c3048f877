#pragma once
// The documents that come with the program: the agreement panel (shown at
// the first start of a new version, which waits for its acceptance), the help
// panel and the About window.

#include <QString>

class Controller;
class QTextBrowser;

class Documents {
public:
    // What the help panel shows.
    enum class Help {
        Agreement,
        Acknowledgements,
        HowTo,       // the guide to adding a keyboard layout
        AsBefore,    // what the panel showed before
    };
    // The help menu's items and the toolbar's item carry a tag: 0 the
    // agreement, 1 the acknowledgements, 14 the guide; any other the panel as it was.
    static Help helpOfTag(int tag);

    // The panels are the controller's, and so is the dark appearance.
    explicit Documents(Controller &controller);

    // The resource of a bundled document: ":/documents/<name>.rtf", or its
    // "<name> dark.rtf" variant.
    static QString documentPath(const QString &name, bool dark);
    // Loads the light or dark document `name` (as the appearance is) into
    // `view`; false when it cannot be read (the view then keeps what it showed).
    bool load(QTextBrowser *view, const QString &name);

    // The agreement panel alone on screen, the update check at start-up
    // switched on again and stored; the start-up waits for acceptAgreement().
    void showAgreement();
    // The agreement accepted: the main window and the About window come, and
    // the start-up goes on to build the keyboards.
    void acceptAgreement();
    // Saves the agreement's text as RTF where a save panel says.
    void saveAgreement();
    void showHelp(Help document);
    // The About window, with its sound, when it is not on screen.
    void showAbout();

    // Whether this start-up showed the agreement: the About window then stays
    // until the main window has faded in, and the first line brings the toolbar.
    bool showsAboutAtStartUp() const { return aboutAtStartUp; }
    // The first line has started: the start-up's About window is over.
    void startUpOver() { aboutAtStartUp = false; }

private:
    Controller &controller;
    bool aboutAtStartUp = false;
};
