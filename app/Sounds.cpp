#include "app/Controller.h"

#include "app/Globals.h"

#include <QComboBox>
#include <QFileInfo>

void Controller::restoreDefaultSounds(QObject *) {}

void Controller::playSlot(QComboBox *slot)
{
    if (!globals::localSoundOn || !slot)
        return;
}

bool Controller::registerCustomSound(int, const QString &path)
{
    return path != QLatin1String("noname") && QFileInfo(path).isReadable();
}
