#include "app/Controller.h"
#include <QPushButton>
#include <QLabel>
#include "app/MyTextView.h"
#include "app/MyParentWindow.h"
#include "platform/NotificationCenter.h"

void Controller::textDidChange(const Notification &) {}

// The source-text panel closes and the window takes its normal height again.
void Controller::closeSourceText()
{
    if (findTextView->isHidden())
        return;
    if (memoFrame.isValid()) {
        const QRect frame = window->geometry();
        window->setFixedSize(frame.width(), memoFrame.height());
        window->setGeometry(QRect(frame.topLeft(), QSize(frame.width(), memoFrame.height())));
    }
    findTextView->hide();
    theApplyTextField->hide();
    theSelectTextField->hide();
    theRoundButton->hide();
}
