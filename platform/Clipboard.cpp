#include "platform/Clipboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

namespace Clipboard {

QString text()
{
    const QClipboard *clipboard = QGuiApplication::clipboard();
    if (!clipboard)
        return {};
    const QMimeData *data = clipboard->mimeData();
    return data && data->hasText() ? data->text() : QString();
}

}
