#include "app/views/AboutView.h"

#include "views/AboutWindow.h"

AboutView::AboutView() : about(new AboutWindow)
{
    form.setupUi(about);
}

AboutView::~AboutView() { delete about; }

void AboutView::showVersion(const QString &version) { form.versionNumber->setText(version); }
