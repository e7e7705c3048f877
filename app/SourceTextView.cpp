#include "app/SourceTextView.h"

#include "app/ProgramState.h"
#include "app/Sounds.h"
#include "app/texts/ImportedText.h"
#include "exercises/TextImport.h"
#include "widgets/Alert.h"
#include "platform/Clipboard.h"
#include "widgets/Controls.h"
#include "text/Localization.h"

#include <QApplication>
#include <QClipboard>
#include <QPainter>
#include <QTextLayout>
#include <QTextOption>
#include <QContextMenuEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollBar>
#include <QTextBlock>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

namespace {

// Keys that only modify others: pressing one is no typing.
bool isModifierKey(int key)
{
    switch (key) {
    case Qt::Key_Shift:
    case Qt::Key_Control:
    case Qt::Key_Meta:
    case Qt::Key_Alt:
    case Qt::Key_AltGr:
    case Qt::Key_CapsLock:
    case Qt::Key_NumLock:
    case Qt::Key_ScrollLock:
    case Qt::Key_Super_L:
    case Qt::Key_Super_R:
    case Qt::Key_Hyper_L:
    case Qt::Key_Hyper_R:
    case Qt::Key_Mode_switch:
        return true;
    default:
        return false;
    }
}

}

namespace {

constexpr int margin = 4;   // around the text, as a text document has it

// Characters that end a paragraph (a CR LF pair ends one too).
bool endsParagraph(char16_t c)
{
    return c == u'\n' || c == u'\r' || c == 0x2029 || c == 0xfdd0 || c == 0xfdd1;
}

}

SourceTextView::SourceTextView(QWidget *parent) : QAbstractScrollArea(parent)
{
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    viewport()->setCursor(Qt::IBeamCursor);
    pieceStarts.push_back(0);
    connect(verticalScrollBar(), &QAbstractSlider::actionTriggered, this, &SourceTextView::scrollBarAction);
    connect(verticalScrollBar(), &QAbstractSlider::valueChanged, this, [this](int value) {
        if (updatingScrollBar)
            return;
        if (value > 0 && value >= verticalScrollBar()->maximum()) {
            // At the bar's end the text's end shows whole.
            topPiece = int(pieceStarts.size()) - 1;
            topOffset = pieceHeight(topPiece);
            normaliseTop();
            viewport()->update();
        } else {
            scrollToPosition(value);
        }
    });
    // The focus can pass to another widget of the window while a sheet is in
    // front (its Cancel gives it to the typing line): the view hears of it
    // only through the application.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget *, QWidget *now) {
        if (focusShown && now && now != this && now->window() == window())
            showFocus(false);
    });
}

SourceTextView::~SourceTextView() = default;

void SourceTextView::setVisible(bool visible)
{
    if (visible)
        setKeptSheets();
    QAbstractScrollArea::setVisible(visible);
}

void SourceTextView::setOutlets(QWidget *theTextField, QWidget *theSelectTextField, QWidget *theApplyTextField,
                            QWidget *window, QPushButton *theRoundButton)
{
    typingField = theTextField;
    selectLabel = theSelectTextField;
    applyLabel = theApplyTextField;
    parentWindow = window;
    applyButton = theRoundButton;
}

// ---- the text --------------------------------------------------------------------------------------

void SourceTextView::setPlainText(const QString &text)
{
    forgetLayouts();
    text_ = text;
    splitIntoPieces();
    anchor_ = cursor_ = 0;
    topPiece = 0;
    topOffset = -margin;
    updateScrollBar();
    viewport()->update();
}

QString SourceTextView::toPlainText() const
{
    // The string itself where nothing shows otherwise.
    const auto shownOtherwise = [](char16_t c) { return c == u'\r' || c == 0x2029 || c == 0x2028 || c == 0xa0 || c == 0xfdd0 || c == 0xfdd1; };
    if (std::none_of(text_.cbegin(), text_.cend(), [&](QChar c) { return shownOtherwise(c.unicode()); }))
        return text_;
    QString shown;
    shown.reserve(text_.size());
    for (qsizetype k = 0; k < text_.size(); ++k) {
        const char16_t c = text_.at(k).unicode();
        if (c == u'\r' && k + 1 < text_.size() && text_.at(k + 1) == u'\n')
            continue;   // the LF stands for the pair
        shown += c == 0xa0 ? QChar(u' ') : shownOtherwise(c) ? QChar(u'\n') : QChar(c);
    }
    return shown;
}

QString SourceTextView::selectedText() const
{
    QString selected;
    const int end = selectionEnd();
    for (int k = selectionStart(); k < end; ++k) {
        const char16_t c = text_.at(k).unicode();
        if (c == u'\r' && k + 1 < end && text_.at(k + 1) == u'\n')
            continue;
        selected += endsParagraph(c) ? QChar(QChar::ParagraphSeparator) : QChar(c);
    }
    return selected;
}

void SourceTextView::setSelection(int anchor, int position)
{
    const auto place = [this](int at) {
        at = std::clamp(at, 0, int(text_.size()));
        // Between CR and LF: after the line end.
        if (at > 0 && at < text_.size() && text_.at(at - 1) == u'\r' && text_.at(at) == u'\n')
            ++at;
        return at;
    };
    anchor_ = place(anchor);
    cursor_ = place(position);
    viewport()->update();
}

void SourceTextView::selectCurrentLine()
{
    selectTextRange(int(importedText_->textLineStart()), int(importedText_->textLineEnd()));
}

void SourceTextView::selectTextRange(int start, int end)
{
    const int from = std::clamp(start, 0, int(text_.size()));
    const int to = std::clamp(end, from, int(text_.size()));
    // The stretch's end comes into sight, then its start (the cursor of the
    // selection), so that a line over two rows shows whole where it can.
    setSelection(to, to);
    ensureCursorVisible();
    setSelection(to, from);
    ensureCursorVisible();
}

std::optional<int> SourceTextView::markedTextStart() const
{
    if (!hasSelection())
        return std::nullopt;
    return selectionStart();
}

// ---- pieces ----------------------------------------------------------------------------------------

void SourceTextView::splitIntoPieces()
{
    pieceStarts.clear();
    pieceStarts.push_back(0);
    const QChar *d = text_.constData();
    const int n = int(text_.size());
    int start = 0, lastBlank = -1;
    for (int k = 0; k < n; ++k) {
        const char16_t c = d[k].unicode();
        if (endsParagraph(c)) {
            int next = k + 1;
            if (c == u'\r' && next < n && d[next] == u'\n')
                ++next;
            pieceStarts.push_back(next);
            start = next;
            lastBlank = -1;
            k = next - 1;
            continue;
        }
        if (c == u' ' || c == u'\t')
            lastBlank = k;
        // A long paragraph is cut after its last blank (or, without one, where
        // it is full, never inside a surrogate pair); a line end just after
        // the piece ends it anyway.
        if (k + 1 - start >= longestPiece && k + 1 < n && !endsParagraph(d[k + 1].unicode())) {
            int cut = lastBlank >= start ? lastBlank + 1 : k + 1;
            if (cut == k + 1 && d[k].isHighSurrogate() && k > start)
                cut = k;
            pieceStarts.push_back(cut);
            start = cut;
            lastBlank = -1;
            k = cut - 1;
        }
    }
}

int SourceTextView::pieceOf(int position) const
{
    const auto after = std::upper_bound(pieceStarts.begin(), pieceStarts.end(), position);
    return std::max(0, int(after - pieceStarts.begin()) - 1);
}

int SourceTextView::pieceNext(int piece) const
{
    return piece + 1 < int(pieceStarts.size()) ? pieceStarts[size_t(piece) + 1] : int(text_.size());
}

int SourceTextView::pieceEnd(int piece) const
{
    const int start = pieceStarts[size_t(piece)];
    int end = pieceNext(piece);
    if (piece + 1 < int(pieceStarts.size()) && end > start && endsParagraph(text_.at(end - 1).unicode())) {
        --end;
        if (text_.at(end) == u'\n' && end > start && text_.at(end - 1) == u'\r')
            --end;
    }
    return end;
}

int SourceTextView::wrapWidth() const
{
    return std::max(viewport()->width() - 2 * margin, 40);
}

int SourceTextView::lineHeight() const
{
    return std::max(1, QFontMetrics(font()).height());
}

QTextLayout &SourceTextView::layoutOf(int piece) const
{
    auto found = layouts.find(piece);
    if (found != layouts.end())
        return *found->second;
    const int start = pieceStarts[size_t(piece)];
    // The piece's characters, read from the text in place.
    auto layout = std::make_unique<QTextLayout>(QString::fromRawData(text_.constData() + start, pieceEnd(piece) - start),
                                                font(), viewport());
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    option.setTextDirection(Qt::LayoutDirectionAuto);
    layout->setTextOption(option);
    layout->setCacheEnabled(true);
    layout->beginLayout();
    qreal y = 0;
    for (QTextLine line = layout->createLine(); line.isValid(); line = layout->createLine()) {
        line.setLineWidth(wrapWidth());
        line.setPosition(QPointF(0, y));
        y += line.height();
    }
    layout->endLayout();
    return *layouts.emplace(piece, std::move(layout)).first->second;
}

int SourceTextView::pieceHeight(int piece) const
{
    const QTextLayout &layout = layoutOf(piece);
    const int lines = layout.lineCount();
    if (lines == 0)
        return lineHeight();
    const QTextLine last = layout.lineAt(lines - 1);
    return std::max(1, int(std::ceil(last.y() + last.height())));
}

void SourceTextView::forgetLayouts()
{
    layouts.clear();
    lastTop = -1;
}

void SourceTextView::dropLayoutsOutOfSight() const
{
    // The pieces in sight and a few around them stay laid out.
    const int first = topPiece - 8, last = topPiece + viewport()->height() / lineHeight() + 8;
    if (int(layouts.size()) <= last - first + 1)
        return;
    for (auto k = layouts.begin(); k != layouts.end();)
        k = k->first < first || k->first > last ? layouts.erase(k) : std::next(k);
}

// ---- scrolling -------------------------------------------------------------------------------------

void SourceTextView::normaliseTop()
{
    const int count = int(pieceStarts.size());
    while (topOffset < 0 && topPiece > 0)
        topOffset += pieceHeight(--topPiece);
    if (topPiece == 0)
        topOffset = std::max(topOffset, -margin);
    while (topPiece + 1 < count && topOffset >= pieceHeight(topPiece))
        topOffset -= pieceHeight(topPiece++);
    // The text's end stays at the view's lower edge (with the margin below it).
    const int wanted = viewport()->height() - margin;
    int below = pieceHeight(topPiece) - topOffset;
    for (int piece = topPiece + 1; below < wanted && piece < count; ++piece)
        below += pieceHeight(piece);
    if (below < wanted) {
        topOffset -= wanted - below;
        while (topOffset < 0 && topPiece > 0)
            topOffset += pieceHeight(--topPiece);
        if (topPiece == 0)
            topOffset = std::max(topOffset, -margin);
    }
}

int SourceTextView::topPosition() const
{
    const QTextLayout &layout = layoutOf(topPiece);
    for (int k = 0; k < layout.lineCount(); ++k) {
        const QTextLine line = layout.lineAt(k);
        if (line.y() + line.height() > topOffset)
            return pieceStarts[size_t(topPiece)] + line.textStart();
    }
    return pieceStarts[size_t(topPiece)];
}

void SourceTextView::scrollByPixels(int dy)
{
    topOffset += dy;
    normaliseTop();
    updateScrollBar();
    viewport()->update();
    dropLayoutsOutOfSight();
}

void SourceTextView::scrollToPosition(int position)
{
    const int piece = pieceOf(std::clamp(position, 0, int(text_.size())));
    const QTextLayout &layout = layoutOf(piece);
    const QTextLine line = layout.lineForTextPosition(std::clamp(position - pieceStarts[size_t(piece)], 0,
                                                                 int(layout.text().size())));
    topPiece = piece;
    topOffset = line.isValid() && line.lineNumber() > 0 ? int(line.y()) : (piece == 0 ? -margin : 0);
    normaliseTop();
    updateScrollBar();
    viewport()->update();
    dropLayoutsOutOfSight();
}

void SourceTextView::updateScrollBar()
{
    QScrollBar *bar = verticalScrollBar();
    // The range counts characters: the bar's value is the first character of
    // the line at the top.  The last top is where the text's end fills the view.
    if (lastTop < 0) {
        const int savedPiece = topPiece, savedOffset = topOffset;
        topPiece = int(pieceStarts.size()) - 1;
        topOffset = pieceHeight(topPiece);
        normaliseTop();
        const bool fits = topPiece == 0 && topOffset == -margin;
        lastTop = fits ? 0 : topPosition();
        topPiece = savedPiece;
        topOffset = savedOffset;
    }

    updatingScrollBar = true;
    bar->setRange(0, lastTop);
    const int rows = std::max(1, viewport()->height() / lineHeight());
    const int perRow = std::max(1, wrapWidth() / std::max(1, QFontMetrics(font()).averageCharWidth()));
    bar->setPageStep(rows * perRow);
    bar->setValue(std::min(topPosition(), lastTop));
    updatingScrollBar = false;
}

void SourceTextView::scrollBarAction(int action)
{
    // Steps and pages move by rows of the text, not by characters.
    int dy = 0;
    switch (action) {
    case QAbstractSlider::SliderSingleStepAdd: dy = lineHeight(); break;
    case QAbstractSlider::SliderSingleStepSub: dy = -lineHeight(); break;
    case QAbstractSlider::SliderPageStepAdd: dy = std::max(lineHeight(), viewport()->height() - lineHeight()); break;
    case QAbstractSlider::SliderPageStepSub: dy = -std::max(lineHeight(), viewport()->height() - lineHeight()); break;
    default: return;
    }
    scrollByPixels(dy);
    verticalScrollBar()->setSliderPosition(verticalScrollBar()->value());
}

void SourceTextView::scrollContentsBy(int, int)
{
    viewport()->update();   // the bar's moves are followed through its value
}

std::optional<QRect> SourceTextView::cursorRect(int position) const
{
    position = std::clamp(position, 0, int(text_.size()));
    const int piece = pieceOf(position);
    if (piece < topPiece)
        return std::nullopt;
    int y = -topOffset;
    for (int p = topPiece; p < piece; ++p) {
        y += pieceHeight(p);
        if (y >= viewport()->height())
            return std::nullopt;
    }
    const QTextLayout &layout = layoutOf(piece);
    const int inPiece = std::clamp(position - pieceStarts[size_t(piece)], 0, int(layout.text().size()));
    const QTextLine line = layout.lineForTextPosition(inPiece);
    if (!line.isValid())
        return std::nullopt;
    const QRect rect(margin + int(line.cursorToX(inPiece)), y + int(line.y()), 1, int(std::ceil(line.height())));
    if (rect.bottom() < 0 || rect.top() >= viewport()->height())
        return std::nullopt;
    return rect;
}

void SourceTextView::ensureCursorVisible()
{
    const int piece = pieceOf(cursor_);
    const QTextLayout &layout = layoutOf(piece);
    const int inPiece = std::clamp(cursor_ - pieceStarts[size_t(piece)], 0, int(layout.text().size()));
    const QTextLine line = layout.lineForTextPosition(inPiece);
    const int lineTop = line.isValid() ? int(line.y()) : 0;
    const int lineBottom = line.isValid() ? int(std::ceil(line.y() + line.height())) : lineHeight();
    // Where the line stands now, from the view's top (looked for no further
    // than a view's height below it).
    std::optional<int> y;
    if (piece > topPiece || (piece == topPiece && lineTop >= topOffset)) {
        int distance = -topOffset;
        for (int p = topPiece; p < piece && distance < viewport()->height(); ++p)
            distance += pieceHeight(p);
        if (distance < viewport()->height())
            y = distance + lineTop;
    }
    if (!y || *y < 0) {
        // Above the view, or far from it: the line comes to the top.
        if (!y && piece > topPiece) {
            // Far below: the line comes to the lower edge.
            topPiece = piece;
            topOffset = lineBottom - viewport()->height();
        } else {
            topPiece = piece;
            topOffset = piece == 0 && lineTop == 0 ? -margin : lineTop;
        }
    } else if (*y + (lineBottom - lineTop) > viewport()->height()) {
        topOffset += *y + (lineBottom - lineTop) - viewport()->height();
    } else {
        return;
    }
    normaliseTop();
    updateScrollBar();
    viewport()->update();
    dropLayoutsOutOfSight();
}

int SourceTextView::hitPosition(const QPoint &point) const
{
    int piece = topPiece;
    int y = point.y() + topOffset;
    while (y < 0 && piece > 0)
        y += pieceHeight(--piece);
    while (piece + 1 < int(pieceStarts.size()) && y >= pieceHeight(piece))
        y -= pieceHeight(piece++);
    const QTextLayout &layout = layoutOf(piece);
    if (layout.lineCount() == 0)
        return pieceStarts[size_t(piece)];
    QTextLine line = layout.lineAt(0);
    for (int k = 0; k < layout.lineCount() && layout.lineAt(k).y() <= y; ++k)
        line = layout.lineAt(k);
    return pieceStarts[size_t(piece)] + line.xToCursor(point.x() - margin);
}

// ---- drawing ---------------------------------------------------------------------------------------

void SourceTextView::paintEvent(QPaintEvent *event)
{
    QPainter painter(viewport());
    const QPalette::ColorGroup group = hasFocus() ? QPalette::Active : QPalette::Inactive;
    painter.setPen(palette().color(group, QPalette::Text));
    QTextCharFormat selected;
    selected.setBackground(palette().brush(group, QPalette::Highlight));
    selected.setForeground(palette().brush(group, QPalette::HighlightedText));
    const int from = selectionStart(), to = selectionEnd();
    int y = -topOffset;
    for (int piece = topPiece; piece < int(pieceStarts.size()) && y < viewport()->height(); ++piece) {
        QTextLayout &layout = layoutOf(piece);
        const int start = pieceStarts[size_t(piece)];
        QList<QTextLayout::FormatRange> selections;
        if (from < to && from < pieceNext(piece) && to > start) {
            const int a = std::max(from, start) - start;
            const int b = std::min(to, pieceEnd(piece)) - start;
            if (b > a)
                selections.append({a, b - a, selected});
        }
        layout.draw(&painter, QPointF(margin, y), selections, event->rect());
        y += pieceHeight(piece);
    }
    dropLayoutsOutOfSight();
}

void SourceTextView::resizeEvent(QResizeEvent *event)
{
    QAbstractScrollArea::resizeEvent(event);
    if (event->size().width() != event->oldSize().width()) {
        const int top = topPosition();
        forgetLayouts();
        scrollToPosition(top);
    } else {
        lastTop = -1;
        normaliseTop();
        updateScrollBar();
    }
}

void SourceTextView::changeEvent(QEvent *event)
{
    QAbstractScrollArea::changeEvent(event);
    if (event->type() == QEvent::FontChange) {
        // An empty view (the start sets its font) has nothing in place to
        // keep: the font is first loaded when a text comes (setPlainText).
        if (text_.isEmpty()) {
            forgetLayouts();
            return;
        }
        const int top = topPosition();
        forgetLayouts();
        scrollToPosition(top);
    }
}

// ---- keys ----------------------------------------------------------------------------------------

bool SourceTextView::event(QEvent *event)
{
    // No key combination is claimed from the menus: the view takes no typing,
    // so Cut, Copy and the rest have no use here and the menus' shortcuts act.
    if (event->type() == QEvent::ShortcutOverride) {
        event->ignore();
        return true;
    }
    return QAbstractScrollArea::event(event);
}

void SourceTextView::keyPressEvent(QKeyEvent *event)
{
    // Every key press ends here: none goes on to the window, none is typed.
    event->accept();
    if (isModifierKey(event->key()) || programState().busy())
        return;
    playSlot(SoundSlot::Wrong);
    selectCurrentLine();
    AlertContent alert;
    alert.message = localized("Mark any part in the text using the mouse");
    alert.buttons = QStringList{localized("Continue selection"), localized("Cancel selection")};
    alert.critical = true;
    Alerts::beginSheet(parentWindow ? parentWindow : window(), alert,
                       [this](int returnCode, bool) { alertDidEnd(returnCode); });
}

void SourceTextView::keyReleaseEvent(QKeyEvent *event) { event->accept(); }

bool SourceTextView::focusNextPrevChild(bool)
{
    return false;   // Tab is a key like any other: refused
}

void SourceTextView::alertDidEnd(int returnCode)
{
    if (returnCode == Alerts::firstButton) {
        playSlot(SoundSlot::Off);
        return;
    }
    playSlot(SoundSlot::End);
    if (typingField)
        typingField->setFocus();
}

// ---- the mouse -----------------------------------------------------------------------------------

void SourceTextView::mousePressEvent(QMouseEvent *event)
{
    // A press starts a new mark, also inside the selected line; Shift
    // extends the mark.
    if (event->button() != Qt::LeftButton)
        return;
    const int at = hitPosition(event->position().toPoint());
    setSelection(event->modifiers() & Qt::ShiftModifier ? anchor_ : at, at);
}

void SourceTextView::mouseMoveEvent(QMouseEvent *event)
{
    if (!(event->buttons() & Qt::LeftButton))
        return;
    // A drag beyond the view's edge scrolls the text along.
    const QPoint point = event->position().toPoint();
    if (point.y() < 0)
        scrollByPixels(-lineHeight());
    else if (point.y() >= viewport()->height())
        scrollByPixels(lineHeight());
    setSelection(anchor_, hitPosition(point));
    ensureCursorVisible();
}

void SourceTextView::mouseDoubleClickEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        selectWordAt(hitPosition(event->position().toPoint()));
}

void SourceTextView::selectWordAt(int position)
{
    const auto inWord = [this](int at) { return at >= 0 && at < text_.size() && text_.at(at).isLetterOrNumber(); };
    int start = position, end = position;
    if (!inWord(position) && inWord(position - 1))
        start = end = position - 1;
    while (inWord(start - 1))
        --start;
    while (inWord(end))
        ++end;
    setSelection(start, std::max(end, start));
}

// ---- the wheel -----------------------------------------------------------------------------------

void SourceTextView::wheelEvent(QWheelEvent *event)
{
    // The wheel scrolls, whatever modifier is held (no zoom): three rows a notch.
    const int dy = !event->pixelDelta().isNull() ? -event->pixelDelta().y()
                                                 : -event->angleDelta().y() * 3 * lineHeight() / 120;
    if (dy != 0)
        scrollByPixels(dy);
    event->accept();
}

// ---- focus ---------------------------------------------------------------------------------------

void SourceTextView::focusInEvent(QFocusEvent *event)
{
    QAbstractScrollArea::focusInEvent(event);
    viewport()->update();   // the selection's colours follow the focus
    showFocus(true);
}

void SourceTextView::focusOutEvent(QFocusEvent *event)
{
    QAbstractScrollArea::focusOutEvent(event);
    viewport()->update();
    // A menu or a sheet in front keeps the focus here.
    if (event->reason() == Qt::PopupFocusReason || event->reason() == Qt::ActiveWindowFocusReason)
        return;
    showFocus(false);
}

void SourceTextView::showFocus(bool focused)
{
    focusShown = focused;
    const QColor colour = focused ? QColor::fromRgbF(0.9f, 0, 0, 1) : QColor::fromRgbF(0, 0.5f, 0, 1);
    paintBackground(selectLabel, colour);
    paintBackground(applyLabel, colour);
    // The apply button acts only on a text being typed: never in the
    // customise mode, nor while the program is busy.
    if (applyButton)
        applyButton->setEnabled(focused && !programState().busy() && !programState().customiseMode());
}

// ---- paste ---------------------------------------------------------------------------------------

void SourceTextView::contextMenuEvent(QContextMenuEvent *event)
{
    // Copy and Select All as a text view has them; their keys are refused
    // here like any other, so the items show none.
    QMenu menu;
    QAction *copyItem = menu.addAction(QCoreApplication::translate("QWidgetTextControl", "&Copy").section(u'\t', 0, 0));
    copyItem->setEnabled(hasSelection());
    connect(copyItem, &QAction::triggered, this, [this] {
        QString copied = selectedText();
        copied.replace(QChar(QChar::ParagraphSeparator), QLatin1Char('\n'));
        QGuiApplication::clipboard()->setText(copied);
    });
    menu.addSeparator();
    QAction *selectAllItem = menu.addAction(QCoreApplication::translate("QWidgetTextControl", "Select All"));
    selectAllItem->setEnabled(!text_.isEmpty());
    connect(selectAllItem, &QAction::triggered, this, [this] { setSelection(0, int(text_.size())); });
    menu.addSeparator();
    QAction *pasteItem = menu.addAction(localized("Paste"));
    pasteItem->setEnabled(!programState().busy() && !Clipboard::text().isEmpty());
    connect(pasteItem, &QAction::triggered, this, [this] { paste(); });
    menu.exec(event->globalPos());
}

void SourceTextView::paste()
{
    if (programState().busy())
        return;
    const QString text = TextImport::keptForm(Clipboard::text());
    if (text.size() < TextImport::shortestText)
        return;
    setPlainText(text);   // from its top
    emit textDidChange();
}

void SourceTextView::playSlot(SoundSlot slot) const
{
    if (sounds_)
        sounds_->play(slot);
}
