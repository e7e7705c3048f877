#include "app/views/HelpView.h"
#include "ui_HelpPanel.h"

#include "app/views/PanelSupport.h"
#include "widgets/Appearance.h"
#include "widgets/ThumbsOnShowDialog.h"

#include <QDialog>
#include <QTextBrowser>

HelpView::HelpView(QWidget *mainWindow) : form(std::make_unique<Ui::HelpPanel>()), panel(new ThumbsOnShowDialog(mainWindow))
{
    form->setupUi(panel);
}

HelpView::~HelpView() = default;

void HelpView::showText(const Rtf::Document &text) { showTextFromTop(*form->showView, text); }

void HelpView::showScrollThumbs() { Appearance::showScrollThumbs(form->showView); }
