#include "widgets/FontPanel.h"

#include <QFontDialog>
#include <QPointer>

namespace {
QPointer<QFontDialog> &fontPanel()
{
    static QPointer<QFontDialog> panel;
    return panel;
}
FontValue &fontSelection()
{
    static FontValue font;
    return font;
}
}

QFontDialog *FontPanel::shared()
{
    auto &panel = fontPanel();
    if (!panel) {
        panel = new QFontDialog;
        panel->setOption(QFontDialog::NoButtons);
        panel->setOption(QFontDialog::DontUseNativeDialog);
        panel->setWindowTitle(QStringLiteral("Fonts"));
        panel->setModal(false);
        if (fontSelection().isValid())
            panel->setCurrentFont(fontSelection().toQFont());
        QObject::connect(panel, &QFontDialog::currentFontChanged, panel, [](const QFont &f) {
            fontSelection() = FontValue::fromQFont(f);
        });
    }
    return panel;
}

bool FontPanel::exists() { return !fontPanel().isNull(); }

FontValue FontPanel::selectedFont() { return fontSelection(); }

void FontPanel::setSelectedFont(const FontValue &font)
{
    fontSelection() = font;
    if (QFontDialog *panel = fontPanel()) {
        panel->blockSignals(true);
        panel->setCurrentFont(font.toQFont());
        panel->blockSignals(false);
    }
}
