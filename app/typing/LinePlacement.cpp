// The typing line's placing and the moving pointers over it.

#include "app/typing/LinePlacement.h"
#include "app/views/MainWindowView.h"
#include "app/views/Views.h"

#include "app/keyboards/KeyboardLayout.h"
#include "app/texts/ImportedText.h"
#include "app/texts/TextMode.h"
#include "settings/Settings.h"

#include <QRect>
#include <QWidget>

#include <optional>

LinePlacement::LinePlacement(const Views &views, const Settings &settings, const ImportedText &importedText,
                             const KeyboardLayout &keyboardLayout, const TextMode &textMode)
    : views_(views), settings_(settings), importedText_(importedText), keyboardLayout_(keyboardLayout),
      textMode_(textMode)
{
}

double LinePlacement::stripHeight() const
{
    return views_.main ? views_.main->typingStripHeight() : LineLayout::containerHeight;
}

LineLayout::Frame LinePlacement::frameOf(const QRect &r) const
{
    return LineLayout::Frame{double(r.x()), stripHeight() - r.y() - r.height(), double(r.width()), double(r.height())};
}

QRect LinePlacement::geometryOf(const LineLayout::Frame &frame) const
{
    return QRect(qRound(frame.x), qRound(stripHeight() - frame.y - frame.height), qRound(frame.width),
                 qRound(frame.height));
}

LineLayout::Frame LinePlacement::lineFrame(MainWindowView::LineField field) const
{
    return frameOf(views_.main->lineFieldGeometry(field));
}

void LinePlacement::setLineFrame(MainWindowView::LineField field, const LineLayout::Frame &frame)
{
    views_.main->setLineFieldGeometry(field, geometryOf(frame));
}

LineLayout::Frame LinePlacement::lineFrame(const QWidget *field) const { return frameOf(field->geometry()); }

void LinePlacement::setLineFrame(QWidget *field, const LineLayout::Frame &frame)
{
    field->setGeometry(geometryOf(frame));
}

// What a line's placing needs of the text and the layout.
LineLayout::PlaceContext LinePlacement::placeContext() const
{
    LineLayout::PlaceContext context;
    context.horizontalScrolling = scrollsHorizontally();
    context.rightToLeft = keyboardLayout_.map().rightToLeft;
    context.stringL = importedText_.stringL();
    context.stringR = importedText_.stringR();
    return context;
}

double LinePlacement::placeLine(const StyledText &line, CharacterRange current, bool lineStart)
{
    using LineField = MainWindowView::LineField;
    LineLayout::PlaceContext context = placeContext();
    context.theCyan = settings_.terminatorColor;
    std::optional<LineLayout::Frame> frame;
    if (!lineStart)
        frame = lineFrame(LineField::Typing);
    const LineLayout::Placement placement = LineLayout::placeLine(line, current, context, frame);
    setLineFrame(LineField::Typing, placement.frame);
    MainWindowView &window = *views_.main;
    window.setTypedLineRightAligned(keyboardLayout_.map().rightToLeft);
    window.showTypedLine(placement.shown);
    return placement.centre;
}

// The whole line is shown with its terminator slot in white.  A horizontally
// scrolling line moves so that the slot stands where the next character
// would, its neighbours beside it.
double LinePlacement::placeFinishedLine(const StyledText &line)
{
    using LineField = MainWindowView::LineField;
    const LineLayout::PlaceContext context = placeContext();
    const LineLayout::Placement placement =
        LineLayout::placeFinishedLine(line, context, settings_.font, lineFrame(LineField::Typing));
    setLineFrame(LineField::Typing, placement.frame);
    views_.main->showTypedLine(placement.shown);
    return placement.centre;
}

// A text line may scroll horizontally; a level line never does.
bool LinePlacement::scrollsHorizontally() const { return textMode_.textLineScrolls(); }

void LinePlacement::placePointers(double centre)
{
    const bool textLine = importedText_.drop() || importedText_.lastString();
    MainWindowView &window = *views_.main;
    if (window.placePointers(MainWindowView::Pointers::Moving, centre, textLine, keyboardLayout_.map().rightToLeft))
        window.showPointers(MainWindowView::Pointers::Moving, true);
}
