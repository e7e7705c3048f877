// The typing priority: how a wrong key is treated (0 Quantity, 1 Quality, 2 Accuracy).

#include "app/Controller.h"

#include "app/Globals.h"
#include "platform/Controls.h"
#include "platform/Localization.h"

#include <QAction>
#include <QComboBox>

void Controller::changeTypingPriority(QObject *sender)
{
    // The pop-up tells the tag of its chosen item, a menu item its own.
    int tag = -1;
    if (auto *popUp = qobject_cast<QComboBox *>(sender))
        tag = PopUp::selectedTag(popUp);
    else if (sender)
        tag = sender->property("tag").toInt();
    if (tag == globals::accuracy || tag < 0 || tag > 2)
        return;
    globals::accuracy = tag;
    if (PopUp::selectedTag(priorityMenu) != globals::accuracy)
        PopUp::selectItemWithTag(priorityMenu, globals::accuracy);
    menuQuantityMain->setChecked(tag == 0);
    menuQualityMain->setChecked(tag == 1);
    menuAccuracyMain->setChecked(tag == 2);
    if (createReport) {
        static const char *const names[] = {"Quantity", "Quality", "Accuracy"};
        report.append(localized("Sign Handling: "), TextStyle{});
        report.append(QStringLiteral("\"%1\"\n").arg(localized(names[tag])), TextStyle{});
    }
}
