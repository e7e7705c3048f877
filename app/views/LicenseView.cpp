#include "app/views/LicenseView.h"
#include "ui_LicensePanel.h"

#include "app/views/PanelSupport.h"
#include "text/Rtf.h"
#include "widgets/Appearance.h"
#include "widgets/ThumbsOnShowDialog.h"
#include "widgets/CloseRequests.h"

#include <QDialog>
#include <QTextBrowser>

LicenseView::LicenseView(QWidget *mainWindow) : form(std::make_unique<Ui::LicensePanel>()), panel(new ThumbsOnShowDialog(mainWindow, answeredOnlyPanel))
{
    form->setupUi(panel);
    CloseRequests::of(panel);
}

LicenseView::~LicenseView() = default;

void LicenseView::showText(const Rtf::Document &text) { showTextFromTop(*form->scrollTextView, text); }

Rtf::Document LicenseView::text() const { return Rtf::fromTextDocument(*form->scrollTextView->document()); }

void LicenseView::showScrollThumbs() { Appearance::showScrollThumbs(form->scrollTextView); }
