#include "program/UpdateCheck.h"

#include <QStringDecoder>
#include <limits>

namespace UpdateCheck {

int integerValue(QStringView text)
{
    qsizetype k = 0;
    while (k < text.size() && text.at(k).isSpace())
        ++k;
    bool negative = false;
    if (k < text.size() && (text.at(k) == u'+' || text.at(k) == u'-')) {
        negative = text.at(k) == u'-';
        ++k;
    }
    long long value = 0;
    for (; k < text.size() && text.at(k) >= u'0' && text.at(k) <= u'9'; ++k) {
        value = value * 10 + (text.at(k).unicode() - u'0');
        if (value > std::numeric_limits<int>::max())
            value = std::numeric_limits<int>::max();
    }
    return int(negative ? -value : value);
}

std::optional<int> releaseNumber(const QString &page)
{
    const qsizetype at = page.indexOf(releaseMarker);
    if (at < 0)
        return std::nullopt;
    const qsizetype field = at + releaseMarker.size() + 1;
    if (page.size() < field + 3)
        return std::nullopt;
    return integerValue(QStringView(page).mid(field, 3));
}

Outcome evaluate(bool failed, const QByteArray &page, int ownRelease)
{
    if (failed)
        return Outcome::Failure;
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = utf8(page);
    if (utf8.hasError())
        return Outcome::Failure;
    const std::optional<int> release = releaseNumber(text);
    if (!release)
        return Outcome::Failure;
    return *release > ownRelease ? Outcome::Update : Outcome::NoUpdate;
}

}

namespace WebLinks {

namespace {
QUrl onHost(const char *service, const QString &path)
{
    QUrl url(QString::fromUtf8(service));
    url.setPath(path);
    return url;
}
const QString downloadPath = QStringLiteral("/p/download-page-klavolo.html");
}

QUrl updateCheckPage() { return onHost(KLAVOLO_UPDATE_SERVICE, downloadPath); }
QUrl downloadPage() { return onHost(KLAVOLO_DOWNLOAD_SERVICE, downloadPath); }
QUrl productPage() { return onHost(KLAVOLO_PRODUCT_SERVICE, QStringLiteral("/")); }

QUrl cataloguePage()
{
    QUrl url(QString::fromUtf8(KLAVOLO_CATALOGUE_PAGE));
    url.setFragment(QStringLiteral("comments"));
    return url;
}

QUrl donationPage() { return QUrl(QString::fromUtf8(KLAVOLO_DONATION_PAGE)); }

QString supportAddress() { return QString::fromUtf8(KLAVOLO_SUPPORT_ADDRESS); }

QUrl layoutSwitchingSearch()
{
    QUrl url = onHost(KLAVOLO_SEARCH_SERVICE, QStringLiteral("/search"));
    url.setQuery(QStringLiteral("q=how+do+i+switch+languages+on+my+keyboard+linux"));
    return url;
}

QUrl freeSoundSearch()
{
    // The query alone: the keys a web browser adds to its own searches (the
    // query as typed, the browser's name and statistics, the encoding) are
    // no business of this program.
    QUrl url = onHost(KLAVOLO_SEARCH_SERVICE, QStringLiteral("/search"));
    url.setQuery(QStringLiteral("q=free+sound+download+websites"));
    return url;
}

}
