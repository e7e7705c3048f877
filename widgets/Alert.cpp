#include "widgets/Alert.h"

#include "text/Localization.h"

#include <QCheckBox>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>

namespace {
constexpr const char *modeProperty = "klavoloAlertMode";

std::function<int(const AlertContent &)> &responder()
{
    static std::function<int(const AlertContent &)> r;
    return r;
}
QList<AlertContent> &shownAlerts()
{
    static QList<AlertContent> l;
    return l;
}
// The sheets begun and not yet closed.  The housekeeping tick asks for them
// twice a second; looking through a window's children (its menus' actions
// among them) would cost more than the rest of the tick.
QList<QPointer<QMessageBox>> &openSheets()
{
    static QList<QPointer<QMessageBox>> l;
    return l;
}
}

namespace Alerts {

void setResponder(std::function<int(const AlertContent &)> r) { responder() = std::move(r); }
QList<AlertContent> log() { return shownAlerts(); }
void clearLog() { shownAlerts().clear(); }

bool hasSheet(QWidget *window)
{
    if (!window)
        return false;
    for (const QPointer<QMessageBox> &box : openSheets())
        if (box && box->parentWidget() == window && box->isVisible())
            return true;
    return false;
}

void endSheets(QWidget *window, const QString &mode)
{
    if (!window || mode.isEmpty())
        return;
    for (QMessageBox *box : window->findChildren<QMessageBox *>(QString(), Qt::FindDirectChildrenOnly)) {
        if (!box->isVisible() || box->property(modeProperty).toString() != mode)
            continue;
        // The first button is the default one.
        if (QPushButton *first = box->defaultButton())
            first->click();
        else
            box->close();
    }
}

AlertContent takesEffectAtNextStart(const QString &change)
{
    AlertContent alert;
    alert.critical = true;
    alert.message = QStringLiteral("%1\n%2\n\n%3")
                        .arg(change, localized("after the next start"), localized("Application will be terminated"));
    return alert;
}

void beginSheet(QWidget *window, const AlertContent &alert, Completion completion)
{
    shownAlerts().append(alert);
    if (responder()) {
        const int code = responder()(alert);
        if (completion)
            completion(code, false);
        return;
    }
    auto *box = new QMessageBox(window);
    openSheets().removeIf([](const QPointer<QMessageBox> &gone) { return gone.isNull(); });
    openSheets().append(box);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setWindowModality(Qt::WindowModal);
    box->setProperty(modeProperty, alert.mode);
    box->setIcon(alert.critical ? QMessageBox::Critical : QMessageBox::Information);
    box->setText(alert.message);
    box->setInformativeText(alert.informative);
    QList<QPushButton *> buttons;
    for (int k = 0; k < alert.buttons.size(); ++k)
        buttons.append(box->addButton(alert.buttons[k], k == 0 ? QMessageBox::AcceptRole : QMessageBox::RejectRole));
    if (!buttons.isEmpty())
        box->setDefaultButton(buttons.first());
    QCheckBox *suppress = nullptr;
    if (alert.suppressionBox) {
        suppress = new QCheckBox(localized("Do not show this message again"));
        box->setCheckBox(suppress);
    }
    QObject::connect(box, &QMessageBox::finished, box, [box, buttons, suppress, completion](int) {
        const int index = int(buttons.indexOf(qobject_cast<QPushButton *>(box->clickedButton())));
        const int code = firstButton + std::max(0, index);
        if (completion)
            completion(code, suppress && suppress->isChecked());
    });
    box->open();
}

}
