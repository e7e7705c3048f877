#pragma once
// The program's palette follows the appearance (platform/Appearance.h tells
// which one the desktop shows): where the desktop's palette is of the other
// kind (a light palette under the dark appearance, or the reverse), the
// program takes the Fusion style with a palette of the appearance's kind;
// otherwise it keeps the desktop's style and palette.

#include "platform/Appearance.h"

#include <QPalette>

class QAbstractScrollArea;
class QStyle;

namespace Appearance {
// Gives the program the palette of the dark or light appearance (see above).
void usePalette(bool dark);
// Back to the desktop's own style and palette.
void useDesktopLook();
// A new style of the kind called `name` (a key of QStyleFactory: "Fusion"),
// or null where there is none.  Qt's own styles read the extension buttons'
// icons of a toolbar and a menu bar from image files with a reader left to
// find the format, which loads every image-format plugin installed only to
// ask each about a PNG file; a style made here reads those icons as the PNG
// files they are and is in all else the style of that name.
QStyle *createStyle(const QString &name);
// The name of the kind of `style` ("fusion"), also for a style that
// createStyle made.
QString styleName(const QStyle *style);
// Gives the application the style the desktop asks for, as createStyle
// makes it.  Called as the application starts, before any widget is made.
void takeDesktopStyle();
// `ink` as the appearance shows it on a window: under the dark appearance a
// colour too dark to read on a dark window is lightened, its hue kept; the
// light appearance keeps every colour.
QColor readableInk(const QColor &ink, bool dark);
// The relative luminance of a colour (0 black .. 1 white).
double luminance(const QColor &colour);
// The palettes the program takes where the desktop's does not fit.
QPalette darkPalette();
QPalette lightPalette();
// The scroll bars of `area` in the application's present palette, with a thumb
// that stands out from its trough (darker on a light window, lighter on a
// dark one): where the text is in view shows at a glance.  (The Fusion
// style draws the thumb lighter than its trough, which reads the wrong way
// round.)  Called again when the palette changes.  A hidden widget that
// keeps its thumbs (widgets/ThumbsOnShowDialog.h) takes them as it is shown.
void showScrollThumbs(QAbstractScrollArea *area);
}
