// The drawer's keyboards and the wall: their build, the visual keyboard's
// labels, the rebuild for the current layout with the exercise font's fit,
// and the toolbar's Add Language/Layout.

#include "app/keyboards/VisualKeyboards.h"

#include "app/ControlWiring.h"
#include "app/Documents.h"
#include "app/views/DrawerView.h"
#include "app/views/MainWindowView.h"
#include "app/views/WallView.h"
#include "app/views/SourceTextStrip.h"
#include "app/views/PreferencesView.h"
#include "app/views/Views.h"
#include "app/PreferencesPanel.h"
#include "app/ProgramState.h"
#include "app/SourceTextView.h"
#include "app/Toolbar.h"
#include "app/keyboards/KeyboardLayout.h"
#include "app/lessons/Lessons.h"
#include "app/lessons/LevelBook.h"
#include "app/texts/ImportedText.h"
#include "engine/KeyGuidance.h"
#include "engine/TypingEngine.h"
#include "exercises/LevelModel.h"
#include "keyboard/KeyboardGeometry.h"
#include "keyboard/KeyboardRebuild.h"
#include "platform/Timer.h"
#include "settings/Settings.h"
#include "app/settings/SettingsChanges.h"
#include "text/Localization.h"
#include "views/Wall.h"
#include "widgets/FontPanel.h"
#include "widgets/Drawer.h"
#include "widgets/KeyButton.h"

#include <QAction>
#include <QButtonGroup>
#include <QComboBox>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QSpinBox>

using namespace KeyboardGeometry;

namespace {

using Keyboard = DrawerView::Keyboard;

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
using LessonsHandler = void (Lessons::*)();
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

// The height of a single space set in `family` at `size` pixels.
double spaceHeight(const QString &family, double size)
{
    return QFontMetricsF(Fonts::font(family, size)).height();
}

// The visual keyboard's buttons, from its table; only the overlay on top of
// the keys takes clicks.
void makeVisualKeyboard(DrawerView &drawer, ProgramState &programState, Lessons &lessons, const Geometry &geometry)
{
    QWidget *view = drawer.keyboard(Keyboard::Visual);
    view->setFixedSize(viewWidth, viewHeight);
    const auto visual = visualKeyboard(geometry);
    QList<KeyButton *> keys;
    for (int i = 0; i < buttonCount; ++i) {
        const VisualButton &table = visual[size_t(i)];
        auto *button = new KeyButton(view);
        button->setObjectName(QStringLiteral("key%1").arg(i));
        button->setKeyFrame(table.frame);
        button->setPushed(table.pushed);
        button->setBordered(table.bordered);
        button->setTransparent(table.transparent);
        button->setTitleSize(table.titleSize);
        button->setTitle(table.title);
        button->setHidden(table.hidden);
        if (const LessonsHandler handler = handlerOf(table.action))
            ControlWiring::wire(button, &QAbstractButton::clicked, lessons, handler);
        else
            button->setAttribute(Qt::WA_TransparentForMouseEvents);
        programState.largeKeyTitles()[size_t(i)] = true;
        keys.append(button);
    }
    drawer.takeVisualKeys(keys);
}

// Stacking inside the visual keyboard's view: the keys in index order, the
// separation line, the Caps Lock frame, the bumps, then the overlay on top.
void stackVisualKeyboard(DrawerView &drawer, const Geometry &geometry)
{
    QWidget *view = drawer.keyboard(Keyboard::Visual);
    for (int i = 0; i < 70; ++i)
        drawer.visualKeys()[i]->raise();
    for (const QRectF &r : separationLine(geometry))
        bar(view, r, darkGreen)->raise();
    auto *capsLock = new QWidget(view);
    capsLock->setObjectName(QStringLiteral("theCapsLock"));
    capsLock->setGeometry(0, 0, viewWidth, viewHeight);
    capsLock->setAttribute(Qt::WA_TransparentForMouseEvents);
    for (const QRectF &r : capsLockFrame())
        bar(capsLock, r, Qt::red);
    capsLock->hide();
    capsLock->raise();
    drawer.takeCapsLockOverlay(capsLock);
    for (const QRectF &r : homeKeyBumps())
        bar(view, r, darkGreen)->raise();
    drawer.visualKeys()[KeyboardOverlay]->raise();
    view->setToolTip(localized(visualKeyboardTooltip));
}

// The background wall: ordered out and invisible.  A click on it calls
// `clickedAway` (while `context` lives).
Wall *makeWall(const QColor &screenColour, VisualKeyboards *keyboards)
{
    auto *wall = new Wall;
    QObject::connect(wall, &Wall::removedByClick, keyboards, &VisualKeyboards::wallClickedAway);
    if (QScreen *screen = QGuiApplication::primaryScreen())
        wall->setGeometry(screen->geometry());
    wall->setToolTip(localized("Use zoom button in the main window to show/remove the background (Ctrl+B) or click "
                               "the background anywhere to remove it. In Preferences -> Colours, you can tune the "
                               "colour appearance and the opacity of the background"));
    // Painted opaque, as every later change of its colour paints it: the
    // colour's alpha is the opacity its fades give the window.
    wall->setColor(screenColour);
    wall->setWindowOpacity(0);
    return wall;
}

}

VisualKeyboards::VisualKeyboards(SettingsChanges &settingsChanges, ProgramState &programState, const Views &views,
                                 KeyboardLayout &keyboardLayout, TypingEngine &engine, ImportedText &importedText,
                                 LevelBook &levelBook, Lessons &lessons, PreferencesPanel &preferencesPanel,
                                 Toolbar &toolbar, Documents &documents, QObject *parent)
    : QObject(parent), settings_(settingsChanges.settings()), settingsChanges_(settingsChanges), programState_(programState), views_(views),
      keyboardLayout_(keyboardLayout), engine_(engine), importedText_(importedText), levelBook_(levelBook),
      lessons_(lessons), preferencesPanel_(preferencesPanel), toolbar_(toolbar), documents_(documents)
{
}

// ---- the visual keyboard's labels ----------------------------------------------------------

void VisualKeyboards::homeLabelling()
{
    for (int k = 0; k < 70 && k < views_.drawer->visualKeys().size(); ++k)
        setButtonLabel(k, QString(), largeTitleSize);
    for (const RestingLabel &label : restingLabels)
        setButtonLabel(label.button, QString::fromLatin1(label.title), smallTitleSize);
}

void VisualKeyboards::setButtonLabel(int index, const QString &title, int size)
{
    if (index < 0 || index >= views_.drawer->visualKeys().size())
        return;
    KeyButton *button = views_.drawer->visualKeys()[index];
    // A key held down shows the bullet; its label waits in the alternate title.
    if (button->title() == KeyGuidance::bullet()) {
        button->setAlternateTitle(title);
        programState_.largeKeyTitles()[size_t(index)] = size == largeTitleSize;
        return;
    }
    button->setTitleSize(size);
    button->setTitle(title);
}

// ---- the build -----------------------------------------------------------------------------

VisualKeyboards::~VisualKeyboards() { delete wall_; }

QSize VisualKeyboards::drawerSize() const { return views_.drawer ? views_.drawer->builtSize() : QSize(); }

void VisualKeyboards::buildKeyboards()
{
    const Geometry geometry = geometryOf(settings_.keyboardType);
    setFingersForGeometry(geometry);

    views_.main->checkCommand(MainWindowView::Command::TypingMode, true);
    views_.main->checkCommand(MainWindowView::Command::CustomiseMode, false);
    DrawerView &drawer = *views_.drawer;
    drawer.keepBuiltSize();

    makeVisualKeyboard(drawer, programState_, lessons_, geometry);
    buildCustomisationKeyboard();
    // The drawer's colour field, behind both keyboards.
    drawer.paintColourField(views_.preferences->colour(PreferencesView::Well::Window), settings_.windowIsTextured);
    stackVisualKeyboard(drawer, geometry);
    drawer.showKeyboard(Keyboard::Visual);
    if (!wall_) {   // made once
        wall_ = makeWall(views_.preferences->colour(PreferencesView::Well::Screen), this);
        views_.main->wall().take(wall_);
    }

    // The labels and the level follow the current layout.
    restart();
}

void VisualKeyboards::buildCustomisationKeyboard()
{
    QWidget *keyboard = views_.drawer->keyboard(Keyboard::Customisation);
    const Geometry geometry = geometryOf(settings_.keyboardType);
    const auto halves = customisationKeyboard(geometry);
    keyboard->setFixedSize(viewWidth, viewHeight);
    QList<KeyButton *> keys, clickAreas;
    for (int i = 0; i < customisationButtonCount; ++i) {
        const CustomisationButton &table = halves[size_t(i)];
        auto *display = new KeyButton(keyboard);
        display->setObjectName(QStringLiteral("selectionKey"));
        display->setKeyFrame(table.frame);
        display->setPushed(table.pushed);
        display->setBordered(table.bordered);
        display->setTitleSize(smallTitleSize);
        display->setEnabled(table.displayEnabled);
        display->setHidden(table.hidden);
        display->setAttribute(Qt::WA_TransparentForMouseEvents);
        keys.append(display);
    }
    for (const QRectF &r : separationLine(geometry))
        bar(keyboard, r, Qt::red);
    for (int i = 0; i < customisationButtonCount; ++i) {
        const CustomisationButton &table = halves[size_t(i)];
        auto *click = new KeyButton(keyboard);
        click->setObjectName(QStringLiteral("selectionClickArea"));
        click->setKeyFrame(table.frame);
        click->setTransparent(true);
        click->setTitle(table.clickTitle);
        click->setToolTip(localized(table.tooltip.toUtf8().constData()));
        click->setHidden(table.hidden);
        // A key half calls the handler its layout gives it (rebuildLayoutMap).
        if (const LessonsHandler handler = handlerOf(table.clickAction))
            ControlWiring::wire(click, &QAbstractButton::clicked, lessons_, handler);
        clickAreas.append(click);
    }
    // The build shows the visual keyboard, this one hidden.
    views_.drawer->takeCustomisationKeys(keys, clickAreas);
}

// ---- the rebuild for the current layout ----------------------------------------------------

void VisualKeyboards::restart()
{
    // The line-width factor chosen in the preferences.
    preferencesPanel_.takePendingFactor();

    // The exercise font, fitted to the typing line.
    takeChosenFont(FontPanel::selectedFont().isValid() ? FontPanel::selectedFont() : settings_.font);

    // What depends on the layout starts afresh.
    engine_.clearKeyStatistics();
    importedText_.forgetJoker();
    levelBook_.forgetCopiedLevel();

    // The layout character map and the key caps of the customisation keyboard.
    rebuildLayoutMap();

    // The ISO key left of 1 does not exist on ANSI keyboards.  (Keys the
    // layout cannot type stay in the levels: another layout, or this one at
    // the next start, may type them.)
    Levels levels = levelBook_.ownLevels();
    LevelModel::cleanLevelsForKeyboard(levels, settings_.keyboardType);
    levelBook_.setLevels(levels);

    // What each level adds to the one below it.
    levelBook_.countIncrements();

    // The training set of the current level, of the keys this layout types.
    lessons_.takeTrainingSet(LevelModel::trainingSetFromLevel(LevelModel::typableLevel(
        levelBook_.ownLevel(settings_.level),
        [this](int slot) { return keyboardLayout_.map().hasCharacter(slot); })));

    // The level menu's titles show the keys each level introduces.
    lessons_.updateLevelMenuTitles();

    // The main window fades in (with the wall, at the first start in full screen).
    emit fadeInRequested();
}

void VisualKeyboards::takeChosenFont(const FontValue &chosen)
{
    if (settings_.font == chosen && !preferencesPanel_.refitPending())
        return;
    preferencesPanel_.refitTaken();
    const double size = KeyboardRebuild::fittedFontSize(settings_.fitFont, chosen.size, [&](double s) {
        const FontValue sized{chosen.family, s};
        return measureSpaceHeight ? measureSpaceHeight(sized) : spaceHeight(chosen.family, s);
    });
    settingsChanges_.set(Setting::font, FontValue{chosen.family, size});
    FontPanel::setSelectedFont(settings_.font);
}

void VisualKeyboards::rebuildLayoutMap()
{
    const QList<KeyButton *> &keys = views_.drawer->customisationKeys();
    keyboardLayout_.rebuild(settings_.keyboardType);

    for (int b = 0; b < keys.size(); ++b) {
        if (!KeyboardGeometry::isKeyHalf(b))
            continue;
        const LayoutMap::KeyHalf &half = keyboardLayout_.map().halves[size_t(b)];
        keys[b]->setStyledTitle(half.title, half.centred);
        KeyButton *click = views_.drawer->customisationClickAreas()[b];
        click->setEnabled(half.clickEnabled);
        if (half.selectable)
            ControlWiring::wire(click, &QAbstractButton::clicked, lessons_, &Lessons::switchOnOff, b);
        else
            ControlWiring::wire(click, &QAbstractButton::clicked, lessons_, &Lessons::thisKeyIsNotSelectable);
        click->setToolTip(half.toolTip);
    }
    bool scrollingHorizontally = settings_.scrollingHorizontally;
    bool mixedStringFont = settings_.mixedStringFont;
    const LayoutMap::ScriptControls locks = keyboardLayout_.map().applyScriptSettings(scrollingHorizontally, mixedStringFont);
    settingsChanges_.set(Setting::scrollingHorizontally, scrollingHorizontally);
    settingsChanges_.set(Setting::mixedStringFont, mixedStringFont);
    // The preferences panel shows the values as they are set; a value the
    // script decides cannot be chosen.
    PreferencesView &preferences = *views_.preferences;
    preferences.setOptionEnabled(Setting::scrollingHorizontally, locks.scrollingDirectionEnabled);
    preferences.setOptionEnabled(Setting::mixedStringFont, locks.mixedStringFontEnabled);
}

// ---- the toolbar's Add Language/Layout -----------------------------------------------------
// The desktop's keyboard-layout settings open while the interface is marked
// busy.  A desktop without a settings program we know gets the program's
// guide to adding a layout instead.

void VisualKeyboards::toAddLayout()
{
    // The controls are given back as they were: one that waited for something
    // (the level pop-up in customise mode, say) keeps waiting.
    const QList<bool> wasEnabled = views_.main->workingControlsEnabled();
    programState_.beginBusySpell();

    const bool opened = keyboardLayout_.openSettings();

    programState_.endBusySpell();
    views_.main->restoreWorkingControls(wasEnabled);
    views_.main->sourceStrip().restoreSourceTextButton();
    toolbar_.validateVisibleItems();
    toolbar_.select({});

    // No settings program: a click that did nothing would look like success.
    if (!opened) {
        documents_.showHelp(Documents::Help::HowTo);
    }
}
