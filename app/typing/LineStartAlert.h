#pragma once
// The one alert of a line start, at most: the forced quit of the last
// session, a file of another kind than RTF named at launch, or a text whose
// first character the layout cannot type, and the answers to that last one.

struct Settings;
class SettingsKeeper;
struct Views;
class ImportedText;
class KeyboardLayout;
class Lifecycle;
class Sounds;
class TextImporter;
class TypingEngine;

class LineStartAlert {
public:
    // What the alert reads and what its answers change.  `views` are read as
    // the interface fills them in.  All outlive the alert.
    struct Parts {
        const Views &views;
        // The settings, their changes and their store (none in some tests).
        SettingsKeeper &settingsKeeper;
        ImportedText &importedText;
        const KeyboardLayout &keyboardLayout;
        const TypingEngine &engine;
        TextImporter &textImporter;
        Lifecycle &lifecycle;
        Sounds &sounds;
    };
    explicit LineStartAlert(const Parts &parts);
    LineStartAlert(const LineStartAlert &) = delete;
    LineStartAlert &operator=(const LineStartAlert &) = delete;

    // The alert the line that has just started calls for, if any.
    void show();
    // End of the sheet about a first character missing from the layout:
    // keeps the suppression, plays the off sound (1000), opens the desktop's
    // keyboard settings (1001) or a help page on switching layouts (1002).
    void missingCharacterAnswered(int returnCode, bool suppressed);

private:
    // The settings as the keeper holds them.
    const Settings &settings() const;

    const Parts parts_;
};
