// Text mode in the line builder: where a line's text comes from (a file
// opened at launch, the resumed text, a repeat, a chosen start), the text line
// itself, and what the window shows of it: the level pop-up, the source text
// with the line selected, the keys of the text on the customisation keyboard.

#include "app/Controller.h"
#include "app/FileNotices.h"
#include "app/lessons/LevelBook.h"

#include "app/SourceTextView.h"
#include "exercises/LineRenderer.h"
#include "exercises/TextLine.h"
#include "exercises/TextSource.h"
#include "widgets/KeyButton.h"
#include "keyboard/KeyboardGeometry.h"
#include "widgets/Controls.h"
#include "text/Localization.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QPalette>
#include <QPushButton>

#include <algorithm>

void Controller::runTextSteps()
{
    ImportedText::Refusal refused;
    const TextSource::Outcome outcome = importedText().lineStart(&refused);
    // A file opened at launch or resumed that is no regular file or too large.
    if (!refused.path.isEmpty())
        fileNotices().tell(refused.path, localized("The file cannot be imported."), refused.reason);

    if (outcome.levelOff)
        PopUp::selectItemWithTag(levelMenu, 0);
    if (outcome.showText)
        findTextView->setPlainText(importedText().fileContents());
    if (outcome.resetTrainingSet) {
        // Space alone until the text adds its keys.
        levelBook().resetTrainingSet();
        for (int b = 0; b < selectionKeys.size(); ++b)
            if (KeyboardGeometry::isKeyHalf(b))
                selectionKeys[b]->setEnabled(false);
    }
    if (outcome.noteRecentDocument)
        noteRecentDocument(importedText().importedFileName());
    if (outcome.sourceControls) {
        showSourceTitle->setText(localized("Show source text ->"));
        QPalette p = showSourceTitle->palette();
        p.setColor(QPalette::WindowText, QColor::fromRgbF(0, 0.5f, 0, 1));
        showSourceTitle->setPalette(p);
        menuSource->setEnabled(true);
        menuSource->setChecked(false);
        showSourceButton->setEnabled(true);
    }
}

bool Controller::buildTextLine(LineRenderer &renderer, RenderedLine &line)
{
    LevelModel::TrainingSet set = levelBook().trainingSet();
    TextLine::Setup setup;
    setup.map = &keyboardLayout().map();
    setup.resmart = settings().resmart;
    setup.rightToLeft = keyboardLayout().map().rightToLeft;
    setup.thai = keyboardLayout().map().thai;
    setup.theFactor = settings().factor;
    setup.theFont = settings().font;
    setup.theCyan = settings().terminatorColor;
    setup.width = renderer.setup().width;

    const TextLine::Result result = importedText().buildLine(renderer, set, setup);
    levelBook().setTrainingSet(set);
    if (result.lightTrainingSet)
        lightTrainingSetKeys();
    if (result.textFinished)
        return false;

    line = renderer.line();

    // The line is selected in the source text.
    findTextView->selectTextRange(result.selection.start, result.selection.start + result.selection.length);
    return true;
}

void Controller::lightTrainingSetKeys()
{
    const LevelModel::TrainingSet &set = levelBook().trainingSet();
    for (int j = 1; j < set.top && j < int(set.select.size()); ++j) {
        const int code = set.select[size_t(j)];
        const int button = code & LevelModel::shiftFlag ? (code & 0x1FF) + LevelModel::shiftedEntryOffset : code;
        if (button >= 0 && button < selectionKeys.size() && KeyboardGeometry::isKeyHalf(button))
            selectionKeys[button]->setEnabled(true);
    }
}

bool Controller::textLineScrolls() const
{
    return importedText().textLineScrolls(keyboardLayout().map().rightToLeft);
}
