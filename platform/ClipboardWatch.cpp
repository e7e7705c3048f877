#include "platform/ClipboardWatch.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

namespace ClipboardWatch {

bool hasText()
{
    const QClipboard *clipboard = qobject_cast<QGuiApplication *>(QCoreApplication::instance())
                                      ? QGuiApplication::clipboard()
                                      : nullptr;
    const QMimeData *data = clipboard ? clipboard->mimeData() : nullptr;
    return data && data->hasText();
}

void follow(QObject *context, std::function<void(bool)> changed)
{
    if (!qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        return;
    QObject::connect(QGuiApplication::clipboard(), &QClipboard::dataChanged, context,
                     [changed] { changed(hasText()); });
    changed(hasText());
}

}
