#include "widgets/Appearance.h"
#include "widgets/ThumbsOnShowDialog.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QImage>
#include <QImageReader>
#include <QPalette>
#include <QPixmap>
#include <QProxyStyle>
#include <QScrollBar>
#include <QStyle>
#include <QStyleFactory>
#include <QStyleOption>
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

// One of Qt's own styles, but for the icons of the extension buttons (the
// arrows a toolbar or a menu bar shows where not all its items fit): those
// are read from the same files in Qt's resources as the style reads them,
// each as the PNG it is.  Qt's style adds them with QIcon::addFile, whose
// image reader, to learn the format, loads every image-format plugin
// installed (TIFF, WebP, JPEG and the rest, with their libraries) at the
// start, where a menu bar and a toolbar are made.
class ExtensionIconStyle : public QProxyStyle {
public:
    explicit ExtensionIconStyle(QStyle *base) : QProxyStyle(base) {}

    QIcon standardIcon(StandardPixmap which, const QStyleOption *option, const QWidget *widget) const override
    {
        if (which != SP_ToolBarHorizontalExtensionButton && which != SP_ToolBarVerticalExtensionButton)
            return QProxyStyle::standardIcon(which, option, widget);
        const bool rightToLeft = option ? option->direction == Qt::RightToLeft : QGuiApplication::isRightToLeft();
        const bool vertical = which == SP_ToolBarVerticalExtensionButton;
        const QString stem = vertical ? QStringLiteral("toolbar-ext-v-")
                             : rightToLeft ? QStringLiteral("toolbar-ext-h-rtl-")
                                           : QStringLiteral("toolbar-ext-h-");
        static constexpr int verticalSizes[] = {5, 10, 20}, horizontalSizes[] = {8, 16, 32};
        QIcon icon;
        for (int size : vertical ? verticalSizes : horizontalSizes) {
            QImageReader reader(QStringLiteral(":/qt-project.org/styles/commonstyle/images/%1%2.png").arg(stem).arg(size),
                                "png");
            reader.setAutoDetectImageFormat(false);
            const QImage image = reader.read();
            if (image.isNull())   // not where this Qt keeps them: the style's own way
                return QProxyStyle::standardIcon(which, option, widget);
            icon.addPixmap(QPixmap::fromImage(image));
        }
        return icon;
    }
};

// The styles built into Qt, whose extension icons are those files.
bool isQtsOwn(const QString &name)
{
    return name.compare(QLatin1String("fusion"), Qt::CaseInsensitive) == 0
           || name.compare(QLatin1String("windows"), Qt::CaseInsensitive) == 0;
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
        look.style = styleName(QApplication::style());
        keepDesktopPalette(QApplication::palette());
        look.replaced = true;
    }
    if (styleName(QApplication::style()).compare(QLatin1String("fusion"), Qt::CaseInsensitive) != 0)
        if (QStyle *fusion = createStyle(QStringLiteral("Fusion")))
            QApplication::setStyle(fusion);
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
    // A hidden widget that keeps the thumbs for its show (the area itself,
    // hidden, or the hidden window it is in) takes them as it is shown.
    KeepsScrollThumbs *keeper = area->isHidden() ? dynamic_cast<KeepsScrollThumbs *>(area) : nullptr;
    if (!keeper && area->window()->isHidden())
        keeper = dynamic_cast<KeepsScrollThumbs *>(area->window());
    for (QScrollBar *bar : {area->verticalScrollBar(), area->horizontalScrollBar()})
        if (keeper)
            keeper->keepSheet(bar, sheet);
        else if (bar->styleSheet() != sheet)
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
    if (QStyle *style = createStyle(look.style))
        QApplication::setStyle(style);
    QApplication::setPalette(desktopPalette());
    forgetDesktopPalette();
}

QStyle *createStyle(const QString &name)
{
    QStyle *style = QStyleFactory::create(name);
    if (style && isQtsOwn(style->name()))
        return new ExtensionIconStyle(style);
    return style;
}

QString styleName(const QStyle *style)
{
    if (const auto *proxy = dynamic_cast<const ExtensionIconStyle *>(style))
        return proxy->baseStyle()->name();
    return style ? style->name() : QString();
}

void takeDesktopStyle()
{
    const QString name = QApplication::style()->name();
    if (isQtsOwn(name))
        if (QStyle *style = createStyle(name))
            QApplication::setStyle(style);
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
