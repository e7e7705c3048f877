// Text mode in the line builder: where a line's text comes from (a file
// opened at launch, the resumed text, a repeat, a chosen start), the text line
// itself, and what the window shows of it: the level pop-up, the source text
// with the line selected, the keys of the text on the customisation keyboard.
// At the end of a line: a text used up while text mode goes on is summed up
// in the session log; the finished line of a horizontally scrolling text
// becomes the left context of the next line; the words typed with mistakes
// are collected for one more round; and after the last line of an imported
// text the text is let go and summed up.

#include "app/texts/TextMode.h"

#include "app/FileNotices.h"
#include "app/keyboards/KeyboardLayout.h"
#include "app/lessons/LevelBook.h"
#include "platform/Timer.h"
#include "app/record/SessionRecord.h"
#include "app/texts/ImportedText.h"
#include "app/texts/TextImporter.h"
#include "app/views/DrawerView.h"
#include "app/views/MainWindowView.h"
#include "app/views/SourceTextStrip.h"
#include "app/views/Views.h"
#include "engine/TypingEngine.h"
#include "settings/Settings.h"

#include "app/SourceTextView.h"
#include "exercises/LineRenderer.h"
#include "exercises/TextLine.h"
#include "exercises/TextSource.h"
#include "keyboard/KeyboardGeometry.h"
#include "widgets/Controls.h"
#include "text/Localization.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QPalette>
#include <QPushButton>

#include <algorithm>

TextMode::TextMode(const Views &views, const Settings &settings, ImportedText &importedText, LevelBook &levelBook,
                   const KeyboardLayout &keyboardLayout, const TypingEngine &engine, SessionRecord &sessionRecord,
                   FileNotices &fileNotices, TextImporter &textImporter, QObject *parent)
    : QObject(parent),
      views_(views),
      settings_(settings),
      importedText_(importedText),
      levelBook_(levelBook),
      keyboardLayout_(keyboardLayout),
      engine_(engine),
      sessionRecord_(sessionRecord),
      fileNotices_(fileNotices),
      textImporter_(textImporter)
{
}

void TextMode::runTextSteps()
{
    MainWindowView &view = *views_.main;
    ImportedText::Refusal refused;
    const TextSource::Outcome outcome = importedText_.lineStart(&refused);
    // A file opened at launch or resumed that is no regular file or too large.
    if (!refused.path.isEmpty())
        fileNotices_.tell(refused.path, localized("The file cannot be imported."), refused.reason);

    if (outcome.levelOff)
        view.selectLevel(0);
    if (outcome.showText)
        view.sourceStrip().showSourceText(importedText_.fileContents());
    if (outcome.resetTrainingSet) {
        // Space alone until the text adds its keys.
        levelBook_.resetTrainingSet();
        views_.drawer->darkenKeyHalves();
    }
    if (outcome.noteRecentDocument)
        textImporter_.noteRecentDocument(importedText_.importedFileName());
    if (outcome.sourceControls) {
        view.sourceStrip().showSourceTitle(false);
        view.setCommandEnabled(MainWindowView::Command::SourceText, true);
        view.checkCommand(MainWindowView::Command::SourceText, false);
        view.sourceStrip().setSourceButtonEnabled(true);
    }
}

bool TextMode::buildTextLine(LineRenderer &renderer, RenderedLine &line)
{
    LevelModel::TrainingSet set = levelBook_.trainingSet();
    TextLine::Setup setup;
    setup.map = &keyboardLayout_.map();
    setup.resmart = settings_.resmart;
    setup.rightToLeft = keyboardLayout_.map().rightToLeft;
    setup.thai = keyboardLayout_.map().thai;
    setup.theFactor = settings_.factor;
    setup.theFont = settings_.font;
    setup.theCyan = settings_.terminatorColor;
    setup.width = renderer.setup().width;

    const TextLine::Result result = importedText_.buildLine(renderer, set, setup);
    levelBook_.setTrainingSet(set);
    if (result.lightTrainingSet)
        lightTrainingSetKeys();
    if (result.textFinished)
        return false;

    line = renderer.line();

    // The line is selected in the source text.
    views_.main->sourceStrip().selectSourceTextRange(result.selection.start, result.selection.start + result.selection.length);
    return true;
}

void TextMode::lightTrainingSetKeys()
{
    const LevelModel::TrainingSet &set = levelBook_.trainingSet();
    for (int j = 1; j < set.top && j < int(set.select.size()); ++j) {
        const int code = set.select[size_t(j)];
        const int button = code & LevelModel::shiftFlag ? (code & 0x1FF) + LevelModel::shiftedEntryOffset : code;
        if (KeyboardGeometry::isKeyHalf(button))
            views_.drawer->setKeySelected(button, true);
    }
}

bool TextMode::textLineScrolls() const
{
    return importedText_.textLineScrolls(keyboardLayout_.map().rightToLeft);
}

void TextMode::endOfTextSteps()
{
    // The text went round to its start while text mode goes on: the stretch is
    // summed up and the next run-log line names the content again.
    if (importedText_.drop() && (importedText_.lastString() || importedText_.textReadPosition() == 0)
        && sessionRecord_.textWentRound())
        emit exerciseCountersFoldRequested(false);

    // (The finished line goes over to the second line field at the right
    // terminator, rightTerminator().)

    importedText_.lineFinished(engine_.line().string, settings_.font, keyboardLayout_.map().rightToLeft, settings_.repeatText);

    // The last line of the text: it is no longer remembered for the next start.
    if (importedText_.endAfterLastLine()) {
        if (sessionRecord_.closeStretch(false))
            emit exerciseCountersFoldRequested(false);
    }
}
