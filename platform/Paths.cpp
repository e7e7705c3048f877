#include "platform/Paths.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace Paths {

QString supportFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/Klavolo");
}

bool createSupportFolder() { return QDir().mkpath(supportFolder()); }

QString homeFolder() { return QDir::homePath(); }

QString desktopFolder()
{
    const QString desktop = QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
    if (!desktop.isEmpty() && desktop != homeFolder() && QFileInfo(desktop).isDir())
        return desktop;
    return homeFolder();
}

QString documentsFolder()
{
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (!documents.isEmpty() && QFileInfo(documents).isDir())
        return documents;
    return homeFolder();
}

QString expandTilde(const QString &path)
{
    if (path == QStringLiteral("~"))
        return homeFolder();
    if (path.startsWith(QStringLiteral("~/")))
        return homeFolder() + path.mid(1);
    return path;
}

}
