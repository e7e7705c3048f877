// The source-text panel: the whole imported text below the typing area, with
// the line being typed selected.  A passage marked with the mouse and applied
// starts the next line at its first character.  The window grows to make room
// for the panel and shrinks back when it closes, in an animated change that
// has ended when the operation returns; the toolbar is hidden around the
// change, so that the content keeps its size, and shown again afterwards.

#include "app/Controller.h"
#include "app/Toolbar.h"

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

// ---- the window's height --------------------------------------------------------------------------

void Controller::placeSourcePanel(int contentHeight)
{
    // The view fills the room below the typing area; the labels and the apply
    // button make a row along the lower edge.
    const int row = contentHeight - 32;
    const int top = closedContentHeight + 2;
    findTextView->setGeometry(left, top, width, std::max(0, row - 6 - top));
    theSelectTextField->setGeometry(left, row, 330, 24);
    theApplyTextField->setGeometry(left + 338, row, 240, 24);
    theRoundButton->setGeometry(left + 586, row - 2, 44, 28);
}

void Controller::animateWindowHeight(int height)
{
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
            int below = drawer && drawer->isVisible() ? drawer->frameGeometry().height() : 0;
            // A toolbar to be shown again afterwards needs its room too.
            below += toolbar().heightToComeBack();
            const int overhang = window->frameGeometry().bottom() + (height - fromHeight) + below - area.bottom();
            if (overhang > 0)
                toY = std::max(area.top(), from.y() - overhang);
        }

    const bool wasBusy = programState().busy();
    programState().setBusy(true);
    WindowAnimation::run(MainWindow::animationResizeTime(), [&](double progress) {
        const int contentHeight =
            std::max(closedContentHeight, WindowAnimation::between(fromHeight, height, progress) - chrome);
        content->setFixedHeight(contentHeight);
        placeSourcePanel(contentHeight);
        window->setFixedSize(windowWidth, chrome + contentHeight);
        if (toY != from.y())
            window->move(from.x(), WindowAnimation::between(from.y(), toY, progress));
    });
    programState().setBusy(wasBusy);
}

// ---- opening and closing --------------------------------------------------------------------------

void Controller::sourceTextStart(QObject *)
{
    // The content keeps its size: the toolbar goes while the window changes.
    if (!settings().resetToolbar)
        toolbar().hideForNow();
    theTextField->setFocus();

    if (findTextView->isHidden()) {
        sounds().play(SoundSlot::On);
        findTextView->show();
        findTextView->selectCurrentLine();
        theApplyTextField->show();
        theSelectTextField->show();
        setTitle(showSourceTitle, "Hide source text ->", systemBlue());
        theRoundButton->show();
        menuSource->setChecked(true);
        showSourceButton->setChecked(true);
        window->repaint();
        animateWindowHeight(openHeight);
        findTextView->ensureCursorVisible();   // the view has its height only now
    } else {
        sounds().play(SoundSlot::Off);
        setTitle(showSourceTitle, "Show source text ->", darkGreen());
        animateWindowHeight(lifecycle().normalWindowFrame().height());
        findTextView->hide();
        theApplyTextField->hide();
        theSelectTextField->hide();
        theRoundButton->hide();
        menuSource->setChecked(false);
        showSourceButton->setChecked(false);
    }

    toolbar().showAgain();
    showSourceButton->setEnabled(true);
    menuSource->setEnabled(true);
}

void Controller::closeSourceText(ToolbarDuringResize rule)
{
    if (findTextView->isHidden())
        return;
    const bool toolbarGoes = rule != ToolbarDuringResize::Kept && toolbar().isBuilt();
    if (toolbarGoes) {
        settings().resetToolbar = false;
        if (rule == ToolbarDuringResize::HiddenWhenShown || !programState().customiseMode())
            toolbar().hideForNow();
    }
    animateWindowHeight(lifecycle().normalWindowFrame().height());
    if (toolbarGoes)
        toolbar().showAgain();
    findTextView->hide();
    theApplyTextField->hide();
    theSelectTextField->hide();
    theRoundButton->hide();
    showSourceButton->setChecked(false);
}

// ---- applying a passage ---------------------------------------------------------------------------

void Controller::findApply(QObject *)
{
    // A new start in the middle of a mode switch or an animation would start
    // a line there: the button acts only while a text is being typed.
    if (programState().customiseMode() || programState().busy())
        return;
    const std::optional<int> marked = findTextView->markedTextStart();
    if (marked && importedText().fileEnd() > 0) {
        sounds().play(SoundSlot::End);
        // The passage's first character; its end is of no use.
        importedText().chooseStart(std::clamp(int32_t(*marked), 0, int32_t(importedText().fileEnd()) - 1));
        homeLabelling();
        // The line being typed is given up: its time counts nowhere.
        abandonTypingLine();
        // Busy until the next line is ready, as after a finished line: no key
        // and no second start reach the line that slides in.
        setBusy(true, BusyControls::WorkingAndApplyButton);
        programState().setLineBeingTyped(false);
        for (QAction *item : {modeMenu, menuPreferences, menuShowHide, menuCheck, menuFile, menuLevel, menuAbout,
                              menuHandling, modeMenuI, modeMenuII, windowMenu, menuMini, menuMisc, menuSelect,
                              menuCopy, menuPaste, menuRestore, menuDrawer})
            item->setEnabled(false);
        emit nextLineRequested();
        return;
    }
    findTextView->selectCurrentLine();
    sounds().play(SoundSlot::Wrong);
    AlertSpec alert;
    alert.message = QStringLiteral("%1\n\n%2").arg(localized("Nothing is selected"),
                                                   localized("Mark any part in the text using the mouse"));
    alert.buttons = QStringList{localized("Continue selection"), localized("Cancel selection")};
    alert.critical = true;
    Alerts::beginSheet(window, alert, [this](int returnCode, bool) { applyWithoutMarkAnswered(returnCode); });
}

void Controller::applyWithoutMarkAnswered(int returnCode)
{
    if (returnCode == Alerts::firstButton) {
        sounds().play(SoundSlot::Off);
        findTextView->setFocus();
    } else {
        sounds().play(SoundSlot::End);
        theTextField->setFocus();
    }
}

// ---- a change of the text by the user ------------------------------------------------------------

void Controller::textDidChange()
{
    // A paste into the view: the pasted text becomes the imported text, typed
    // from its first character at the next line (the line being typed ends as
    // it is).
    const QString text = findTextView->toPlainText();
    if (text.size() < TextImport::shortestText) {
        findTextView->setPlainText(importedText().fileContents());
        return;
    }
    importedText().takePasted(text, settings().scrollingHorizontally);
    // The view shows the text as taken (one string for both), where its
    // plain form differs from what was pasted (a no-break space as a blank).
    if (text.constData() != findTextView->text().constData())
        findTextView->setPlainText(importedText().fileContents());
    keepPastedText();
}
