#include "widgets/Appearance.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QScrollBar>
#include <QPalette>
#include <QStyle>
#include <QStyleFactory>
#include <algorithm>
#include <cmath>
#include <memory>

namespace {

// The desktop's own style, kept while the program shows palettes of its own
// (platform/Appearance keeps the desktop's palette meanwhile).
struct DesktopLook {
    bool replaced = false;
    QString style;
};
DesktopLook &desktopLook()
{
    static DesktopLook look;
    return look;
}

}

namespace Appearance {

void usePalette(bool dark)
{
    if (!qobject_cast<QApplication *>(QCoreApplication::instance()))
        return;
    DesktopLook &look = desktopLook();
    const bool desktopIsDark = desktopPalette().color(QPalette::Window).lightness() < 128;
    if (dark == desktopIsDark) {
        useDesktopLook();   // the desktop's look fits
        return;
    }
    if (!look.replaced) {
        look.style = QApplication::style()->name();
        keepDesktopPalette(QApplication::palette());
        look.replaced = true;
    }
    if (QApplication::style()->name().compare(QLatin1String("fusion"), Qt::CaseInsensitive) != 0)
        QApplication::setStyle(QStringLiteral("Fusion"));
    QApplication::setPalette(dark ? darkPalette() : lightPalette());
}

void showScrollThumbs(QAbstractScrollArea *area)
{
    if (!area)
        return;
    const QPalette palette = QApplication::palette();
    const QColor trough = palette.color(QPalette::Window);
    const QColor ink = palette.color(QPalette::WindowText);
    auto towardsInk = [&](double share) {
        return QColor::fromRgbF(trough.redF() + (ink.redF() - trough.redF()) * share,
                                trough.greenF() + (ink.greenF() - trough.greenF()) * share,
                                trough.blueF() + (ink.blueF() - trough.blueF()) * share);
    };
    const QString sheet =
        QStringLiteral("QScrollBar { background: %1; border: none; margin: 0; }"
                       "QScrollBar:vertical { width: 14px; border-left: 1px solid %2; }"
                       "QScrollBar:horizontal { height: 14px; border-top: 1px solid %2; }"
                       "QScrollBar::handle { background: %3; border-radius: 4px; margin: 2px; }"
                       "QScrollBar::handle:vertical { min-height: 28px; }"
                       "QScrollBar::handle:horizontal { min-width: 28px; }"
                       "QScrollBar::handle:hover, QScrollBar::handle:pressed { background: %4; }"
                       "QScrollBar::add-line, QScrollBar::sub-line { width: 0; height: 0; border: none; background: none; }"
                       "QScrollBar::add-page, QScrollBar::sub-page { background: none; }")
            .arg(trough.name(), towardsInk(0.2).name(), towardsInk(0.45).name(), towardsInk(0.6).name());
    for (QScrollBar *bar : {area->verticalScrollBar(), area->horizontalScrollBar()})
        if (bar->styleSheet() != sheet)
            bar->setStyleSheet(sheet);
}

double luminance(const QColor &colour)
{
    const auto linear = [](double c) { return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); };
    const QColor rgb = colour.toRgb();
    return 0.2126 * linear(rgb.redF()) + 0.7152 * linear(rgb.greenF()) + 0.0722 * linear(rgb.blueF());
}

QColor readableInk(const QColor &ink, bool dark)
{
    if (!dark || !ink.isValid())
        return ink;
    // Bright enough for a contrast of 4:1 on the dark window colour.
    constexpr double enough = 0.3;
    QColor lighter = ink.toHsl();
    while (luminance(lighter) < enough && lighter.lightnessF() < 1.0)
        lighter.setHslF(lighter.hslHueF(), lighter.hslSaturationF(), std::min(1.0, lighter.lightnessF() + 0.02),
                        lighter.alphaF());
    return lighter.toRgb();
}

void useDesktopLook()
{
    DesktopLook &look = desktopLook();
    if (!look.replaced || !qobject_cast<QApplication *>(QCoreApplication::instance()))
        return;
    look.replaced = false;
    if (QStyle *style = QStyleFactory::create(look.style))
        QApplication::setStyle(style);
    QApplication::setPalette(desktopPalette());
    forgetDesktopPalette();
}

QPalette darkPalette()
{
    const QColor window(53, 53, 53), base(35, 35, 35), text(240, 240, 240), dimmed(128, 128, 128);
    const QColor highlight(42, 130, 218);
    QPalette p;
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        const bool disabled = group == QPalette::Disabled;
        p.setColor(group, QPalette::Window, window);
        p.setColor(group, QPalette::WindowText, disabled ? dimmed : text);
        p.setColor(group, QPalette::Base, disabled ? window : base);
        p.setColor(group, QPalette::AlternateBase, window);
        p.setColor(group, QPalette::ToolTipBase, QColor(25, 25, 25));
        p.setColor(group, QPalette::ToolTipText, text);
        p.setColor(group, QPalette::PlaceholderText, dimmed);
        p.setColor(group, QPalette::Text, disabled ? dimmed : text);
        p.setColor(group, QPalette::Button, window);
        p.setColor(group, QPalette::ButtonText, disabled ? dimmed : text);
        p.setColor(group, QPalette::BrightText, QColor(255, 90, 90));
        p.setColor(group, QPalette::Light, QColor(80, 80, 80));
        p.setColor(group, QPalette::Midlight, QColor(66, 66, 66));
        p.setColor(group, QPalette::Mid, QColor(40, 40, 40));
        p.setColor(group, QPalette::Dark, QColor(25, 25, 25));
        p.setColor(group, QPalette::Shadow, QColor(0, 0, 0));
        p.setColor(group, QPalette::Highlight, disabled ? QColor(80, 80, 80) : highlight);
        p.setColor(group, QPalette::HighlightedText, disabled ? dimmed : QColor(255, 255, 255));
        p.setColor(group, QPalette::Link, QColor(100, 170, 255));
        p.setColor(group, QPalette::LinkVisited, QColor(190, 140, 255));
    }
    return p;
}

QPalette lightPalette()
{
    std::unique_ptr<QStyle> fusion(QStyleFactory::create(QStringLiteral("Fusion")));
    return fusion ? fusion->standardPalette() : QPalette(QColor(239, 239, 239));
}

}
