#pragma once
// The colour and font values that the settings hold, and the fonts that stand
// in for the families the program names.

#include <QColor>
#include <QFont>
#include <QString>
#include <QVariantMap>

struct FontValue {
    QString family;
    double size = 0;   // in device-independent pixels

    bool operator==(const FontValue &) const = default;
    bool isValid() const { return !family.isEmpty() && size > 0; }

    // A QFont of this family whose pixel size is `size`.
    QFont toQFont() const;
    static FontValue fromQFont(const QFont &font);

    QVariantMap toVariant() const;
    static FontValue fromVariant(const QVariant &value);   // invalid when it is no font
};

namespace Fonts {
// The program's proportional and monospace families.
inline const QString proportional = QStringLiteral("DejaVu Sans");
inline const QString monospace = QStringLiteral("DejaVu Sans Mono");

// Maps the family names the program's texts use ("Lucida Grande", "Courier",
// their bold faces) to the families installed here; other names pass through.
QString family(const QString &name);
// A QFont for `name` at `size` pixels; a name ending in " Bold" gives the bold face.
QFont font(const QString &name, double size);
// `font` as the printed pages use it: without the ligatures that only look
// better ("ff", "fi", "fl" drawn as one glyph), so that what a reader of the
// PDF finds, copies or searches is the text written.  Kerning stays, and the
// scripts whose shaping needs its ligatures keep them.
QFont withoutLigatures(QFont font);
}

namespace Colors {
QVariantMap toVariant(const QColor &color);
QColor fromVariant(const QVariant &value);   // invalid colour when it is none

// The system colours the program names.
QColor darkGray();    // one third white
QColor gray();        // half white
QColor lightGray();   // two thirds white
QColor white();
QColor black();
}
