#include "app/views/SourceTextStrip.h"

#include "app/MainWindow.h"
#include "app/SourceTextView.h"
#include "ui_MainWindow.h"
#include "text/Localization.h"
#include "text/Values.h"
#include "widgets/Appearance.h"
#include "widgets/Controls.h"

#include <QAction>
#include <QColor>
#include <QLabel>
#include <QPalette>
#include <QPushButton>
#include <QScrollBar>

#include <algorithm>

namespace {

// A title's ink in `colour`, made readable on the appearance.
void setTitleColour(QWidget *title, const QColor &colour)
{
    const QColor ink = Appearance::readableInk(colour, Appearance::isDark());
    QPalette p = title->palette();
    p.setColor(QPalette::WindowText, ink);
    p.setColor(QPalette::ButtonText, ink);
    title->setPalette(p);
}

}

void SourceTextStrip::setUpSourceText()
{
    form->findTextView->setToolTip(
        localized("Mark any part in the text using the mouse and then apply the selection"));
    form->findTextView->setFont(Fonts::font(QStringLiteral("Lucida Grande"), 12));
    form->findTextView->setOutlets(form->theTextField, form->theSelectTextField, form->theApplyTextField,
                                   mainWindow, form->theRoundButton);
    form->theRoundButton->setFocusPolicy(Qt::NoFocus);   // a click leaves the focus in the view
    form->theRoundButton->setEnabled(false);             // until the view has the focus
    // Green fields with white text.
    for (QLabel *label : {form->theSelectTextField, form->theApplyTextField}) {
        paintBackground(label, QColor::fromRgbF(0, 0.5f, 0, 1));
        QPalette p = label->palette();
        p.setColor(QPalette::WindowText, Qt::white);
        label->setPalette(p);
    }
}

void SourceTextStrip::setSourceTextShown(bool shown)
{
    form->findTextView->setVisible(shown);
    form->theApplyTextField->setVisible(shown);
    form->theSelectTextField->setVisible(shown);
    form->theRoundButton->setVisible(shown);
}

void SourceTextStrip::placeSourceText(int left, int top, int width, int row)
{
    form->findTextView->setGeometry(left, top, width, std::max(0, row - 6 - top));
    form->theSelectTextField->setGeometry(left, row, 330, 24);
    form->theApplyTextField->setGeometry(left + 338, row, 240, 24);
    form->theRoundButton->setGeometry(left + 586, row - 2, 44, 28);
}

bool SourceTextStrip::sourceTextButtonShown() const { return !form->showSourceButton->isHidden(); }

void SourceTextStrip::withdrawSourceTextButton()
{
    form->menuSource->setEnabled(false);
    form->menuSource->setChecked(false);
    form->showSourceButton->hide();
    form->showSourceTitle->hide();
}

void SourceTextStrip::restoreSourceTextButton()
{
    if (form->showSourceButton->isHidden())
        return;
    form->showSourceButton->setEnabled(true);
    form->menuSource->setEnabled(true);
    if (!form->findTextView->isHidden())
        form->menuSource->setChecked(true);
}

void SourceTextStrip::showSourceTextScrollThumbs() { Appearance::showScrollThumbs(form->findTextView); }

void SourceTextStrip::offerSourceTextButton()
{
    if (!form->showSourceButton->isHidden())
        return;
    form->showSourceTitle->setText(localized("Show source text ->"));
    setTitleColour(form->showSourceTitle, QColor::fromRgbF(0, 0.5f, 0, 1));
    form->showSourceButton->show();
    form->showSourceTitle->show();
    form->showSourceButton->setEnabled(true);
}

void SourceTextStrip::hideSourceTextButton()
{
    if (form->showSourceButton->isHidden())
        return;
    form->showSourceButton->hide();
    form->showSourceTitle->hide();
}

void SourceTextStrip::pressSourceTextButtonToShow()
{
    form->showSourceButton->show();
    form->showSourceButton->setEnabled(true);
    form->showSourceTitle->setText(localized("Hide source text ->"));
    setTitleColour(form->showSourceTitle, QColor::fromRgbF(0, 0.478f, 1, 1));
    form->showSourceTitle->show();
    if (form->findTextView->isHidden()) {
        form->showSourceButton->setEnabled(true);
        form->showSourceButton->click();
    }
}

void SourceTextStrip::showSourceText(const QString &text) { form->findTextView->setPlainText(text); }

const QString &SourceTextStrip::sourceText() const { return form->findTextView->text(); }

QString SourceTextStrip::sourceTextAsShown() const { return form->findTextView->toPlainText(); }

bool SourceTextStrip::sourceTextShown() const { return !form->findTextView->isHidden(); }

void SourceTextStrip::selectSourceTextLine() { form->findTextView->selectCurrentLine(); }

void SourceTextStrip::selectSourceTextRange(int start, int end) { form->findTextView->selectTextRange(start, end); }

void SourceTextStrip::scrollSourceTextToCursor() { form->findTextView->ensureCursorVisible(); }

std::optional<int> SourceTextStrip::markedSourceTextStart() const { return form->findTextView->markedTextStart(); }

void SourceTextStrip::focusSourceText() { form->findTextView->setFocus(); }

void SourceTextStrip::showSourceTitle(bool panelOpen)
{
    QLabel *title = form->showSourceTitle;
    title->setText(localized(panelOpen ? "Hide source text ->" : "Show source text ->"));
    QPalette p = title->palette();
    p.setColor(QPalette::WindowText,
               panelOpen ? QColor::fromRgbF(0, 0.478f, 1, 1) : QColor::fromRgbF(0, 0.5f, 0, 1));
    title->setPalette(p);
}

void SourceTextStrip::markSourceButton(bool pressed) { form->showSourceButton->setChecked(pressed); }

void SourceTextStrip::setSourceButtonEnabled(bool enabled) { form->showSourceButton->setEnabled(enabled); }

void SourceTextStrip::closeSourceTextAtStart()
{
    form->findTextView->verticalScrollBar()->setSingleStep(10);
    setSourceTextShown(false);
    form->showSourceButton->hide();
    form->showSourceTitle->hide();
}
