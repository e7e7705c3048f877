#include "app/views/PanelViews.h"

#include "views/AboutWindow.h"

#include <QDialog>

namespace {
// A panel with a title bar and no close control: it must be answered.
constexpr Qt::WindowFlags answeredOnly = Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint;
}

AboutView::AboutView() : about(new AboutWindow)
{
    form.setupUi(about);
}

AboutView::~AboutView() { delete about; }

LicenseView::LicenseView(QWidget *mainWindow) : panel(new QDialog(mainWindow, answeredOnly))
{
    form.setupUi(panel);
}

HelpView::HelpView(QWidget *mainWindow) : panel(new QDialog(mainWindow))
{
    form.setupUi(panel);
}

KeyboardTypeChooserView::KeyboardTypeChooserView(QWidget *mainWindow) : panel(new QDialog(mainWindow, answeredOnly))
{
    form.setupUi(panel);
}
