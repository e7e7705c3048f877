// The source-text panel: the whole imported text below the typing area, with
// the line being typed selected.  A passage marked with the mouse and applied
// starts the next line at its first character.  The window grows to make room
// for the panel and shrinks back when it closes, in an animated change that
// has ended when the operation returns; the toolbar is hidden around the
// change, so that the content keeps its size, and shown again afterwards.

#include "app/texts/SourceTextPanel.h"

#include "app/InterfaceControls.h"
#include "app/Lifecycle.h"
#include "app/ProgramState.h"
#include "app/Sounds.h"
#include "app/Toolbar.h"
#include "app/texts/ImportedText.h"
#include "app/views/MainWindowView.h"
#include "app/views/Views.h"
#include "settings/Settings.h"
#include "app/settings/SettingsChanges.h"

#include "app/MainWindow.h"
#include "app/SourceTextView.h"
#include "exercises/TextImport.h"
#include "exercises/TextSource.h"
#include "widgets/Alert.h"
#include "widgets/Controls.h"
#include "text/Localization.h"
#include "widgets/Drawer.h"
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

QColor darkGreen() { return QColor::fromRgbF(0, 0.5f, 0, 1); }
QColor systemBlue() { return QColor::fromRgbF(0, 0.478f, 1, 1); }

void setTitle(QLabel *title, const char *text, const QColor &colour)
{
    title->setText(localized(text));
    QPalette p = title->palette();
    p.setColor(QPalette::WindowText, colour);
    title->setPalette(p);
}

}

SourceTextPanel::SourceTextPanel(const InterfaceControls &controls, const Views &views,
                                 SettingsChanges &settingsChanges, ProgramState &programState,
                                 ImportedText &importedText, Sounds &sounds, Toolbar &toolbar,
                                 const Lifecycle &lifecycle, LineSteps steps, QObject *parent)
    : QObject(parent), controls_(controls), views_(views), settings_(settingsChanges.settings()),
      settingsChanges_(settingsChanges), programState_(programState), importedText_(importedText), sounds_(sounds),
      toolbar_(toolbar), lifecycle_(lifecycle), steps_(std::move(steps))
{
}

// ---- the window's height --------------------------------------------------------------------------

void SourceTextPanel::placeSourcePanel(int contentHeight)
{
    // The view fills the room below the typing area; the labels and the apply
    // button make a row along the lower edge.
    const int row = contentHeight - 32;
    const int top = closedContentHeight + 2;
    views_.main->placeSourceText(left, top, width, row);
}

void SourceTextPanel::animateWindowHeight(int height)
{
    const InterfaceControls &c = controls_;
    QWidget *content = c.window->centralWidget();
    if (QLayout *layout = c.window->layout())
        layout->invalidate();
    // The menu bar and a toolbar that stays shown keep their room.
    const int chrome = std::max(0, c.window->sizeHint().height() - content->height());
    height = std::max(height, chrome + closedContentHeight);
    const int fromHeight = c.window->height();
    const int windowWidth = c.window->width();

    // The window keeps its top-left corner; one that would grow beyond the
    // screen's lower edge (the keyboard below it included) moves up as far as
    // it must, never above the screen's top.
    const QPoint from = c.window->pos();
    int toY = from.y();
    if (height > fromHeight && c.window->isVisible())
        if (QScreen *screen = c.window->screen()) {
            const QRect area = screen->availableGeometry();
            int below = c.drawer && c.drawer->isVisible() ? c.drawer->frameGeometry().height() : 0;
            // A toolbar to be shown again afterwards needs its room too.
            below += toolbar_.heightToComeBack();
            const int overhang = c.window->frameGeometry().bottom() + (height - fromHeight) + below - area.bottom();
            if (overhang > 0)
                toY = std::max(area.top(), from.y() - overhang);
        }

    const bool wasBusy = programState_.busy();
    programState_.setBusy(true);
    WindowAnimation::run(MainWindow::animationResizeTime(), [&](double progress) {
        const int contentHeight =
            std::max(closedContentHeight, WindowAnimation::between(fromHeight, height, progress) - chrome);
        content->setFixedHeight(contentHeight);
        placeSourcePanel(contentHeight);
        c.window->setFixedSize(windowWidth, chrome + contentHeight);
        if (toY != from.y())
            c.window->move(from.x(), WindowAnimation::between(from.y(), toY, progress));
    });
    programState_.setBusy(wasBusy);
}

// ---- opening and closing --------------------------------------------------------------------------

void SourceTextPanel::sourceTextStart(QObject *)
{
    const InterfaceControls &c = controls_;
    // The content keeps its size: the toolbar goes while the window changes.
    if (!settings_.resetToolbar)
        toolbar_.hideForNow();
    views_.main->focusTypingField();

    if (c.findTextView->isHidden()) {
        sounds_.play(SoundSlot::On);
        views_.main->setSourceTextShown(true);
        c.findTextView->selectCurrentLine();
        setTitle(c.showSourceTitle, "Hide source text ->", systemBlue());
        c.menuSource->setChecked(true);
        c.showSourceButton->setChecked(true);
        c.window->repaint();
        animateWindowHeight(openHeight);
        c.findTextView->ensureCursorVisible();   // the view has its height only now
    } else {
        sounds_.play(SoundSlot::Off);
        setTitle(c.showSourceTitle, "Show source text ->", darkGreen());
        animateWindowHeight(lifecycle_.normalWindowFrame().height());
        views_.main->setSourceTextShown(false);
        c.menuSource->setChecked(false);
        c.showSourceButton->setChecked(false);
    }

    toolbar_.showAgain();
    c.showSourceButton->setEnabled(true);
    c.menuSource->setEnabled(true);
}

void SourceTextPanel::closeSourceText(ToolbarDuringResize rule)
{
    const InterfaceControls &c = controls_;
    if (c.findTextView->isHidden())
        return;
    const bool toolbarGoes = rule != ToolbarDuringResize::Kept && toolbar_.isBuilt();
    if (toolbarGoes) {
        settingsChanges_.set(Setting::resetToolbar, false);
        if (rule == ToolbarDuringResize::HiddenWhenShown || !programState_.customiseMode())
            toolbar_.hideForNow();
    }
    animateWindowHeight(lifecycle_.normalWindowFrame().height());
    if (toolbarGoes)
        toolbar_.showAgain();
    views_.main->setSourceTextShown(false);
    c.showSourceButton->setChecked(false);
}

// ---- applying a passage ---------------------------------------------------------------------------

void SourceTextPanel::findApply(QObject *)
{
    const InterfaceControls &c = controls_;
    // A new start in the middle of a mode switch or an animation would start
    // a line there: the button acts only while a text is being typed.
    if (programState_.customiseMode() || programState_.busy())
        return;
    const std::optional<int> marked = c.findTextView->markedTextStart();
    if (marked && importedText_.fileEnd() > 0) {
        sounds_.play(SoundSlot::End);
        // The passage's first character; its end is of no use.
        importedText_.chooseStart(std::clamp(int32_t(*marked), 0, int32_t(importedText_.fileEnd()) - 1));
        steps_.homeLabelling();
        // The line being typed is given up: its time counts nowhere.
        steps_.abandonTypingLine();
        // Busy until the next line is ready, as after a finished line: no key
        // and no second start reach the line that slides in.
        steps_.setBusy(true, BusyControls::WorkingAndApplyButton);
        programState_.setLineBeingTyped(false);
        for (QAction *item : {c.modeMenu, c.menuPreferences, c.menuShowHide, c.menuCheck, c.menuFile, c.menuLevel,
                              c.menuAbout, c.menuHandling, c.modeMenuI, c.modeMenuII, c.windowMenu, c.menuMini,
                              c.menuMisc, c.menuSelect, c.menuCopy, c.menuPaste, c.menuRestore, c.menuDrawer})
            item->setEnabled(false);
        emit nextLineRequested();
        return;
    }
    c.findTextView->selectCurrentLine();
    sounds_.play(SoundSlot::Wrong);
    AlertSpec alert;
    alert.message = QStringLiteral("%1\n\n%2").arg(localized("Nothing is selected"),
                                                   localized("Mark any part in the text using the mouse"));
    alert.buttons = QStringList{localized("Continue selection"), localized("Cancel selection")};
    alert.critical = true;
    Alerts::beginSheet(c.window, alert, [this](int returnCode, bool) { applyWithoutMarkAnswered(returnCode); });
}

void SourceTextPanel::applyWithoutMarkAnswered(int returnCode)
{
    const InterfaceControls &c = controls_;
    if (returnCode == Alerts::firstButton) {
        sounds_.play(SoundSlot::Off);
        c.findTextView->setFocus();
    } else {
        sounds_.play(SoundSlot::End);
        views_.main->focusTypingField();
    }
}
