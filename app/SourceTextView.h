#pragma once
// The source-text view: shows an imported text so that a new starting point
// can be marked with the mouse.  It takes no typing: a key that reaches it
// brings a sheet that asks for a mark with the mouse, and every key
// combination goes to the menus first (Ctrl+X opens and closes the panel).
// Its colours tell whether it has the keyboard focus: the two labels beside
// it turn red and the apply button can be pressed.  A paste (its context
// menu) puts the clipboard's text in as plain text, and the view tells its
// delegate that the user changed its text.
//
// The view shows the imported text itself: it shares the text's string (no
// copy of a text of some megabytes) and lays out only the paragraphs in
// sight, wrapped at its width.  Positions in the view are positions in the
// text; a CR LF pair shows as one line end, and no position falls between
// CR and LF.  A paragraph of many thousand characters is laid out in pieces
// that break after a blank, so that a text of one long paragraph costs no
// more than one of many.

#include <QAbstractScrollArea>
#include <QString>

#include "widgets/ThumbsOnShowDialog.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

class ImportedText;
class ProgramState;
class Sounds;
enum class SoundSlot;
class QPushButton;
class QTextLayout;

class SourceTextView : public QAbstractScrollArea, public KeepsScrollThumbs {
    Q_OBJECT
public:
    explicit SourceTextView(QWidget *parent = nullptr);
    ~SourceTextView() override;
    // Shown, it first takes the scroll thumbs kept while it was hidden.
    void setVisible(bool visible) override;

    // The program state it reads and writes; the interface gives it when it
    // makes the window.
    void setProgramState(ProgramState *state) { programState_ = state; }
    // The imported text whose current line it selects.
    void setImportedText(const ImportedText *text) { importedText_ = text; }
    // The sounds the view plays (none until it is given them).
    void setSounds(Sounds *sounds) { sounds_ = sounds; }

    // What the view speaks to, the main window's controls too: the typing
    // line's field, the two labels, the main window and the apply button.
    void setOutlets(QWidget *theTextField, QWidget *theSelectTextField, QWidget *theApplyTextField,
                    QWidget *window, QPushButton *theRoundButton);

    // The text shown (shared, not copied), from its top, nothing selected.
    void setPlainText(const QString &text);
    // The string shown, as it was given.
    const QString &text() const { return text_; }
    // The text as it shows: every line end (CR LF, CR, LF, a paragraph or
    // line separator) as LF and a no-break space as a blank.
    QString toPlainText() const;

    // The selection: from its anchor to the cursor, positions in the text.
    int selectionStart() const { return std::min(anchor_, cursor_); }
    int selectionEnd() const { return std::max(anchor_, cursor_); }
    bool hasSelection() const { return anchor_ != cursor_; }
    // The text selected, each line end as a paragraph separator (U+2029).
    QString selectedText() const;
    // Selects from `anchor` to `position` (a position between CR and LF
    // stands after the line end); the view does not scroll.
    void setSelection(int anchor, int position);
    // The cursor (the selection's moving end) scrolled into sight.
    void ensureCursorVisible();

    // The line being typed (from memoPos to filePos) selected and in sight.
    void selectCurrentLine();
    // The stretch [start, end) of the imported text selected and in sight:
    // its end first, then its start.
    void selectTextRange(int start, int end);
    // Where the marked passage begins, as a position in the imported text;
    // nothing when no passage is marked.
    std::optional<int> markedTextStart() const;

    // The end of the sheet of a refused key: "Continue selection" (1000)
    // leaves the focus here, any other answer gives it to the typing line.
    void alertDidEnd(int returnCode);

    // The clipboard's text, as plain text, becomes the view's content (a
    // text shorter than two characters changes nothing); then textDidChange.
    void paste();

    // Whether the view has the keyboard focus as its colours show it.
    bool showsFocus() const { return focusShown; }

    // The longest piece of a paragraph laid out at once (UTF-16 units).
    static constexpr int longestPiece = 4096;
    // How many pieces of the text (paragraphs, or pieces of a long one) the
    // view knows, and how many of them are laid out at the moment.
    int pieceCount() const { return int(pieceStarts.size()); }
    int laidOutPieces() const { return int(layouts.size()); }
    // Where the text position `position` is drawn in the viewport (its
    // cursor line's top left); nothing when it is not in sight.
    std::optional<QRect> cursorRect(int position) const;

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
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;
    void scrollContentsBy(int dx, int dy) override;
    bool focusNextPrevChild(bool next) override;

private:
    void showFocus(bool focused);

    // ---- pieces and their layout ----
    void splitIntoPieces();
    int pieceOf(int position) const;
    int pieceEnd(int piece) const;   // the end of its characters (before its line end)
    int pieceNext(int piece) const;  // the start of the next piece (after the line end)
    QTextLayout &layoutOf(int piece) const;
    int pieceHeight(int piece) const;
    void forgetLayouts();
    void dropLayoutsOutOfSight() const;
    int lineHeight() const;
    int wrapWidth() const;

    // ---- scrolling: the top of the view is `topOffset` pixels into piece `topPiece` ----
    void scrollByPixels(int dy);
    void scrollToPosition(int position);   // the line holding `position` at the top
    void normaliseTop();
    void updateScrollBar();
    void scrollBarAction(int action);
    int topPosition() const;   // the first character of the line at the top
    int hitPosition(const QPoint &viewportPoint) const;
    void selectWordAt(int position);

    QString text_;
    std::vector<int> pieceStarts;
    mutable std::unordered_map<int, std::unique_ptr<QTextLayout>> layouts;
    int topPiece = 0, topOffset = 0;
    int lastTop = -1;   // the bar's end: the first character of the top line with the text's end in sight
    int anchor_ = 0, cursor_ = 0;
    bool updatingScrollBar = false;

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
