#pragma once
// Opening the desktop's keyboard-layout (input source) settings.  A fixed
// program with fixed arguments is started directly, without a shell.

#include <QList>
#include <QString>
#include <QStringList>

namespace KeyboardSettings {

struct Command {
    QString program;
    QStringList arguments;
};

// The settings programs to try, best first, for a desktop named as in
// XDG_CURRENT_DESKTOP ("GNOME", "ubuntu:GNOME", "KDE", "XFCE", ...); the
// programs of the other desktops follow.
QList<Command> candidates(const QString &currentDesktop);

// Starts the first candidate that is installed; false when none is.
bool open();

}
