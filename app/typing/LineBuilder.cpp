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
    : parts_(parts)
{
}

void LineBuilder::buildNextLine()
{
    if (!parts_.importedText.isFound() && !parts_.importedText.drop() && !parts_.importedText.lastString())
        parts_.sourceTextPanel.closeSourceText(SourceTextPanel::ToolbarDuringResize::HiddenOutsideCustomiseMode);   // a level line has no source text

    // Where the line comes from: an imported text (drop) or the level.
    parts_.textMode.runTextSteps();

    LineRenderer renderer = newLineRenderer();
    renderer.colourPhase = parts_.engine.colourPhase();
    renderer.lostCode = parts_.lineOnScreen.lostCode();

    // A text line: the characters of the text mapped to keystrokes, cut at a
    // word boundary and cleaned of surplus blanks.
    RenderedLine line;
    const bool textLine = parts_.importedText.drop() && parts_.textMode.buildTextLine(renderer, line);
    if (!textLine)
        line = renderLevelLine(renderer);
    // The text may have ended inside the line (its last line).
    renderer.setup().drop = parts_.importedText.drop();
    renderer.setup().lastString = parts_.importedText.lastString();
    parts_.lineOnScreen.keepLostCode(renderer.lostCode);

    // Display: the line's colours, the guidance for its first keystroke.
    renderer.finishColours(line);
    parts_.lineOnScreen.guideFirstKeystroke(line);
    renderer.finishStart(line);
    parts_.lineOnScreen.takeRenderedLine(line);

    // The line comes in as the engine's line, the cursor at its start, its
    // mistakes cleared; the clock waits for the start of typing.
    parts_.engine.showLine(line, parts_.importedText.drop(), parts_.importedText.lastString(), renderer.colourPhase);
    parts_.textImporter.updateAbandonTextItem();
}

LineRenderer LineBuilder::newLineRenderer() const
{
    LineRenderer::Setup setup;
    setup.map = &parts_.keyboardLayout.map();
    setup.translate = parts_.keyboardLayout.translate();
    setup.keyboardType = parts_.settings.keyboardType;
    setup.drop = parts_.importedText.drop();
    setup.lastString = parts_.importedText.lastString();
    setup.isProportional = parts_.settings.mixedStringFont;
    setup.theFont = parts_.settings.font;
    setup.dark = parts_.lifecycle.darkAppearance();
    return LineRenderer(setup);
}

// The keys: drawn from the training set, favouring the level's new keys and
// the keys mistyped, rendered until the line is full, then cut.
RenderedLine LineBuilder::renderLevelLine(LineRenderer &renderer)
{
    renderer.setup().drop = parts_.importedText.drop();
    renderer.setup().lastString = parts_.importedText.lastString();
    LevelLineGenerator::Situation situation;
    situation.theLevel = parts_.settings.level;
    situation.levelInc = parts_.levelBook.levelInc();
    // The level's new keys that this layout types (the level may hold others).
    situation.newKeys = LevelModel::typableEntries(parts_.levelBook.newKeysOf(parts_.settings.level), [this](int slot) {
        return parts_.keyboardLayout.map().hasCharacter(slot);
    });
    situation.stati = parts_.engine.keyStatistics().stati;
    situation.selectedButtons = parts_.views.drawer->customisationKeysLit();
    for (int k = 0; k < LevelModel::keyCount; ++k)
        situation.F[size_t(k)] = parts_.lineOnScreen.fingers()[size_t(k)];
    LevelModel::TrainingSet set = parts_.levelBook.trainingSet();

    LevelLineGenerator generator;
    const RenderedLine line = renderer.renderLevelLine(generator, set, situation);
    parts_.levelBook.setTrainingSet(set);
    return line;
}
