#pragma once
// The prompt field of the main window: the customise-mode prompt and the drop
// target for an RTF file to type.  A drag of files is taken only in the
// customise mode; a dropped file whose extension is "rtf" goes to the text
// loader a moment later (fileDropped).  A drag of any other file is refused
// while it is dragged (its source learns that the drop is not taken), and
// let go over the field it is refused with a sheet.

#include <QLabel>
#include <QPointer>

class ImportedText;
class ProgramState;
class Sounds;
enum class SoundSlot;
class Timer;

class PromptField : public QLabel {
    Q_OBJECT
public:
    explicit PromptField(QWidget *parent = nullptr);

    // The prompt that a drag leaving the field (or a refused drop) brings back.
    static QString prompt();

    // The program state it reads and writes; the interface gives it when it
    // makes the window.
    void setProgramState(ProgramState *state) { programState_ = state; }
    // The imported text that a dropped file becomes.
    void setImportedText(ImportedText *text) { importedText_ = text; }
    // The sounds the view plays (none until it is given them).
    void setSounds(Sounds *sounds) { sounds_ = sounds; }

    // The tick of the one-shot timer of an accepted drop: tells of the file.
    void customizeI(Timer *firing);
    // The end of the refusal sheet: the off sound.
    void alertDidEnd(int returnCode);

    // An accepted drop waits for its one-shot timer to tell of the file.
    bool dropPending() const { return !timer.isNull(); }

signals:
    // A file the field took is in the imported text's file, for the text loader.
    void fileDropped();

protected:
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dragLeaveEvent(QDragLeaveEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    QPointer<Timer> timer;   // the one-shot timer of an accepted drop
    bool refusedDrag = false;   // a drag of a file the field does not take is over it
    void refuseDrop();
    void showPrompt();
    void setBorder(bool on);
    ProgramState &programState() const { return *programState_; }
    ProgramState *programState_ = nullptr;
    Sounds *sounds_ = nullptr;
    void playSlot(SoundSlot slot) const;
    ImportedText *importedText_ = nullptr;
};
