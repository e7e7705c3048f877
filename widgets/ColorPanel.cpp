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

struct Finishing {
    QPointer<QObject> context;
    std::function<void(QColorDialog *)> finish;
    void operator()(QColorDialog *panel) const
    {
        if (context && finish)
            finish(panel);
    }
};

Finishing &finishing()
{
    static Finishing finishing;
    return finishing;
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
        panel->setWindowFlag(Qt::WindowStaysOnTopHint, true);
        panel->setOption(QColorDialog::ShowAlphaChannel, false);
        panel->move(0, 0);
        panel->resize(300, 600);
        finishing()(panel);
    }
    return panel;
}

void ColorPanel::whenMade(QObject *context, std::function<void(QColorDialog *)> finish)
{
    finishing() = Finishing{context, std::move(finish)};
    if (exists())
        finishing()(colorPanel());
}

bool ColorPanel::exists() { return !colorPanel().isNull(); }

void ColorPanel::showOpacity(bool shown) { shared()->setOption(QColorDialog::ShowAlphaChannel, shown); }
