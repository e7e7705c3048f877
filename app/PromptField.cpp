#include "app/PromptField.h"

#include "app/ProgramState.h"
#include "app/Sounds.h"
#include "app/texts/ImportedText.h"
#include "exercises/TextImport.h"
#include "widgets/Alert.h"
#include "text/Localization.h"
#include "platform/Timer.h"
#include "widgets/TopLevelWindows.h"

#include <QCursor>
#include <QDragEnterEvent>
#include <QDragLeaveEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QUrl>

#include <utility>

namespace {

// The drop operations the field takes: a link, or a copy (most Linux drag
// sources offer copy and move, few a link alone).
constexpr Qt::DropActions takenActions = Qt::LinkAction | Qt::CopyAction;

// The local files of a drag, in the drag's order.
QStringList localFiles(const QMimeData *data)
{
    QStringList files;
    if (!data || !data->hasUrls())
        return files;
    for (const QUrl &url : data->urls())
        if (url.isLocalFile())
            files.append(url.toLocalFile());
    return files;
}

QString framed(const char *english) { return QStringLiteral("\n%1\n").arg(localized(english)); }

}

PromptField::PromptField(QWidget *parent) : QLabel(parent) { setAcceptDrops(true); }

QString PromptField::prompt()
{
    return QStringLiteral("%1\n%2\n%3")
        .arg(localized("Customize training levels using virtual keyboard below"),
             localized("OR drag some RTF-file and drop it here"),
             localized("OR paste some copied (using Ctrl+C) text here (Ctrl+V)"));
}

void PromptField::showPrompt() { setText(prompt()); }

void PromptField::setBorder(bool on) { setFrameShape(on ? QFrame::Box : QFrame::NoFrame); }

void PromptField::dragEnterEvent(QDragEnterEvent *event)
{
    refusedDrag = false;
    const QStringList files = localFiles(event->mimeData());
    if (!programState().customiseMode() || files.isEmpty() || !(event->possibleActions() & takenActions)) {
        event->ignore();
        return;
    }
    // A file the field does not take: the field follows the drag (its moves
    // and its end come here only so), but each move refuses it, so that the
    // drag's source learns that the drop is not taken; let go over the field,
    // it is refused with the sheet that says why.
    if (!TextImport::isDroppable(files.first())) {
        refusedDrag = true;
        event->accept();
        return;
    }
    playSlot(SoundSlot::Begin);
    setBorder(true);
    setText(framed("Drop it!"));
    event->setDropAction(event->possibleActions() & Qt::LinkAction ? Qt::LinkAction : Qt::CopyAction);
    event->accept();
}

void PromptField::dragMoveEvent(QDragMoveEvent *event)
{
    if (refusedDrag) {
        event->setDropAction(Qt::IgnoreAction);
        event->ignore();
    }
}

void PromptField::dragLeaveEvent(QDragLeaveEvent *event)
{
    // A refused drag that ends with the pointer on the field was let go here.
    if (std::exchange(refusedDrag, false)) {
        if (programState().customiseMode() && rect().contains(mapFromGlobal(QCursor::pos())))
            refuseDrop();
        event->accept();
        return;
    }
    if (programState().customiseMode()) {
        showPrompt();
        setBorder(false);
    }
    event->accept();
}

void PromptField::dropEvent(QDropEvent *event)
{
    const QStringList files = localFiles(event->mimeData());
    if (!files.isEmpty() && TextImport::isDroppable(files.first())) {
        // Only a file the field takes becomes the text's file.
        importedText_->fileDropped(files.first());
        playSlot(SoundSlot::End);
        setText(framed("Succeeded"));
        setBorder(false);
        timer = Timer::scheduled(0.01, [this](Timer *t) { customizeI(t); }, false);
        TopLevelWindows::makeKeyAndOrderFront(window());
        event->setDropAction(event->possibleActions() & Qt::LinkAction ? Qt::LinkAction : Qt::CopyAction);
        event->accept();
        return;
    }
    if (!files.isEmpty()) {
        refuseDrop();
    } else {
        showPrompt();
        setBorder(false);
        TopLevelWindows::makeKeyAndOrderFront(window());
    }
    event->setDropAction(Qt::IgnoreAction);
    event->ignore();
}

// A dropped file of another name than RTF: the wrong sound, the sheet, and
// the prompt again.
void PromptField::refuseDrop()
{
    playSlot(SoundSlot::Wrong);
    AlertContent alert;
    alert.message = localized(TextImport::message(TextImport::Refusal::NotRtf));
    alert.informative = localized(TextImport::informative(TextImport::Refusal::NotRtf));
    alert.critical = true;
    alert.mode = ProgramState::customiseModeAlerts();
    Alerts::beginSheet(window(), alert, [this](int code, bool) { alertDidEnd(code); });
    showPrompt();
    setBorder(false);
    TopLevelWindows::makeKeyAndOrderFront(window());
}

void PromptField::customizeI(Timer *)
{
    emit fileDropped();
}

void PromptField::alertDidEnd(int) { playSlot(SoundSlot::Off); }

void PromptField::playSlot(SoundSlot slot) const
{
    if (sounds_)
        sounds_->play(slot);
}
