// Text import: the Import panel, the clipboard by menu or toolbar, and the
// loader behind every way a text comes in (these two, a file opened from the
// desktop, a file dropped on the customise prompt); `ok:`, which abandons an
// imported text.  The loader reads the text, refuses one shorter than two
// characters, keeps a pasted text as "last import.rtf" and hands over to the
// customise-mode switch, which leaves the mode towards the text's first line.

#include "app/Controller.h"
#include "app/lessons/CustomiseMode.h"
#include "app/lessons/LevelBook.h"
#include "app/Toolbar.h"
#include "program/ToolbarModel.h"

#include "app/MainWindow.h"
#include "app/SourceTextView.h"
#include "exercises/TextImport.h"
#include "exercises/TextSource.h"
#include "platform/OutsideFile.h"
#include "widgets/KeyButton.h"
#include "keyboard/KeyboardGeometry.h"
#include "widgets/Alert.h"
#include "platform/Clipboard.h"
#include "widgets/Controls.h"
#include "widgets/FileDialogs.h"
#include "text/Localization.h"
#include "platform/Paths.h"
#include "platform/RecentDocuments.h"
#include "text/Rtf.h"
#include "platform/UserFile.h"

#include <QAction>
#include <QComboBox>
#include <QPushButton>

#include <cstdio>

// The customise mode switches without a click on the edit button, which is
// to show the mode it leads to all the same.
void Controller::switchCustomiseMode()
{
    customiseMode().customize();
    editButton->setChecked(programState().customiseMode());
}

QString Controller::lastImportPath() { return Paths::supportFolder() + QLatin1Char('/') + TextImport::lastImportName; }

void Controller::alertDidEnd(int) { sounds().play(SoundSlot::Off); }

// ---- the Import panel ----------------------------------------------------------------

void Controller::openDocument(QObject *)
{
    toolbar().validateVisibleItems();
    toolbar().select(QString());

    FilePanelSpec panel;
    panel.title = localized("Klavolo - Import a Text File");
    panel.message = localized("Import an RTF file as external exercise:");
    panel.prompt = localized("Import");
    panel.types = {QStringLiteral("rtf")};
    // The panel opens where the last text's file lies, else in the home folder.
    panel.folder = importedText().lastFileFolder();
    if (panel.folder.isEmpty())
        panel.folder = Paths::homeFolder();
    if (!settings().windowIsTextured && windowColorWell)
        panel.background = windowColorWell->color();
    sounds().play(SoundSlot::On);
    const QString path = FileDialogs::run(window, panel);
    if (path.isEmpty()) {
        sounds().play(SoundSlot::Off);
        return;
    }
    if (refuseOtherThanRtf(path))
        return;

    sounds().play(SoundSlot::End);
    importedText().fileChosen(path);
    if (programState().customiseMode()) {
        loadText(TextOrigin::ImportPanel);
    } else {
        importedText().passThroughCustomiseMode();
        customiseMode().customize();
    }
}

// ---- the clipboard -------------------------------------------------------------------------

void Controller::connectBrowserFromMenu(QObject *)
{
    importedText().notePasteCommandState({programState().busy(), menuPasteboard->isEnabled()});
    menuPasteboard->setEnabled(false);
    programState().setBusy(true);
    toolbar().validateVisibleItems();
    toolbar().select(ToolbarModel::PasteToolbarItemIdentifier);
    connectBrowser(menuPasteboard);
}

void Controller::connectBrowser(QObject *)
{
    const ImportedText::PasteCommandState before =
        importedText().takePasteCommandState({programState().busy(), menuPasteboard->isEnabled()});
    menuPasteboard->setEnabled(false);
    programState().setBusy(true);
    toolbar().validateVisibleItems();

    if (Clipboard::text().isEmpty()) {
        // The clipboard lost its text since the housekeeping tick saw it: the
        // command is undone (busy for good, every key would go unheard).
        programState().setBusy(before.busy);
        menuPasteboard->setEnabled(before.menuPasteboardEnabled);
        if (toolbar().selectedItem() == ToolbarModel::PasteToolbarItemIdentifier)
            toolbar().select(QString());
        toolbar().validateVisibleItems();
        sounds().play(SoundSlot::Wrong);
        AlertSpec alert;
        alert.message = localized(TextImport::message(TextImport::Refusal::NothingToPaste));
        alert.critical = true;
        Alerts::beginSheet(window, alert, [this](int code, bool) { alertDidEnd(code); });
        return;
    }

    importedText().clipboardChosen();
    sounds().play(SoundSlot::End);
    if (programState().customiseMode()) {
        loadText(TextOrigin::Clipboard);
    } else {
        importedText().passThroughCustomiseMode();
        customiseMode().customize();
    }
}

// ---- the loader -------------------------------------------------------------------------------

void Controller::loadText(TextOrigin origin)
{
    emit textLoading(origin);
    // A pasted text is read again only when this paste selected the Paste
    // item; otherwise (the edit button during its first line) the text in
    // memory is taken again.
    QString text = importedText().fileContents();
    QString refusal;   // a file that is no regular file or too large
    if (!importedText().isWeb()) {
        text = importedText().readFile(importedText().importedFileName(), &refusal);
    } else if (toolbar().selectedItem() == ToolbarModel::PasteToolbarItemIdentifier) {
        toolbar().select(QString());
        text = TextImport::keptForm(Clipboard::text());
    }

    const TextImport::Outcome outcome = importedText().take(text, settings().scrollingHorizontally);

    if (outcome.refusal != TextImport::Refusal::None) {
        sounds().play(SoundSlot::Wrong);
        AlertSpec alert;
        alert.message = refusal.isEmpty() ? localized(TextImport::message(outcome.refusal))
                                          : localized("The file cannot be imported.");
        alert.informative = refusal;
        alert.critical = true;
        Alerts::beginSheet(window, alert, [this](int code, bool) { alertDidEnd(code); });
        closeSourceText(ToolbarDuringResize::HiddenWhenShown);
    } else {
        findTextView->setPlainText(importedText().fileContents());
        if (outcome.keepAsLastImport)
            keepPastedText();
        // Space alone, until the text adds its keys.
        levelBook().resetTrainingSet();
        for (int b = 0; b < selectionKeys.size(); ++b)
            if (KeyboardGeometry::isKeyHalf(b))
                selectionKeys[b]->setEnabled(false);
        noteRecentDocument(importedText().importedFileName());
    }
    updateAbandonTextItem();

    switchCustomiseMode();
}

bool Controller::refuseOtherThanRtf(const QString &path)
{
    if (!TextSource::holdsOtherThanRtf(OutsideFile::beginning(path, 4096)))
        return false;
    showOtherThanRtfRefusal();
    return true;
}

void Controller::showOtherThanRtfRefusal()
{
    sounds().play(SoundSlot::Wrong);
    AlertSpec alert;
    alert.message = localized(TextImport::message(TextImport::Refusal::NotRtf));
    alert.informative = localized(TextImport::informative(TextImport::Refusal::NotRtf));
    alert.critical = true;
    Alerts::beginSheet(window, alert, [this](int code, bool) { alertDidEnd(code); });
}

void Controller::noteRecentDocument(const QString &path)
{
    if (path.isEmpty())
        return;
    importedText().noteFileText(path, lastImportPath());
    QString problem;
    if (!RecentDocuments::note(path, &problem))
        std::fprintf(stderr, "klavolo: \"%s\" is not noted among the recent files: %s.\n", qPrintable(path),
                     qPrintable(problem));
}

void Controller::updateAbandonTextItem()
{
    if (menuAbandonText)
        menuAbandonText->setEnabled(importedText().typingTextLine());
}

void Controller::keepPastedText()
{
    // Kept for a restart; a text that cannot be kept is typed from memory and
    // not resumed (an empty fileName is stored).
    const QString path = lastImportPath();
    QString reason;
    Paths::createSupportFolder();
    if (UserFile::write(path, Rtf::write(importedText().fileContents()), &reason)) {
        importedText().pastedTextKeptIn(path);
    } else {
        importedText().pastedTextKeptIn(QString());
        std::fprintf(stderr,
                     "klavolo: the pasted text could not be kept in \"%s\" (%s); it is typed all the same "
                     "but cannot be resumed after a restart.\n",
                     qPrintable(path), qPrintable(reason));
    }
}

// ---- abandoning the text ---------------------------------------------------------------------

void Controller::ok(QObject *)
{
    sounds().play(SoundSlot::On);
    importedText().abandon();
    levelBook().restartCounting();
    updateAbandonTextItem();
    switchCustomiseMode();
}
