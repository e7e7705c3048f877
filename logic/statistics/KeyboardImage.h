#pragma once
// The per-key keyboard images of the run log: for each shift layer on which
// a key was counted in the session that ends, the visual keyboard of the
// user's geometry with its finger-zone shading, the current layout's captions
// and the hand-separation line, every counted key overwritten with its
// keystrokes, mistakes and accuracy.
//
// The image is 426 x 646 points, portrait; it is drawn on a landscape canvas
// of 646 x 426 points (x 0..646, y -100..326, y up) that is moved down by 326
// points and turned a quarter turn counter-clockwise, so that the page reads
// upright once the run log turns it a quarter turn clockwise.  Two draw lists
// make one image: the keyboard (white canvas, titles, keys, captions,
// separation line) and the counts, which are drawn on a transparent overlay
// and laid over the keyboard.

#include "keyboard/KeyboardGeometry.h"
#include "text/DrawList.h"
#include "text/StyledText.h"

#include <QImage>
#include <QList>
#include <QSizeF>
#include <QStringList>
#include <QTransform>

#include <array>
#include <cstdint>

namespace KeyboardImage {

// The image's size in points.
inline constexpr double width = 426;
inline constexpr double height = 646;
inline QSizeF size() { return {width, height}; }

// The whole canvas, (x, y) its lower-left corner.
inline QRectF canvas() { return QRectF(0, -100, 646, 426); }
// From canvas coordinates to the image's points: (x, y) lands on (326 - y, x).
QTransform canvasTransform();

// Keystrokes or mistakes of key code k (0..50) on row L (0 plain, 1 Option,
// 2 Shift, 3 Shift with Option): counts[L][k].
using Counts = std::array<std::array<int32_t, KeyboardGeometry::keyCodeCount>, 4>;

// The shift layers in the order they are visited (Option off, then on; Shift
// off, then on) with the row of their counts and captions.
struct Layer {
    int row;
    const char *name;   // English text, the key of its translation
};
inline constexpr std::array<Layer, 4> layers = {{
    {0, "Lower Case Characters"},
    {2, "Upper Case Characters"},
    {1, "Alt + Lower Case Characters"},
    {3, "Alt + Upper Case Characters"},
}};

// The rows that get an image, in visit order: those on which a key code of a
// visible button, or Space on row 0, has a keystroke or mistake counted.  Its
// size is the keyboard image count.
QList<int> rowsWithData(const Counts &sumKey, const Counts &misKey, KeyboardGeometry::Geometry geometry);

// The accuracy of a key in percent: (keystrokes - mistakes) x 100 / keystrokes,
// truncated, when there are more keystrokes than mistakes; else 0.
int32_t accuracy(int32_t keystrokes, int32_t mistakes);

// The three numbers of a key, top to bottom: keystrokes and mistakes right-
// aligned in four characters, the accuracy in three and a percent sign; a
// wider number is not cut.
QStringList numbers(int32_t keystrokes, int32_t mistakes);

// A frame of the keyboard view (a button's, or a bar of the hand-separation
// line) on the canvas: moved by (-11, -16), its size unchanged.  For a button
// this is its key box.
QRectF keyBox(const QRectF &frame);

// The counts of row `row`: the three numbers of every key with data, in black
// on its key box (Space on the space bar, row 0 only).  Empty when the row
// has no data.
DrawList counts(const Counts &sumKey, const Counts &misKey, int row, KeyboardGeometry::Geometry geometry);

// The keyboard of row `row`: the white canvas, the layer's name, subtitle and
// note, the dark grey keyboard background, the key boxes light grey or white
// by finger zone with the captions of key codes 0..50 (element 51 x row + k of
// `titles`) centred on them, and the hand-separation line.
DrawList keyboard(int row, const QStringList &titles, KeyboardGeometry::Geometry geometry);

// The fonts of the images.
FontValue titleFont();     // layer name and subtitle
FontValue noteFont();      // the note under the keyboard
FontValue numberFont();    // the numbers of a key
FontValue captionFont();   // the key captions

// "keyboard0.tiff" .. "keyboard3.tiff": the image file of row `row`.
QString imageFileName(int row);

// Appends a line break and the image (426 x 646 points) to `text`.
void appendPage(StyledText &text, const QImage &image);

}
