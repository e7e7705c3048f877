#pragma once
// The answer to a terminate request and the quit-time sequence: the settings
// saved (or the factory values written after a confirmed restore) with the
// orderly quit marked, the session in the history, the run log's pages, a
// file notice told first (or kept for the next start when it cannot be shown
// now), the closing animation asked for, the end sound waited for.

#include <QObject>

struct Views;
class Application;
class FileNotices;
class Lifecycle;
class ProgramState;
class SessionRecord;
class SettingsKeeper;
class Sounds;

// The answer to a terminate request.
enum class TerminateReply { Cancel, Now, Later };

class QuitSequence : public QObject {
    Q_OBJECT
public:
    // `views` are read as the interface fills them in.
    // `settingsKeeper`: the settings, their store, the save (or the factory
    // values after a confirmed restore) and the sync to disk.
    QuitSequence(SettingsKeeper &settingsKeeper, ProgramState &programState, Lifecycle &lifecycle,
                 SessionRecord &sessionRecord, FileNotices &fileNotices, Sounds &sounds, const Views &views,
                 QObject *parent = nullptr);

    // The answer to a terminate request (the application asks).
    TerminateReply applicationShouldTerminate(Application *application);
    // The closing animation's last stage asks to terminate through this call: the
    // request is marked, so that its answer quits at once and repeats no work.
    void terminateAfterAnimation();
    // The application counts as hidden while the main window is minimised or not shown.
    bool applicationIsHidden() const;
    // The settings synced and the orderly quit marked: the next start is an
    // ordinary one, also when the settings could not be saved.
    void markOrderlyQuit();
    // Holds the answer while the end sound plays, at most three seconds.
    void waitForEndSound();

signals:
    // The answer runs the closing animation before the program goes.
    void closingAnimationRequested();

private:
    SettingsKeeper &settingsKeeper;
    ProgramState &programState;
    Lifecycle &lifecycle;
    SessionRecord &sessionRecord;
    FileNotices &fileNotices;
    Sounds &sounds;
    const Views &views;
};
