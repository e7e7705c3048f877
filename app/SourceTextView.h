#pragma once
// The source-text view: shows an imported text so that a new starting point
// can be marked with the mouse.  It takes no typing: a key that reaches it
// brings a sheet that asks for a mark with the mouse, and every key
// combination goes to the menus first (Ctrl+X opens and closes the panel).
// Its colours tell whether it has the keyboard focus: the two labels beside
// it turn red and the apply button can be pressed.  A paste (its context
// menu) puts the clipboard's text in as plain text, and the view tells its
// delegate that the user changed its text.

#include <QTextEdit>

#include <optional>

class ImportedText;
class ProgramState;
class Sounds;
enum class SoundSlot;
class QPushButton;

class SourceTextView : public QTextEdit {
    Q_OBJECT
public:
    explicit SourceTextView(QWidget *parent = nullptr);

    // The program state it reads and writes; the interface gives it when it
    // makes the window.
    void setProgramState(ProgramState *state) { programState_ = state; }
    // The imported text whose current line it selects.
    void setImportedText(const ImportedText *text) { importedText_ = text; }
    // The sounds the view plays (none until it is given them).
    void setSounds(Sounds *sounds) { sounds_ = sounds; }

    // What the view speaks to, the controller's controls too: the typing
    // line's field, the two labels, the main window and the apply button.
    void setOutlets(QWidget *theTextField, QWidget *theSelectTextField, QWidget *theApplyTextField,
                    QWidget *window, QPushButton *theRoundButton);

    // The line being typed (from memoPos to filePos) selected and in sight.
    void selectCurrentLine();
    // The stretch [start, end) of the imported text (positions in the text)
    // selected and in sight: its end first, then its start.
    void selectTextRange(int start, int end);
    // Where the marked passage begins, as a position in the imported text;
    // nothing when no passage is marked.
    std::optional<int> markedTextStart() const;

    // The view shows a CR LF pair of the text as one line end, so that after
    // each pair a position in the view is one less than in the text.  A
    // position in the text in the view (one between CR and LF stands after
    // the line end), and back (a line end's position is its CR's).
    static int viewPosition(const QString &text, int textPosition);
    static int textPosition(const QString &text, int viewPosition);

    // The end of the sheet of a refused key: "Continue selection" (1000)
    // leaves the focus here, any other answer gives it to the typing line.
    void alertDidEnd(int returnCode);

    // The clipboard's text, as plain text, becomes the view's content (a
    // text shorter than two characters changes nothing); then textDidChange.
    void paste();

    // Whether the view has the keyboard focus as its colours show it.
    bool showsFocus() const { return focusShown; }

signals:
    // The user changed the text of the view (a paste); the program's own
    // changes of its content do not count.
    void textDidChange();

protected:
    bool event(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    bool focusNextPrevChild(bool next) override;

private:
    void showFocus(bool focused);

    QWidget *typingField = nullptr;
    QWidget *selectLabel = nullptr, *applyLabel = nullptr;
    QWidget *parentWindow = nullptr;
    QPushButton *applyButton = nullptr;
    bool focusShown = false;
    ProgramState &programState() const { return *programState_; }
    ProgramState *programState_ = nullptr;
    Sounds *sounds_ = nullptr;
    void playSlot(SoundSlot slot) const;
    const ImportedText *importedText_ = nullptr;
};
