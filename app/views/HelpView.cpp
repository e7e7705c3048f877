#include "app/views/HelpView.h"

#include "app/views/PanelSupport.h"
#include "widgets/Appearance.h"

#include <QDialog>
#include <QTextBrowser>

HelpView::HelpView(QWidget *mainWindow) : panel(new QDialog(mainWindow))
{
    form.setupUi(panel);
}

void HelpView::showText(const Rtf::Document &text) { showTextFromTop(*form.showView, text); }

void HelpView::showScrollThumbs() { Appearance::showScrollThumbs(form.showView); }
