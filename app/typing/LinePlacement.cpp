// The typing line's placing and the moving pointers over it.

#include "app/typing/LinePlacement.h"
#include "app/views/MainWindowView.h"
#include "app/views/Views.h"

#include "app/InterfaceControls.h"
#include "app/keyboards/KeyboardLayout.h"
#include "app/texts/ImportedText.h"
#include "app/texts/TextMode.h"
#include "settings/Settings.h"
#include "widgets/StyledTextField.h"

#include <optional>

LinePlacement::LinePlacement(const InterfaceControls &controls, const Views &views, const Settings &settings,
                             const ImportedText &importedText, const KeyboardLayout &keyboardLayout,
                             const TextMode &textMode)
    : controls_(controls), views_(views), settings_(settings), importedText_(importedText), keyboardLayout_(keyboardLayout),
      textMode_(textMode)
{
}

LineLayout::Frame LinePlacement::lineFrame(const QWidget *field) const
{
    const double height = controls_.viewString ? controls_.viewString->height() : LineLayout::containerHeight;
    const QRect r = field->geometry();
    return LineLayout::Frame{double(r.x()), height - r.y() - r.height(), double(r.width()), double(r.height())};
}

void LinePlacement::setLineFrame(QWidget *field, const LineLayout::Frame &frame)
{
    const double height = controls_.viewString ? controls_.viewString->height() : LineLayout::containerHeight;
    field->setGeometry(qRound(frame.x), qRound(height - frame.y - frame.height), qRound(frame.width),
                       qRound(frame.height));
}

double LinePlacement::placeLine(const StyledText &line, CharacterRange current, bool lineStart)
{
    StyledTextField *viewScroll = controls_.viewScroll;
    LineLayout::PlaceContext context;
    // A text line may scroll horizontally; a level line never does.
    context.horizontalScrolling = textMode_.textLineScrolls();
    context.rightToLeft = keyboardLayout_.map().rightToLeft;
    context.stringL = importedText_.stringL();
    context.stringR = importedText_.stringR();
    context.theCyan = settings_.terminatorColor;
    std::optional<LineLayout::Frame> frame;
    if (!lineStart)
        frame = lineFrame(viewScroll);
    const LineLayout::Placement placement = LineLayout::placeLine(line, current, context, frame);
    setLineFrame(viewScroll, placement.frame);
    viewScroll->setRightAligned(keyboardLayout_.map().rightToLeft);
    viewScroll->setStyledText(placement.shown);
    return placement.centre;
}

void LinePlacement::placePointers(double centre)
{
    const bool textLine = importedText_.drop() || importedText_.lastString();
    MainWindowView &window = *views_.main;
    if (window.placePointers(MainWindowView::Pointers::Moving, centre, textLine, keyboardLayout_.map().rightToLeft))
        window.showPointers(MainWindowView::Pointers::Moving, true);
}
