#include "app/views/AboutView.h"
#include "ui_AboutWindow.h"

#include "views/AboutWindow.h"

AboutView::AboutView() : form(std::make_unique<Ui::AboutWindow>()), about(new AboutWindow)
{
    form->setupUi(about);
}

AboutView::~AboutView() { delete about; }

void AboutView::showVersion(const QString &version) { form->versionNumber->setText(version); }
