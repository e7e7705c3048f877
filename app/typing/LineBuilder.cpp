// The line builder: the next line from an imported text or the level.

#include "app/typing/LineBuilder.h"
#include "app/views/DrawerView.h"
#include "app/views/Views.h"

#include "app/Lifecycle.h"
#include "app/keyboards/KeyboardLayout.h"
#include "app/lessons/LevelBook.h"
#include "app/texts/ImportedText.h"
#include "app/texts/SourceTextPanel.h"
#include "app/texts/TextImporter.h"
#include "app/texts/TextMode.h"
#include "app/typing/LineOnScreen.h"
#include "settings/Settings.h"

#include "engine/TypingEngine.h"
#include "exercises/LevelModel.h"
#include "exercises/LineGenerator.h"
#include "exercises/LineRenderer.h"

LineBuilder::LineBuilder(const Parts &parts)
    : views(parts.views), settings(parts.settings), importedText(parts.importedText), levelBook(parts.levelBook),
      keyboardLayout(parts.keyboardLayout), engine(parts.engine), textMode(parts.textMode),
      textImporter(parts.textImporter), sourceTextPanel(parts.sourceTextPanel), lifecycle(parts.lifecycle),
      lineOnScreen(parts.lineOnScreen)
{
}

void LineBuilder::buildNextLine()
{
    if (!importedText.isFound() && !importedText.drop() && !importedText.lastString())
        sourceTextPanel.closeSourceText(SourceTextPanel::ToolbarDuringResize::HiddenOutsideCustomiseMode);   // a level line has no source text

    // Where the line comes from: an imported text (drop) or the level.
    textMode.runTextSteps();

    LineRenderer renderer = newLineRenderer();
    renderer.colourPhase = engine.colourPhase();
    renderer.lostCode = lineOnScreen.lostCode();

    // A text line: the characters of the text mapped to keystrokes, cut at a
    // word boundary and cleaned of surplus blanks.
    RenderedLine line;
    const bool textLine = importedText.drop() && textMode.buildTextLine(renderer, line);
    if (!textLine)
        line = renderLevelLine(renderer);
    // The text may have ended inside the line (its last line).
    renderer.setup().drop = importedText.drop();
    renderer.setup().lastString = importedText.lastString();
    lineOnScreen.keepLostCode(renderer.lostCode);

    // Display: the line's colours, the guidance for its first keystroke.
    renderer.finishColours(line);
    lineOnScreen.guideFirstKeystroke(line);
    renderer.finishStart(line);
    lineOnScreen.takeRenderedLine(line);

    // The line comes in as the engine's line, the cursor at its start, its
    // mistakes cleared; the clock waits for the start of typing.
    engine.showLine(line, importedText.drop(), importedText.lastString(), renderer.colourPhase);
    textImporter.updateAbandonTextItem();
}

LineRenderer LineBuilder::newLineRenderer() const
{
    LineRenderer::Setup setup;
    setup.map = &keyboardLayout.map();
    setup.translate = keyboardLayout.translate();
    setup.keyboardType = settings.keyboardType;
    setup.drop = importedText.drop();
    setup.lastString = importedText.lastString();
    setup.isProportional = settings.mixedStringFont;
    setup.theFont = settings.font;
    setup.dark = lifecycle.darkAppearance();
    return LineRenderer(setup);
}

// The keys: drawn from the training set, favouring the level's new keys and
// the keys mistyped, rendered until the line is full, then cut.
RenderedLine LineBuilder::renderLevelLine(LineRenderer &renderer)
{
    renderer.setup().drop = importedText.drop();
    renderer.setup().lastString = importedText.lastString();
    LevelLineGenerator::Situation situation;
    situation.theLevel = settings.level;
    situation.levelInc = levelBook.levelInc();
    // The level's new keys that this layout types (the level may hold others).
    situation.newKeys = LevelModel::typableEntries(levelBook.newKeysOf(settings.level), [this](int slot) {
        return keyboardLayout.map().hasCharacter(slot);
    });
    situation.stati = engine.keyStatistics().stati;
    situation.selectedButtons = views.drawer->customisationKeysLit();
    for (int k = 0; k < LevelModel::keyCount; ++k)
        situation.F[size_t(k)] = lineOnScreen.fingers()[size_t(k)];
    LevelModel::TrainingSet set = levelBook.trainingSet();

    LevelLineGenerator generator;
    const RenderedLine line = renderer.renderLevelLine(generator, set, situation);
    levelBook.setTrainingSet(set);
    return line;
}
