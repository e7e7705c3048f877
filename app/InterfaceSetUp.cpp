#include "app/Controller.h"

#include "app/Globals.h"
#include "app/MyParentWindow.h"
#include "app/MyTextView.h"
#include "widgets/Controls.h"
#include "text/Localization.h"
#include "widgets/StyledTextField.h"

#include <QAction>
#include <QColorDialog>
#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QTabWidget>

namespace {

// The typing line in the main window, and the height of the window's content.
constexpr QRectF typingLine(22.5, 117.5, 630, 60);   // measured from the bottom edge
constexpr qreal contentHeight = 297;

// A green field with white text.
void paintGreen(QWidget *w)
{
    paintBackground(w, QColor::fromRgbF(0, 0.5f, 0, 1));
    QPalette p = w->palette();
    p.setColor(QPalette::WindowText, Qt::white);
    w->setPalette(p);
}

}

void Controller::setUpInterface()
{
    // 1. The main window starts centred and invisible; the start-up fade shows it.
    if (QScreen *screen = window->screen()) {
        const QRect area = screen->availableGeometry();
        window->move(area.center() - QPoint(window->width() / 2, window->height() / 2));
    }
    window->setWindowOpacity(0.0);

    // 2. Keyboard shortcuts (Command is Ctrl here; an upper-case letter adds Shift).
    const struct { QAction *item; const char *keys; } shortcuts[] = {
        {menuQuantityMain, "Ctrl+1"}, {menuQualityMain, "Ctrl+2"}, {menuAccuracyMain, "Ctrl+3"},
        {modeMenuI, "Ctrl+4"}, {modeMenuII, "Ctrl+4"}, {menuTermSpace, "Ctrl+5"}, {menuTermLF, "Ctrl+6"},
        {menuTermTab, "Ctrl+7"}, {menuMetronomeOff, "Ctrl+0"}, {menuSelect, "Ctrl+Shift+A"},
        {menuBackground, "Ctrl+B"}, {menuCopy, "Ctrl+Shift+C"}, {menuDrawer, "Ctrl+D"},
        {menuFirst, "Ctrl+Shift+F"}, {menuImport, "Ctrl+I"}, {menuLast, "Ctrl+Shift+L"},
        {menuLev, "Ctrl+Shift+M"}, {menuNext, "Ctrl+Shift+N"}, {menuPriority, "Ctrl+O"},
        {menuPrev, "Ctrl+Shift+P"}, {menuOff, "Ctrl+Shift+Q"}, {menuRestore, "Ctrl+Shift+R"},
        {menuSoundSetOFF, "Ctrl+S"}, {menuShowToolbar, "Ctrl+T"}, {menuCheck, "Ctrl+U"},
        {menuPaste, "Ctrl+Shift+V"}, {menuRepeatText, "Ctrl+W"}, {menuSource, "Ctrl+X"}};
    for (const auto &s : shortcuts) {
        s.item->setShortcut(QKeySequence(QString::fromLatin1(s.keys)));
        s.item->setShortcutContext(Qt::ApplicationShortcut);
    }

    // 3. The source-text view.
    menuSource->setEnabled(false);
    menuSource->setChecked(false);
    menuPasteboard->setEnabled(false);
    findTextView->setToolTip(localized("Mark any part in the text using the mouse and then apply the selection"));
    findTextView->setFont(Fonts::font(QStringLiteral("Lucida Grande"), 12));
    findTextView->setOutlets(theTextField, theSelectTextField, theApplyTextField, window, theRoundButton);
    theRoundButton->setFocusPolicy(Qt::NoFocus);   // a click leaves the focus in the view
    theRoundButton->setEnabled(false);             // until the view has the focus
    // Only the user's own changes of the view's text reach its handler.
    QObject::connect(findTextView, &MyTextView::textDidChange, this, &Controller::textDidChange);
    paintGreen(theSelectTextField);
    paintGreen(theApplyTextField);

    // 4. Rest heights of the pointers; a jolt moves a lower pointer 2 px down
    // and an upper pointer 2 px up.
    bottop = float(pointerBot->y());
    botbot = bottop + 2;
    topbot = float(pointerTop->y());
    toptop = topbot - 2;

    // 5. The source-text panel starts closed.
    findTextView->verticalScrollBar()->setSingleStep(10);
    placeSourcePanel(int(contentHeight));
    findTextView->hide();
    theApplyTextField->hide();
    theSelectTextField->hide();
    theRoundButton->hide();
    switchBox->hide();
    showSourceButton->hide();
    showSourceTitle->hide();

    // 6.
    theTabView->setCurrentIndex(0);

    // 7. Pop-up items keep the enabled state the program gives them (a combo
    // box never enables its items by itself).
    // The run-log chooser's middle item is a separator line between the
    // path and the command that chooses another.
    if (const int line = PopUp::indexOfItemWithTag(runLogPath, 1); line >= 0) {
        runLogPath->setItemData(line, QStringLiteral("separator"), Qt::AccessibleDescriptionRole);
        PopUp::setItemEnabled(runLogPath, line, false);
    }

    // 8.
    pointerBot->hide();
    pointerTop->hide();
    pointerBotSolid->hide();
    pointerTopSolid->hide();

    // 9. The sound pop-ups offer the program's sounds, a custom entry and the
    // command that assigns a file; the window and text classes play by copies
    // of four titles.
    fillSoundPopUps();
    // From here on the controller follows its signals (the copies among them).
    connectSignals();
    restoreDefaultSounds(this);

    // 10. The shared colour panel.
    theColorPanel = ColorPanel::shared();
    theColorPanel->setWindowFlag(Qt::WindowStaysOnTopHint, true);
    ColorPanel::showOpacity(false);
    theColorPanel->move(0, 0);
    theColorPanel->resize(300, 600);

    // 11. The typing line: a 630 x 60 strip whose two fields rest just below
    // its visible area until a line slides in.
    const QRect line = QRectF(typingLine.x(), contentHeight - typingLine.y() - typingLine.height(),
                              typingLine.width(), typingLine.height()).toRect();
    viewString = new QWidget(window->centralWidget());
    viewString->setObjectName(QStringLiteral("viewString"));
    viewString->setGeometry(line);
    viewString->setToolTip(localized("Type the character placed between sliders"));
    for (StyledTextField **field : {&viewScroll, &viewScrollPlus}) {
        *field = new StyledTextField(viewString);
        (*field)->setObjectName(field == &viewScroll ? QStringLiteral("viewScroll") : QStringLiteral("viewScrollPlus"));
        (*field)->setGeometry(0, line.height(), line.width(), line.height());
    }
    viewString->show();

    // 12. Menus that wait for the first line.
    for (QAction *item : {modeMenuI, modeMenuII, menuMini, menuSelect, menuCopy, menuPaste, menuRestore, menuMisc,
                          modeMenu, menuPreferences, menuShowHide, menuCheck, menuFile, menuLevel, menuAbout,
                          menuHandling, windowMenu, menuDrawer})
        item->setEnabled(false);

    // 13. The speed display appears after each finished line.
    speedField->setFont(Fonts::font(QStringLiteral("Lucida Grande Bold"), 30));
    speedField->hide();
    speedBox->hide();
}
