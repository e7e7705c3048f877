// The network module (libklavolo_net.so): reads web pages with Qt's network
// library, which only this module links.  The program loads it by name
// (platform/PageFetch.cpp) when it first reads a page.

#include "platform/PageFetch.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>

// One connection per owner, made with its first page and kept as its child.
extern "C" Q_DECL_EXPORT void klavolo_fetch_page(const QUrl *url, int timeoutMs, QObject *owner,
                                                 const PageFetch::Done *done)
{
    auto *network = owner->findChild<QNetworkAccessManager *>(QString(), Qt::FindDirectChildrenOnly);
    if (!network)
        network = new QNetworkAccessManager(owner);
    QNetworkRequest request(*url);
    request.setTransferTimeout(timeoutMs);
    QNetworkReply *reply = network->get(request);
    QObject::connect(reply, &QNetworkReply::finished, network, [reply, done = *done] {
        reply->deleteLater();
        done(reply->error() != QNetworkReply::NoError, reply->readAll());
    });
}
