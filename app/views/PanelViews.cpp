#include "app/views/PanelViews.h"

#include "views/AboutWindow.h"

#include "widgets/CloseRequests.h"

#include <QDialog>

namespace {
// A panel the start-up waits for: a title bar whose close button asks to quit
// (the program follows its close requests, see CloseRequests).
constexpr Qt::WindowFlags answeredOnly = Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                                         | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
}

AboutView::AboutView() : about(new AboutWindow)
{
    form.setupUi(about);
}

AboutView::~AboutView() { delete about; }

LicenseView::LicenseView(QWidget *mainWindow) : panel(new QDialog(mainWindow, answeredOnly))
{
    form.setupUi(panel);
    CloseRequests::of(panel);
}

HelpView::HelpView(QWidget *mainWindow) : panel(new QDialog(mainWindow))
{
    form.setupUi(panel);
}

KeyboardTypeChooserView::KeyboardTypeChooserView(QWidget *mainWindow) : panel(new QDialog(mainWindow, answeredOnly))
{
    form.setupUi(panel);
    CloseRequests::of(panel);
}
