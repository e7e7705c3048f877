#include "text/Values.h"

#include <cmath>

QFont FontValue::toQFont() const { return Fonts::font(family, size); }

FontValue FontValue::fromQFont(const QFont &font)
{
    FontValue v;
    v.family = font.family();
    if (font.bold())
        v.family += QStringLiteral(" Bold");
    v.size = font.pixelSize() > 0 ? font.pixelSize() : font.pointSizeF();
    return v;
}

QVariantMap FontValue::toVariant() const
{
    return {{QStringLiteral("family"), family}, {QStringLiteral("size"), size}};
}

FontValue FontValue::fromVariant(const QVariant &value)
{
    FontValue v;
    const QVariantMap m = value.toMap();
    if (!m.contains(QStringLiteral("family")) || !m.contains(QStringLiteral("size")))
        return v;
    bool ok = false;
    const double size = m.value(QStringLiteral("size")).toDouble(&ok);
    if (!ok || !std::isfinite(size) || size <= 0)
        return v;
    v.family = m.value(QStringLiteral("family")).toString();
    v.size = size;
    return v;
}

namespace Fonts {

QString family(const QString &name)
{
    QString base = name;
    if (base.endsWith(QStringLiteral(" Bold")))
        base.chop(5);
    if (base == QStringLiteral("Lucida Grande") || base == QStringLiteral("Helvetica"))
        return proportional;
    if (base == QStringLiteral("Courier") || base == QStringLiteral("Monaco") || base == QStringLiteral("Menlo"))
        return monospace;
    return base;
}

QFont font(const QString &name, double size)
{
    QFont f(family(name));
    f.setPixelSize(std::max(1, int(std::lround(size))));
    if (name.endsWith(QStringLiteral(" Bold")))
        f.setBold(true);
    return f;
}

QFont withoutLigatures(QFont font)
{
    // Qt 6.4 has no switch for a single font feature; a letter spacing of
    // 100% changes no advance, and the text engine turns the ligatures off
    // for any letter spacing set.
    font.setLetterSpacing(QFont::PercentageSpacing, 100);
    return font;
}

}

namespace Colors {

QVariantMap toVariant(const QColor &c)
{
    const QColor rgb = c.toRgb();
    return {{QStringLiteral("red"), rgb.redF()},
            {QStringLiteral("green"), rgb.greenF()},
            {QStringLiteral("blue"), rgb.blueF()},
            {QStringLiteral("alpha"), rgb.alphaF()}};
}

QColor fromVariant(const QVariant &value)
{
    const QVariantMap m = value.toMap();
    float channel[4];
    const char *names[4] = {"red", "green", "blue", "alpha"};
    for (int k = 0; k < 4; ++k) {
        bool ok = false;
        const double v = m.value(QLatin1String(names[k])).toDouble(&ok);
        if (!ok || !std::isfinite(v) || v < 0 || v > 1)
            return {};
        channel[k] = float(v);
    }
    return QColor::fromRgbF(channel[0], channel[1], channel[2], channel[3]);
}

QColor darkGray() { return QColor::fromRgbF(1.f / 3, 1.f / 3, 1.f / 3, 1); }
QColor gray() { return QColor::fromRgbF(0.5f, 0.5f, 0.5f, 1); }
QColor lightGray() { return QColor::fromRgbF(2.f / 3, 2.f / 3, 2.f / 3, 1); }
QColor white() { return QColor::fromRgbF(1, 1, 1, 1); }
QColor black() { return QColor::fromRgbF(0, 0, 0, 1); }

}
