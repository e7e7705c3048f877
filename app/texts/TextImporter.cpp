// Text import: the Import panel, a file opened from the desktop, the
// clipboard by menu or toolbar, and the loader behind every way a text comes
// in (these, a file dropped on the customise prompt); a text pasted into the
// source-text view; Abandon Text.  The loader reads the text, refuses one
// shorter than two characters, keeps a pasted text as "last import.rtf" and
// hands over to the customise-mode switch, which leaves the mode towards the
// text's first line.

#include "app/texts/TextImporter.h"

#include "app/views/DrawerView.h"
#include "app/views/MainWindowView.h"
#include "app/views/SourceTextStrip.h"
#include "app/views/PreferencesView.h"
#include "app/views/Views.h"
#include "app/ProgramState.h"
#include "app/Sounds.h"
#include "app/lessons/LevelBook.h"
#include "platform/Timer.h"
#include "app/Toolbar.h"
#include "app/texts/ImportedText.h"
#include "app/texts/SourceTextPanel.h"
#include "settings/Settings.h"
#include "program/ToolbarModel.h"

#include "app/MainWindow.h"
#include "app/SourceTextView.h"
#include "exercises/TextImport.h"
#include "exercises/TextSource.h"
#include "platform/OutsideFile.h"
#include "widgets/Alert.h"
#include "platform/Clipboard.h"
#include "platform/HeapRelease.h"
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
#include <utility>

TextImporter::TextImporter(const Views &views, const Settings &settings, ProgramState &programState,
                           ImportedText &importedText, LevelBook &levelBook, Sounds &sounds, Toolbar &toolbar,
                           SourceTextPanel &sourceTextPanel, QObject *parent)
    : QObject(parent),
      views_(views),
      settings_(settings),
      programState_(programState),
      importedText_(importedText),
      levelBook_(levelBook),
      sounds_(sounds),
      toolbar_(toolbar),
      sourceTextPanel_(sourceTextPanel)
{
}

// The customise mode switches without a click on the edit button, which is
// to show the mode it leads to all the same.
void TextImporter::switchCustomiseMode()
{
    emit customizeRequested();
    views_.main->showModeOnEditButton(programState_.customiseMode());
}

QString TextImporter::lastImportPath() { return Paths::supportFolder() + QLatin1Char('/') + TextImport::lastImportName; }

void TextImporter::alertDidEnd(int) { sounds_.play(SoundSlot::Off); }

// ---- the Import panel ----------------------------------------------------------------

void TextImporter::openDocument()
{
    toolbar_.validateVisibleItems();
    toolbar_.select(QString());

    FileQuestion panel;
    panel.title = localized("Klavolo - Import a Text File");
    panel.message = localized("Import an RTF file as external exercise:");
    panel.prompt = localized("Import");
    panel.types = {QStringLiteral("rtf")};
    // The panel opens where the last text's file lies, else in the home folder.
    panel.folder = importedText_.lastFileFolder();
    if (panel.folder.isEmpty())
        panel.folder = Paths::homeFolder();
    if (!settings_.windowIsTextured && views_.preferences)
        panel.background = views_.preferences->colour(PreferencesView::Well::Window);
    sounds_.play(SoundSlot::On);
    const QString path = FileDialogs::run(views_.main->window(), panel);
    if (path.isEmpty()) {
        sounds_.play(SoundSlot::Off);
        return;
    }
    if (refuseOtherThanRtf(path))
        return;

    sounds_.play(SoundSlot::End);
    takeChosenFile(path, TextOrigin::ImportPanel);
}

// ---- a file from the desktop ----------------------------------------------------------------

void TextImporter::openFromDesktop(const QString &path, bool launching)
{
    if (launching) {
        if (TextSource::holdsOtherThanRtf(OutsideFile::beginning(path, 4096))) {
            importedText_.refusedWhileLaunching(path);
            return;
        }
        sounds_.play(SoundSlot::End);
        importedText_.fileOpenedWhileLaunching(path);
        return;
    }
    if (programState_.busy()) {
        sounds_.play(SoundSlot::Wrong);
        return;
    }
    if (refuseOtherThanRtf(path))
        return;
    sounds_.play(SoundSlot::End);
    takeChosenFile(path, TextOrigin::Desktop);
}

void TextImporter::takeChosenFile(const QString &path, TextOrigin origin)
{
    if (programState_.customiseMode()) {
        importedText_.fileChosen(path);
        loadText(origin);
        return;
    }
    // A text the loader would refuse changes nothing: the line being typed
    // (a level's or a text's) goes on, and the text typed stays the one to
    // resume.
    QString reason;   // a file that is no regular file or too large
    QString text = importedText_.readFile(path, &reason);
    const TextImport::Refusal refusal = TextImport::refusalOf(text, false);
    if (!reason.isEmpty() || refusal != TextImport::Refusal::None) {
        showTextRefusal(refusal, reason);
        return;
    }
    readAhead_ = ReadAhead{path, std::move(text)};
    importedText_.fileChosen(path);
    importedText_.passThroughCustomiseMode();
    emit customizeRequested();
}

// ---- the clipboard -------------------------------------------------------------------------

void TextImporter::pasteClipboardTextFromMenu()
{
    MainWindowView &view = *views_.main;
    importedText_.notePasteCommandState(
        {programState_.busy(), view.commandEnabled(MainWindowView::Command::PasteText)});
    view.setCommandEnabled(MainWindowView::Command::PasteText, false);
    programState_.beginQuietBusySpell();
    toolbar_.validateVisibleItems();
    toolbar_.select(ToolbarModel::PasteToolbarItemIdentifier);
    pasteClipboardText();
}

void TextImporter::pasteClipboardText()
{
    MainWindowView &view = *views_.main;
    const ImportedText::PasteCommandState before =
        importedText_.takePasteCommandState(
            {programState_.busy(), view.commandEnabled(MainWindowView::Command::PasteText)});
    view.setCommandEnabled(MainWindowView::Command::PasteText, false);
    programState_.beginQuietBusySpell();
    toolbar_.validateVisibleItems();

    // The clipboard is read once, here: a text of megabytes is converted
    // once, and the loader takes it from here (the pass through the
    // customise mode comes in between), in the form it keeps.
    QString pasted = TextImport::keptForm(Clipboard::text());
    // The clipboard lost its text since the housekeeping tick saw it, or
    // (outside the customise mode) holds a text the loader would refuse: the
    // command is undone (busy for good, every key would go unheard), and the
    // line being typed goes on.
    if (pasted.isEmpty()
        || (!programState_.customiseMode() && TextImport::refusalOf(pasted, true) != TextImport::Refusal::None)) {
        if (!before.busy)
            programState_.endQuietBusySpell();
        view.setCommandEnabled(MainWindowView::Command::PasteText, before.menuPasteboardEnabled);
        if (toolbar_.selectedItem() == ToolbarModel::PasteToolbarItemIdentifier)
            toolbar_.select(QString());
        toolbar_.validateVisibleItems();
        sounds_.play(SoundSlot::Wrong);
        AlertContent alert;
        alert.message = localized(TextImport::message(TextImport::Refusal::NothingToPaste));
        alert.critical = true;
        Alerts::beginSheet(view.window(), alert, [this](int code, bool) { alertDidEnd(code); });
        return;
    }

    pasted_ = std::move(pasted);
    importedText_.clipboardChosen();
    sounds_.play(SoundSlot::End);
    if (programState_.customiseMode()) {
        loadText(TextOrigin::Clipboard);
    } else {
        importedText_.passThroughCustomiseMode();
        emit customizeRequested();
    }
}

// ---- the loader -------------------------------------------------------------------------------

void TextImporter::loadText(TextOrigin origin)
{
    MainWindowView &view = *views_.main;
    emit textLoading(origin);
    // A pasted text is taken anew only when this paste selected the Paste
    // item (as the command read it); otherwise (the edit button during its
    // first line) the text in memory is taken again.
    QString pasted = std::exchange(pasted_, QString());
    QString text;
    QString refusal;   // a file that is no regular file or too large
    std::optional<ReadAhead> readAhead = std::exchange(readAhead_, std::nullopt);
    if (!importedText_.isWeb()) {
        if (readAhead && readAhead->path == importedText_.importedFileName())
            text = std::move(readAhead->text);
        else
            text = importedText_.readFile(importedText_.importedFileName(), &refusal);
    } else if (toolbar_.selectedItem() == ToolbarModel::PasteToolbarItemIdentifier) {
        toolbar_.select(QString());
        if (pasted.isNull())
            pasted = Clipboard::text();
        text = TextImport::keptForm(std::exchange(pasted, QString()));
    } else {
        text = importedText_.fileContents();
    }

    const TextImport::Outcome outcome = importedText_.take(text, settings_.scrollingHorizontally);

    if (outcome.refusal != TextImport::Refusal::None) {
        showTextRefusal(outcome.refusal, refusal);
        sourceTextPanel_.closeSourceText(SourceTextPanel::ToolbarDuringResize::HiddenWhenShown);
    } else {
        view.sourceStrip().showSourceText(importedText_.fileContents());
        if (outcome.keepAsLastImport)
            keepPastedText();
        // Space alone, until the text adds its keys.
        levelBook_.resetTrainingSet();
        views_.drawer->darkenKeyHalves();
        noteRecentDocument(importedText_.importedFileName());
    }
    updateAbandonTextItem();
    // The text is held once now; what reading it took (a file's bytes, the
    // clipboard's, the forms between) goes back to the system.
    text = QString();
    HeapRelease::giveBackFreed();

    switchCustomiseMode();
}

void TextImporter::showTextRefusal(TextImport::Refusal refusal, const QString &reason)
{
    sounds_.play(SoundSlot::Wrong);
    AlertContent alert;
    alert.message = reason.isEmpty() ? localized(TextImport::message(refusal)) : localized("The file cannot be imported.");
    alert.informative = reason;
    alert.critical = true;
    Alerts::beginSheet(views_.main->window(), alert, [this](int code, bool) { alertDidEnd(code); });
}

bool TextImporter::refuseOtherThanRtf(const QString &path)
{
    if (!TextSource::holdsOtherThanRtf(OutsideFile::beginning(path, 4096)))
        return false;
    showOtherThanRtfRefusal();
    return true;
}

void TextImporter::showOtherThanRtfRefusal()
{
    sounds_.play(SoundSlot::Wrong);
    AlertContent alert;
    alert.message = localized(TextImport::message(TextImport::Refusal::NotRtf));
    alert.informative = localized(TextImport::informative(TextImport::Refusal::NotRtf));
    alert.critical = true;
    Alerts::beginSheet(views_.main->window(), alert, [this](int code, bool) { alertDidEnd(code); });
}

void TextImporter::noteRecentDocument(const QString &path)
{
    if (path.isEmpty())
        return;
    importedText_.noteFileText(path, lastImportPath());
    QString problem;
    if (!RecentDocuments::note(path, &problem))
        std::fprintf(stderr, "klavolo: \"%s\" is not noted among the recent files: %s.\n", qPrintable(path),
                     qPrintable(problem));
}

void TextImporter::updateAbandonTextItem()
{
    if (views_.main)
        views_.main->setCommandEnabled(MainWindowView::Command::AbandonText, importedText_.typingTextLine());
}

void TextImporter::keepPastedText()
{
    // Kept for a restart; a text that cannot be kept is typed from memory and
    // not resumed (an empty fileName is stored).
    const QString path = lastImportPath();
    QString reason;
    Paths::createSupportFolder();
    if (UserFile::write(path, Rtf::write(importedText_.fileContents()), &reason)) {
        importedText_.pastedTextKeptIn(path);
    } else {
        importedText_.pastedTextKeptIn(QString());
        std::fprintf(stderr,
                     "klavolo: the pasted text could not be kept in \"%s\" (%s); it is typed all the same "
                     "but cannot be resumed after a restart.\n",
                     qPrintable(path), qPrintable(reason));
    }
}

// ---- a change of the text by the user ------------------------------------------------------------

void TextImporter::textDidChange()
{
    MainWindowView &view = *views_.main;
    // A paste into the view: the pasted text becomes the imported text, typed
    // from its first character at the next line (the line being typed ends as
    // it is).
    const QString text = view.sourceStrip().sourceTextAsShown();
    if (text.size() < TextImport::shortestText) {
        view.sourceStrip().showSourceText(importedText_.fileContents());
        return;
    }
    importedText_.takePasted(text, settings_.scrollingHorizontally);
    // The view shows the text as taken (one string for both), where its
    // plain form differs from what was pasted (a no-break space as a blank).
    if (text.constData() != view.sourceStrip().sourceText().constData())
        view.sourceStrip().showSourceText(importedText_.fileContents());
    keepPastedText();
}

// ---- abandoning the text ---------------------------------------------------------------------

void TextImporter::abandonText()
{
    sounds_.play(SoundSlot::On);
    importedText_.abandon();
    levelBook_.restartCounting();
    updateAbandonTextItem();
    switchCustomiseMode();
}
