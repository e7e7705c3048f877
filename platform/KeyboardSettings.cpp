#include "platform/KeyboardSettings.h"

#include <QProcess>
#include <QStandardPaths>

namespace KeyboardSettings {

namespace {
struct DesktopCommand {
    const char *desktop;
    Command command;
};

const QList<DesktopCommand> &table()
{
    static const QList<DesktopCommand> commands{
        {"GNOME", {QStringLiteral("gnome-control-center"), {QStringLiteral("keyboard")}}},
        {"KDE", {QStringLiteral("systemsettings"), {QStringLiteral("kcm_keyboard")}}},
        {"KDE", {QStringLiteral("systemsettings5"), {QStringLiteral("kcm_keyboard")}}},
        {"X-Cinnamon", {QStringLiteral("cinnamon-settings"), {QStringLiteral("keyboard")}}},
        {"XFCE", {QStringLiteral("xfce4-keyboard-settings"), {}}},
        {"MATE", {QStringLiteral("mate-keyboard-properties"), {}}},
        {"LXQt", {QStringLiteral("lxqt-config-input"), {}}},
    };
    return commands;
}
}

QList<Command> candidates(const QString &currentDesktop)
{
    const QStringList desktops = currentDesktop.split(QLatin1Char(':'), Qt::SkipEmptyParts);
    QList<Command> first, rest;
    for (const DesktopCommand &entry : table()) {
        const bool ours = desktops.contains(QLatin1String(entry.desktop), Qt::CaseInsensitive)
                          || (QLatin1String(entry.desktop) == QLatin1String("GNOME")
                              && (desktops.contains(QStringLiteral("Unity"), Qt::CaseInsensitive)
                                  || desktops.contains(QStringLiteral("Budgie"), Qt::CaseInsensitive)));
        (ours ? first : rest).append(entry.command);
    }
    return first + rest;
}

bool open()
{
    for (const Command &command : candidates(qEnvironmentVariable("XDG_CURRENT_DESKTOP"))) {
        const QString program = QStandardPaths::findExecutable(command.program);
        if (!program.isEmpty() && QProcess::startDetached(program, command.arguments))
            return true;
    }
    return false;
}

}
