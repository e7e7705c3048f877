#include "app/SourceTextView.h"

#include "app/ProgramState.h"
#include "app/Sounds.h"
#include "app/texts/ImportedText.h"
#include "exercises/TextImport.h"
#include "widgets/Alert.h"
#include "platform/Clipboard.h"
#include "widgets/Controls.h"
#include "text/Localization.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollBar>
#include <QTextBlock>
#include <QWheelEvent>

#include <algorithm>

namespace {

// Keys that only modify others: pressing one is no typing.
bool isModifierKey(int key)
{
    switch (key) {
    case Qt::Key_Shift:
    case Qt::Key_Control:
    case Qt::Key_Meta:
    case Qt::Key_Alt:
    case Qt::Key_AltGr:
    case Qt::Key_CapsLock:
    case Qt::Key_NumLock:
    case Qt::Key_ScrollLock:
    case Qt::Key_Super_L:
    case Qt::Key_Super_R:
    case Qt::Key_Hyper_L:
    case Qt::Key_Hyper_R:
    case Qt::Key_Mode_switch:
        return true;
    default:
        return false;
    }
}

}

SourceTextView::SourceTextView(QWidget *parent) : QTextEdit(parent)
{
    setReadOnly(true);
    setAcceptRichText(false);
    setUndoRedoEnabled(false);
    // The focus can pass to another widget of the window while a sheet is in
    // front (its Cancel gives it to the typing line): the view hears of it
    // only through the application.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget *, QWidget *now) {
        if (focusShown && now && now != this && now->window() == window())
            showFocus(false);
    });
}

void SourceTextView::setOutlets(QWidget *theTextField, QWidget *theSelectTextField, QWidget *theApplyTextField,
                            QWidget *window, QPushButton *theRoundButton)
{
    typingField = theTextField;
    selectLabel = theSelectTextField;
    applyLabel = theApplyTextField;
    parentWindow = window;
    applyButton = theRoundButton;
}

void SourceTextView::selectCurrentLine()
{
    selectTextRange(int(importedText_->textLineStart()), int(importedText_->textReadPosition()));
}

void SourceTextView::selectTextRange(int start, int end)
{
    const QString &text = importedText_->fileContents();
    const int length = std::max(0, int(document()->characterCount()) - 1);
    const int from = std::clamp(viewPosition(text, start), 0, length);
    const int to = std::clamp(viewPosition(text, end), from, length);
    // The stretch's end comes into sight, then its start (the cursor of the
    // selection), so that a line over two rows shows whole where it can.
    QTextCursor cursor(document());
    cursor.setPosition(to);
    setTextCursor(cursor);
    ensureCursorVisible();
    cursor.setPosition(from, QTextCursor::KeepAnchor);
    setTextCursor(cursor);
    ensureCursorVisible();
}

std::optional<int> SourceTextView::markedTextStart() const
{
    const QTextCursor cursor = textCursor();
    if (!cursor.hasSelection())
        return std::nullopt;
    return textPosition(importedText_->fileContents(), cursor.selectionStart());
}

int SourceTextView::viewPosition(const QString &text, int textPosition)
{
    // Each pair wholly before the position shows one unit short; a position
    // between CR and LF stands after the line end.
    int pairs = 0;
    const int end = std::min(textPosition, int(text.size()));
    for (int k = 0; k + 1 < end; ++k)
        if (text[k] == u'\r' && text[k + 1] == u'\n') {
            ++pairs;
            ++k;
        }
    return textPosition - pairs;
}

int SourceTextView::textPosition(const QString &text, int viewPosition)
{
    int at = 0;
    for (int shown = 0; shown < viewPosition; ++shown) {
        if (at >= text.size())
            return at + (viewPosition - shown);
        at += text[at] == u'\r' && at + 1 < text.size() && text[at + 1] == u'\n' ? 2 : 1;
    }
    return at;
}

// ---- keys ----------------------------------------------------------------------------------------

bool SourceTextView::event(QEvent *event)
{
    // No key combination is claimed from the menus: the view takes no typing,
    // so Cut, Copy and the rest have no use here and the menus' shortcuts act.
    if (event->type() == QEvent::ShortcutOverride) {
        event->ignore();
        return true;
    }
    return QTextEdit::event(event);
}

void SourceTextView::keyPressEvent(QKeyEvent *event)
{
    // Every key press ends here: none goes on to the window, none is typed.
    event->accept();
    if (isModifierKey(event->key()) || programState().busy())
        return;
    playSlot(SoundSlot::Wrong);
    selectCurrentLine();
    AlertSpec alert;
    alert.message = localized("Mark any part in the text using the mouse");
    alert.buttons = QStringList{localized("Continue selection"), localized("Cancel selection")};
    alert.critical = true;
    Alerts::beginSheet(parentWindow ? parentWindow : window(), alert,
                       [this](int returnCode, bool) { alertDidEnd(returnCode); });
}

void SourceTextView::keyReleaseEvent(QKeyEvent *event) { event->accept(); }

bool SourceTextView::focusNextPrevChild(bool)
{
    return false;   // Tab is a key like any other: refused
}

void SourceTextView::alertDidEnd(int returnCode)
{
    if (returnCode == Alerts::firstButton) {
        playSlot(SoundSlot::Off);
        return;
    }
    playSlot(SoundSlot::End);
    if (typingField)
        typingField->setFocus();
}

// ---- the mouse -----------------------------------------------------------------------------------

void SourceTextView::mousePressEvent(QMouseEvent *event)
{
    // A press starts a new mark, also inside the selected line (which would
    // otherwise be dragged away as text); Shift extends the mark.
    if (event->button() == Qt::LeftButton && !(event->modifiers() & Qt::ShiftModifier)) {
        QTextCursor cursor = textCursor();
        cursor.clearSelection();
        setTextCursor(cursor);
    }
    QTextEdit::mousePressEvent(event);
}

// ---- the wheel -----------------------------------------------------------------------------------

void SourceTextView::wheelEvent(QWheelEvent *event)
{
    // The wheel scrolls, whatever modifier is held (no zoom).
    QAbstractScrollArea::wheelEvent(event);
}

// ---- focus ---------------------------------------------------------------------------------------

void SourceTextView::focusInEvent(QFocusEvent *event)
{
    QTextEdit::focusInEvent(event);
    showFocus(true);
}

void SourceTextView::focusOutEvent(QFocusEvent *event)
{
    QTextEdit::focusOutEvent(event);
    // A menu or a sheet in front keeps the focus here.
    if (event->reason() == Qt::PopupFocusReason || event->reason() == Qt::ActiveWindowFocusReason)
        return;
    showFocus(false);
}

void SourceTextView::showFocus(bool focused)
{
    focusShown = focused;
    const QColor colour = focused ? QColor::fromRgbF(0.9f, 0, 0, 1) : QColor::fromRgbF(0, 0.5f, 0, 1);
    paintBackground(selectLabel, colour);
    paintBackground(applyLabel, colour);
    // The apply button acts only on a text being typed: never in the
    // customise mode, nor while the program is busy.
    if (applyButton)
        applyButton->setEnabled(focused && !programState().busy() && !programState().customiseMode());
}

// ---- paste ---------------------------------------------------------------------------------------

void SourceTextView::contextMenuEvent(QContextMenuEvent *event)
{
    QMenu *menu = createStandardContextMenu(event->pos());
    // Their keys are refused here like any other: the items show none.
    for (QAction *item : menu->actions()) {
        item->setShortcut(QKeySequence());
        item->setText(item->text().section(QLatin1Char('\t'), 0, 0));
    }
    menu->addSeparator();
    QAction *pasteItem = menu->addAction(localized("Paste"));
    pasteItem->setEnabled(!programState().busy() && !Clipboard::text().isEmpty());
    connect(pasteItem, &QAction::triggered, this, [this] { paste(); });
    menu->exec(event->globalPos());
    delete menu;
}

void SourceTextView::paste()
{
    if (programState().busy())
        return;
    const QString text = TextImport::keptForm(Clipboard::text());
    if (text.size() < TextImport::shortestText)
        return;
    setPlainText(text);
    verticalScrollBar()->setValue(0);
    emit textDidChange();
}

void SourceTextView::playSlot(SoundSlot slot) const
{
    if (sounds_)
        sounds_->play(slot);
}
