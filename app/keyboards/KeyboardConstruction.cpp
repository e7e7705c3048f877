#include "app/Controller.h"
#include "app/lessons/Lessons.h"

#include "app/ControlWiring.h"
#include "app/window/WindowAndDrawer.h"
#include "views/Wall.h"
#include "widgets/KeyButton.h"
#include "keyboard/KeyboardGeometry.h"
#include "widgets/Controls.h"
#include "widgets/Drawer.h"
#include "text/Localization.h"

#include <QAction>
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>

using namespace KeyboardGeometry;

namespace {

const QColor darkGreen = QColor::fromRgbF(0, 0.5f, 0, 1);

// A filled rectangle on a keyboard (separation line, Caps Lock bar, bump).
QLabel *bar(QWidget *parent, const QRectF &frame, const QColor &color)
{
    auto *field = new QLabel(parent);
    field->setGeometry(widgetRect(frame).toRect());
    QPalette p = field->palette();
    p.setColor(QPalette::Window, color);
    field->setPalette(p);
    field->setAutoFillBackground(true);
    field->setAttribute(Qt::WA_TransparentForMouseEvents);
    return field;
}

// The operation a key of the keyboard tables calls when clicked, or nullptr
// for a key that takes no clicks.
using LessonsHandler = void (Lessons::*)(QObject *sender);
LessonsHandler handlerOf(ButtonAction action)
{
    switch (action) {
    case ButtonAction::KeyboardClicked:
        return &Lessons::keyboardClicked;
    case ButtonAction::ThisKeyIsNotSelectable:
        return &Lessons::thisKeyIsNotSelectable;
    default:
        return nullptr;
    }
}

}

void Controller::homeLabelling()
{
    for (int k = 0; k < 70 && k < programState().visualKeys().size(); ++k)
        setButtonLabel(k, QString(), largeTitleSize);
    for (const RestingLabel &label : restingLabels)
        setButtonLabel(label.button, QString::fromLatin1(label.title), smallTitleSize);
}

void Controller::setButtonLabel(int index, const QString &title, int size)
{
    if (index < 0 || index >= programState().visualKeys().size())
        return;
    KeyButton *button = programState().visualKeys()[index];
    // A key held down shows the bullet; its label waits in the alternate title.
    if (button->title() == KeyGuidance::bullet()) {
        button->setAlternateTitle(title);
        programState().largeKeyTitles()[size_t(index)] = size == largeTitleSize;
        return;
    }
    button->setTitleSize(size);
    button->setTitle(title);
}

namespace {

// The visual keyboard's buttons, from its table; only the overlay on top of
// the keys takes clicks.
void makeVisualKeyboard(Controller &c, const Geometry &geometry)
{
    c.controls().view->setFixedSize(viewWidth, viewHeight);
    const auto visual = visualKeyboard(geometry);
    c.programState().visualKeys().clear();
    for (int i = 0; i < buttonCount; ++i) {
        const VisualButton &table = visual[size_t(i)];
        auto *button = new KeyButton(c.controls().view);
        button->setObjectName(QStringLiteral("key%1").arg(i));
        button->setKeyFrame(table.frame);
        button->setPushed(table.pushed);
        button->setBordered(table.bordered);
        button->setTransparent(table.transparent);
        button->setTitleSize(table.titleSize);
        button->setTitle(table.title);
        button->setHidden(table.hidden);
        if (const LessonsHandler handler = handlerOf(table.action))
            ControlWiring::wire(button, &QAbstractButton::clicked, c.lessons(), handler);
        else
            button->setAttribute(Qt::WA_TransparentForMouseEvents);
        c.programState().largeKeyTitles()[size_t(i)] = true;
        c.programState().visualKeys().append(button);
    }
}

// The drawer's colour field, behind both keyboards.
void paintDrawerColourField(Controller &c)
{
    c.controls().drawerColor->setGeometry(widgetRect(drawerColourField()).toRect());
    QPalette fieldPalette = c.controls().drawerColor->palette();
    fieldPalette.setColor(QPalette::Window, c.controls().windowColorWell->color());
    c.controls().drawerColor->setPalette(fieldPalette);
    c.controls().drawerColor->setAutoFillBackground(!c.settings().windowIsTextured);
    c.controls().drawerColor->lower();
}

// Stacking inside the visual keyboard's view: the keys in index order, the
// separation line, the Caps Lock frame, the bumps, then the overlay on top.
void stackVisualKeyboard(Controller &c, const Geometry &geometry)
{
    for (int i = 0; i < 70; ++i)
        c.programState().visualKeys()[i]->raise();
    for (const QRectF &r : separationLine(geometry))
        bar(c.controls().view, r, darkGreen)->raise();
    auto *capsLock = new QWidget(c.controls().view);
    capsLock->setObjectName(QStringLiteral("theCapsLock"));
    capsLock->setGeometry(0, 0, viewWidth, viewHeight);
    capsLock->setAttribute(Qt::WA_TransparentForMouseEvents);
    for (const QRectF &r : capsLockFrame())
        bar(capsLock, r, Qt::red);
    capsLock->hide();
    capsLock->raise();
    c.programState().setCapsLockOverlay(capsLock);
    for (const QRectF &r : homeKeyBumps())
        bar(c.controls().view, r, darkGreen)->raise();
    c.programState().visualKeys()[KeyboardOverlay]->raise();
    c.controls().view->setToolTip(localized(visualKeyboardTooltip));
}

// The background wall: ordered out and invisible.
Wall *makeWall(Controller &c)
{
    auto *wall = new Wall;
    QObject::connect(wall, &Wall::removedByClick, &c.windowAndDrawer(), &WindowAndDrawer::wallClickedAway);
    if (QScreen *screen = QGuiApplication::primaryScreen())
        wall->setGeometry(screen->geometry());
    wall->setToolTip(localized("Use zoom button in the main window to show/remove the background (Ctrl+B) or click "
                               "the background anywhere to remove it. In Preferences -> Colours, you can tune the "
                               "colour appearance and the opacity of the background"));
    // Painted opaque, as every later change of its colour paints it: the
    // colour's alpha is the opacity its fades give the window.
    wall->setColor(c.controls().screenColorWell->color());
    wall->setWindowOpacity(0);
    return wall;
}

}

void Controller::buildKeyboards(QObject *)
{
    const Geometry geometry = geometryOf(settings().keyboardType);
    setFingersForGeometry(geometry);

    modeMenuI->setChecked(true);
    modeMenuII->setChecked(false);
    drawerSize_ = drawerView->size();

    makeVisualKeyboard(*this, geometry);
    buildCustomisationKeyboard();
    paintDrawerColourField(*this);
    stackVisualKeyboard(*this, geometry);
    view->show();
    viewI->hide();
    if (!wall)   // made once
        wall = makeWall(*this);

    // The labels and the level follow the current layout.
    restart(this);
}

void Controller::buildCustomisationKeyboard()
{
    const Geometry geometry = geometryOf(settings().keyboardType);
    const auto halves = customisationKeyboard(geometry);
    viewI->setFixedSize(viewWidth, viewHeight);
    selectionKeys.clear();
    selectionClickAreas.clear();
    for (int i = 0; i < customisationButtonCount; ++i) {
        const CustomisationButton &table = halves[size_t(i)];
        auto *display = new KeyButton(viewI);
        display->setKeyFrame(table.frame);
        display->setPushed(table.pushed);
        display->setBordered(table.bordered);
        display->setTitleSize(smallTitleSize);
        display->setEnabled(table.displayEnabled);
        display->setHidden(table.hidden);
        display->setAttribute(Qt::WA_TransparentForMouseEvents);
        selectionKeys.append(display);
    }
    for (const QRectF &r : separationLine(geometry))
        bar(viewI, r, Qt::red);
    for (int i = 0; i < customisationButtonCount; ++i) {
        const CustomisationButton &table = halves[size_t(i)];
        auto *click = new KeyButton(viewI);
        click->setKeyFrame(table.frame);
        click->setTransparent(true);
        click->setTitle(table.clickTitle);
        click->setToolTip(localized(table.tooltip.toUtf8().constData()));
        click->setHidden(table.hidden);
        // A key half calls the handler its layout gives it (KeyboardRebuildOps.cpp).
        if (const LessonsHandler handler = handlerOf(table.clickAction))
            ControlWiring::wire(click, &QAbstractButton::clicked, lessons(), handler);
        selectionClickAreas.append(click);
    }
    viewI->hide();
}
