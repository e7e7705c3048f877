#include "widgets/ColorPanel.h"

#include "widgets/Controls.h"

#include <QColorDialog>
#include <QPointer>

namespace {
QPointer<QColorDialog> &colorPanel()
{
    static QPointer<QColorDialog> panel;
    return panel;
}
}

QColorDialog *ColorPanel::shared()
{
    auto &panel = colorPanel();
    if (!panel) {
        panel = new QColorDialog;
        panel->setOption(QColorDialog::NoButtons);
        panel->setOption(QColorDialog::DontUseNativeDialog);
        panel->setWindowTitle(QStringLiteral("Colours"));
        panel->setModal(false);
        QObject::connect(panel, &QColorDialog::currentColorChanged, panel, [](const QColor &c) {
            if (ColorWell *well = ColorWell::activeWell())
                well->setColor(c);
        });
    }
    return panel;
}

bool ColorPanel::exists() { return !colorPanel().isNull(); }

void ColorPanel::showOpacity(bool shown) { shared()->setOption(QColorDialog::ShowAlphaChannel, shown); }
