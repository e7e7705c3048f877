#include "app/views/PreferencesView.h"

#include <QDialog>

PreferencesView::PreferencesView(QWidget *mainWindow) : panel(new QDialog(mainWindow))
{
    form.setupUi(panel);
}
