// The source-text panel: the whole imported text below the typing area, with
// the line being typed selected.  A passage marked with the mouse and applied
// starts the next line at its first character.  The window grows to make room
// for the panel and shrinks back when it closes, in an animated change that
// has ended when the operation returns; the toolbar is hidden around the
// change, so that the content keeps its size, and shown again afterwards.

#include "app/texts/SourceTextPanel.h"

#include "app/Lifecycle.h"
#include "app/ProgramState.h"
#include "app/Sounds.h"
#include "app/Toolbar.h"
#include "app/texts/ImportedText.h"
#include "app/views/DrawerView.h"
#include "app/views/MainWindowView.h"
#include "app/views/SourceTextStrip.h"
#include "app/views/Views.h"
#include "app/settings/SettingsChanges.h"

#include "app/MainWindow.h"
#include "app/SourceTextView.h"
#include "exercises/TextImport.h"
#include "widgets/Alert.h"
#include "text/Localization.h"
#include "platform/WindowAnimation.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPalette>
#include <QProgressBar>
#include <QSpinBox>
#include <QPushButton>
#include <QScreen>
#include <QTextCursor>

#include <algorithm>

namespace {

constexpr int openHeight = 440;            // the window's height while the panel is open
constexpr int closedContentHeight = 297;   // the content without the panel (the interface's size)
constexpr int left = 22;                   // the typing line's left edge and width
constexpr int width = 630;

}

SourceTextPanel::SourceTextPanel(const Views &views, SettingsChanges &settingsChanges, ProgramState &programState,
                                 ImportedText &importedText, Sounds &sounds, Toolbar &toolbar,
                                 const Lifecycle &lifecycle, QObject *parent)
    : QObject(parent),
      views_(views),
      settings_(settingsChanges.settings()), settingsChanges_(settingsChanges),
      programState_(programState),
      importedText_(importedText),
      sounds_(sounds),
      toolbar_(toolbar),
      lifecycle_(lifecycle)
{
}

// ---- the window's height --------------------------------------------------------------------------

void SourceTextPanel::placeSourcePanel(int contentHeight)
{
    // The view fills the room below the typing area; the labels and the apply
    // button make a row along the lower edge.
    const int row = contentHeight - 32;
    const int top = closedContentHeight + 2;
    views_.main->sourceStrip().placeSourceText(left, top, width, row);
}

void SourceTextPanel::animateWindowHeight(int height)
{
    MainWindow *window = views_.main->window();
    QWidget *content = window->centralWidget();
    if (QLayout *layout = window->layout())
        layout->invalidate();
    // The menu bar and a toolbar that stays shown keep their room.
    const int chrome = std::max(0, window->sizeHint().height() - content->height());
    height = std::max(height, chrome + closedContentHeight);
    const int fromHeight = window->height();
    const int windowWidth = window->width();

    // The window keeps its top-left corner; one that would grow beyond the
    // screen's lower edge (the keyboard below it included) moves up as far as
    // it must, never above the screen's top.
    const QPoint from = window->pos();
    int toY = from.y();
    if (height > fromHeight && window->isVisible())
        if (QScreen *screen = window->screen()) {
            const QRect area = screen->availableGeometry();
            int below = views_.drawer ? views_.drawer->heightShown() : 0;
            // A toolbar to be shown again afterwards needs its room too.
            below += toolbar_.heightToComeBack();
            const int overhang = window->frameGeometry().bottom() + (height - fromHeight) + below - area.bottom();
            if (overhang > 0)
                toY = std::max(area.top(), from.y() - overhang);
        }

    const bool wasBusy = programState_.busy();
    programState_.beginQuietBusySpell();
    WindowAnimation::run(MainWindow::animationResizeTime(), [&](double progress) {
        const int contentHeight =
            std::max(closedContentHeight, WindowAnimation::between(fromHeight, height, progress) - chrome);
        content->setFixedHeight(contentHeight);
        placeSourcePanel(contentHeight);
        window->setFixedSize(windowWidth, chrome + contentHeight);
        if (toY != from.y())
            window->move(from.x(), WindowAnimation::between(from.y(), toY, progress));
    });
    if (!wasBusy)
        programState_.endQuietBusySpell();
}

// ---- opening and closing --------------------------------------------------------------------------

void SourceTextPanel::sourceTextStart()
{
    MainWindowView &view = *views_.main;
    // The content keeps its size: the toolbar goes while the window changes.
    if (!toolbar_.showsAgain())
        toolbar_.hideForNow();
    view.focusTypingField();

    if (!view.sourceStrip().sourceTextShown()) {
        sounds_.play(SoundSlot::On);
        view.sourceStrip().setSourceTextShown(true);
        view.sourceStrip().selectSourceTextLine();
        view.sourceStrip().showSourceTitle(true);
        view.checkCommand(MainWindowView::Command::SourceText, true);
        view.sourceStrip().markSourceButton(true);
        view.window()->repaint();
        animateWindowHeight(openHeight);
        view.sourceStrip().scrollSourceTextToCursor();   // the view has its height only now
    } else {
        sounds_.play(SoundSlot::Off);
        view.sourceStrip().showSourceTitle(false);
        animateWindowHeight(lifecycle_.normalWindowFrame().height());
        view.sourceStrip().setSourceTextShown(false);
        view.checkCommand(MainWindowView::Command::SourceText, false);
        view.sourceStrip().markSourceButton(false);
    }

    toolbar_.showAgain();
    view.sourceStrip().setSourceButtonEnabled(true);
    view.setCommandEnabled(MainWindowView::Command::SourceText, true);
}

void SourceTextPanel::closeSourceText(ToolbarDuringResize rule)
{
    MainWindowView &view = *views_.main;
    if (!view.sourceStrip().sourceTextShown())
        return;
    const bool toolbarGoes = rule != ToolbarDuringResize::Kept && toolbar_.isBuilt();
    if (toolbarGoes) {
        toolbar_.setShowsAgain(false);
        if (rule == ToolbarDuringResize::HiddenWhenShown || !programState_.customiseMode())
            toolbar_.hideForNow();
    }
    animateWindowHeight(lifecycle_.normalWindowFrame().height());
    if (toolbarGoes)
        toolbar_.showAgain();
    view.sourceStrip().setSourceTextShown(false);
    view.sourceStrip().markSourceButton(false);
}

// ---- applying a passage ---------------------------------------------------------------------------

void SourceTextPanel::findApply()
{
    MainWindowView &view = *views_.main;
    // A new start in the middle of a mode switch or an animation would start
    // a line there: the button acts only while a text is being typed.
    if (programState_.customiseMode() || programState_.busy())
        return;
    const std::optional<int> marked = view.sourceStrip().markedSourceTextStart();
    if (marked && importedText_.fileEnd() > 0) {
        sounds_.play(SoundSlot::End);
        // The passage's first character; its end is of no use.
        importedText_.chooseStart(std::clamp(int32_t(*marked), 0, int32_t(importedText_.fileEnd()) - 1));
        emit homeLabellingRequested();
        // The line being typed is given up: its time counts nowhere.
        emit typingLineAbandonRequested();
        // Busy until the next line is ready, as after a finished line: no key
        // and no second start reach the line that slides in.
        programState_.beginBusySpell(BusyControls::WorkingAndApplyButton);
        programState_.lineEnds();
        emit nextLineRequested();
        return;
    }
    view.sourceStrip().selectSourceTextLine();
    sounds_.play(SoundSlot::Wrong);
    AlertContent alert;
    alert.message = QStringLiteral("%1\n\n%2").arg(localized("Nothing is selected"),
                                                   localized("Mark any part in the text using the mouse"));
    alert.buttons = QStringList{localized("Continue selection"), localized("Cancel selection")};
    alert.critical = true;
    Alerts::beginSheet(view.window(), alert, [this](int returnCode, bool) { applyWithoutMarkAnswered(returnCode); });
}

void SourceTextPanel::applyWithoutMarkAnswered(int returnCode)
{
    if (returnCode == Alerts::firstButton) {
        sounds_.play(SoundSlot::Off);
        views_.main->sourceStrip().focusSourceText();
    } else {
        sounds_.play(SoundSlot::End);
        views_.main->focusTypingField();
    }
}
