#include "app/views/PanelViews.h"

#include "views/AboutWindow.h"

#include "platform/KeyboardType.h"
#include "text/Rtf.h"
#include "widgets/Appearance.h"
#include "widgets/CloseRequests.h"

#include <QDialog>
#include <QGuiApplication>
#include <QScreen>
#include <QScrollBar>
#include <QTextBrowser>

namespace {
// A panel the start-up waits for: a title bar whose close button asks to quit
// (the program follows its close requests, see CloseRequests).
constexpr Qt::WindowFlags answeredOnly = Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                                         | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
}

void showTextFromTop(QTextBrowser &view, const Rtf::Document &text)
{
    Rtf::fill(*view.document(), text);
    view.moveCursor(QTextCursor::Start);
    view.verticalScrollBar()->setValue(0);
    view.horizontalScrollBar()->setValue(0);
}

AboutView::AboutView() : about(new AboutWindow)
{
    form.setupUi(about);
}

AboutView::~AboutView() { delete about; }

void AboutView::showVersion(const QString &version) { form.versionNumber->setText(version); }

LicenseView::LicenseView(QWidget *mainWindow) : panel(new QDialog(mainWindow, answeredOnly))
{
    form.setupUi(panel);
    CloseRequests::of(panel);
}

void LicenseView::showText(const Rtf::Document &text) { showTextFromTop(*form.scrollTextView, text); }

Rtf::Document LicenseView::text() const { return Rtf::fromTextDocument(*form.scrollTextView->document()); }

void LicenseView::showScrollThumbs() { Appearance::showScrollThumbs(form.scrollTextView); }

HelpView::HelpView(QWidget *mainWindow) : panel(new QDialog(mainWindow))
{
    form.setupUi(panel);
}

void HelpView::showText(const Rtf::Document &text) { showTextFromTop(*form.showView, text); }

void HelpView::showScrollThumbs() { Appearance::showScrollThumbs(form.showView); }

KeyboardTypeChooserView::KeyboardTypeChooserView(QWidget *mainWindow) : panel(new QDialog(mainWindow, answeredOnly))
{
    form.setupUi(panel);
    CloseRequests::of(panel);
}

void KeyboardTypeChooserView::showInFront(uint32_t defaultType)
{
    form.ansiButton->setDefault(defaultType == KeyboardType::ansi);
    form.isoButton->setDefault(defaultType == KeyboardType::iso);
    form.jisButton->setDefault(defaultType == KeyboardType::jis);
    if (QScreen *screen = QGuiApplication::primaryScreen())
        panel->move(screen->availableGeometry().center() - QPoint(panel->width() / 2, panel->height() / 2));
    panel->setWindowFlag(Qt::WindowStaysOnTopHint, true);
    panel->show();
    panel->raise();
    panel->activateWindow();
}
