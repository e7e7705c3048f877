#include "app/views/KeyboardTypeChooserView.h"
#include "ui_KeyboardTypeChooser.h"

#include "app/views/PanelSupport.h"
#include "platform/KeyboardType.h"
#include "widgets/CloseRequests.h"

#include <QDialog>
#include <QGuiApplication>
#include <QScreen>

KeyboardTypeChooserView::KeyboardTypeChooserView(QWidget *mainWindow) : form(std::make_unique<Ui::KeyboardTypeChooser>()), panel(new QDialog(mainWindow, answeredOnlyPanel))
{
    form->setupUi(panel);
    CloseRequests::of(panel);
}

KeyboardTypeChooserView::~KeyboardTypeChooserView() = default;

void KeyboardTypeChooserView::showInFront(uint32_t defaultType)
{
    form->ansiButton->setDefault(defaultType == KeyboardType::ansi);
    form->isoButton->setDefault(defaultType == KeyboardType::iso);
    form->jisButton->setDefault(defaultType == KeyboardType::jis);
    if (QScreen *screen = QGuiApplication::primaryScreen())
        panel->move(screen->availableGeometry().center() - QPoint(panel->width() / 2, panel->height() / 2));
    panel->setWindowFlag(Qt::WindowStaysOnTopHint, true);
    panel->show();
    panel->raise();
    panel->activateWindow();
}
