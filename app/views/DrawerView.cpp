#include "app/views/DrawerView.h"

#include "keyboard/KeyboardGeometry.h"
#include "widgets/Drawer.h"
#include "widgets/KeyButton.h"

#include <QColor>
#include <QEvent>
#include <QLabel>
#include <QPalette>

#include <utility>

// Watches the customisation keys for a change of their enabled state (their
// selection) and tells it, unless told to hold back (a darkening of all key
// halves tells once when it is done).
class KeySelectionWatch : public QObject {
public:
    std::function<void()> changed;
    const QList<KeyButton *> *keys = nullptr;
    bool holding = false;

    void tell() const
    {
        if (changed && !holding)
            changed();
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::EnabledChange && keys && keys->contains(watched))
            tell();
        return false;
    }
};

DrawerView::DrawerView(QWidget *mainWindow) : drawer(new Drawer(mainWindow)), selectionWatch(std::make_unique<KeySelectionWatch>())
{
    selectionWatch->keys = &keys;
    drawer->setFixedSize(685, 275);
    QWidget *view = drawer->contentView();
    view->setGeometry(0, 0, 685, 275);
    colour = new QLabel(view);
    colour->setObjectName(QStringLiteral("drawerColor"));
    colour->setGeometry(0, 0, 685, 275);
    colour->setAutoFillBackground(true);
    visual = new QWidget(view);
    visual->setObjectName(QStringLiteral("view"));
    visual->setGeometry(0, 0, 685, 275);
    visual->setToolTip(QStringLiteral("This virtual keyboard is suited for visual orientation, each finger moves within its own zone of buttons"));
    customisation = new QWidget(view);
    customisation->setObjectName(QStringLiteral("viewI"));
    customisation->setGeometry(0, 0, 685, 275);
    customisation->hide();
}

DrawerView::~DrawerView() = default;

QWidget *DrawerView::content() const { return drawer->contentView(); }

bool DrawerView::isClosed() const { return drawer->state() == Drawer::Closed; }

void DrawerView::toggle() { drawer->toggle(); }

QSize DrawerView::contentSize() const { return drawer->contentView()->size(); }

int DrawerView::heightShown() const { return drawer->isVisible() ? drawer->frameGeometry().height() : 0; }

// ---- the keyboards ----------------------------------------------------------------------------

QWidget *DrawerView::keyboard(Keyboard which) const { return which == Keyboard::Visual ? visual : customisation; }

void DrawerView::showKeyboard(Keyboard which)
{
    keyboard(which)->show();
    keyboard(which == Keyboard::Visual ? Keyboard::Customisation : Keyboard::Visual)->hide();
}

void DrawerView::setKeyboardTip(Keyboard which, const QString &tip) { keyboard(which)->setToolTip(tip); }

void DrawerView::paintColourField(const QColor &windowColour, bool textured)
{
    colour->setGeometry(KeyboardGeometry::widgetRect(KeyboardGeometry::drawerColourField()).toRect());
    QPalette fieldPalette = colour->palette();
    fieldPalette.setColor(QPalette::Window, windowColour);
    colour->setPalette(fieldPalette);
    colour->setAutoFillBackground(!textured);
    colour->lower();
}

void DrawerView::takeCustomisationKeys(const QList<KeyButton *> &displayed, const QList<KeyButton *> &areas)
{
    keys = displayed;
    clickAreas = areas;
    for (KeyButton *key : keys)
        key->installEventFilter(selectionWatch.get());
    selectionWatch->tell();
}

void DrawerView::followKeySelection(std::function<void()> changed) { selectionWatch->changed = std::move(changed); }

LevelModel::Buttons DrawerView::customisationKeysLit() const
{
    LevelModel::Buttons lit{};
    for (int b = 0; b < keys.size() && b < int(lit.size()); ++b)
        lit[size_t(b)] = keys[b]->isEnabledTo(keys[b]->parentWidget());
    return lit;
}

bool DrawerView::keySelected(int button) const
{
    KeyButton *key = keys.value(button);
    return key && key->isEnabledTo(key->parentWidget());
}

void DrawerView::setKeySelected(int button, bool selected)
{
    KeyButton *key = keys.value(button);
    if (!key)
        return;
    // Told once here, also for a key of a disabled keyboard (which tells no
    // change of its own).
    const bool was = key->isEnabledTo(key->parentWidget());
    const bool holding = std::exchange(selectionWatch->holding, true);
    key->setEnabled(selected);
    selectionWatch->holding = holding;
    if (was != selected)
        selectionWatch->tell();
}

void DrawerView::darkenKeyHalves()
{
    selectionWatch->holding = true;
    for (int b = 0; b < customisationKeyCount(); ++b)
        if (KeyboardGeometry::isKeyHalf(b))
            setKeySelected(b, false);
    selectionWatch->holding = false;
    selectionWatch->tell();
}

void DrawerView::clickKey(int button)
{
    if (KeyButton *area = clickAreas.value(button))
        area->click();
}

void DrawerView::setKeyClickable(int button, bool clickable)
{
    if (KeyButton *area = clickAreas.value(button))
        area->setEnabled(clickable);
}
