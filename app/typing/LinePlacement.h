#pragma once
// The typing line's placing: the line field's frame in the typing strip, the
// line placed for the character to type (a text line may scroll
// horizontally, a level line never does), and the moving pointers above and
// below it over that character.

#include "app/views/MainWindowView.h"
#include "exercises/LineLayout.h"
#include "text/StyledText.h"

struct Settings;
struct Views;
class ImportedText;
class KeyboardLayout;
class TextMode;
class QWidget;

class LinePlacement {
public:
    // `views` are read as the interface fills them in.
    LinePlacement(const Views &views, const Settings &settings, const ImportedText &importedText,
                  const KeyboardLayout &keyboardLayout, const TextMode &textMode);
    LinePlacement(const LinePlacement &) = delete;
    LinePlacement &operator=(const LinePlacement &) = delete;

    // A line field's frame in the typing strip, origin bottom left; the field
    // by its name in the main window's view, or the field itself.
    LineLayout::Frame lineFrame(MainWindowView::LineField field) const;
    void setLineFrame(MainWindowView::LineField field, const LineLayout::Frame &frame);
    LineLayout::Frame lineFrame(const QWidget *field) const;
    void setLineFrame(QWidget *field, const LineLayout::Frame &frame);
    // Places the line being typed for the character `current` of `line`: at
    // the line start (`lineStart`) below the visible strip, after a keystroke
    // in its current frame.  Returns the x of the character's centre for
    // placePointers.
    double placeLine(const StyledText &line, CharacterRange current, bool lineStart);
    // Places the finished line, whole, with its terminator slot; returns the
    // x of the slot's centre.
    double placeFinishedLine(const StyledText &line);
    // Whether the line scrolls horizontally: a text line may, a level line never does.
    bool scrollsHorizontally() const;
    // Moves the moving pointers above and below the typing line to the centre
    // x and shows them (they stay put with a right-to-left layout).
    void placePointers(double centre);

private:
    LineLayout::PlaceContext placeContext() const;
    double stripHeight() const;
    LineLayout::Frame frameOf(const QRect &geometry) const;
    QRect geometryOf(const LineLayout::Frame &frame) const;

    const Views &views_;
    const Settings &settings_;
    const ImportedText &importedText_;
    const KeyboardLayout &keyboardLayout_;
    const TextMode &textMode_;
};
