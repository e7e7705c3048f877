#pragma once
// The update check's reading of the download page, and the program's web
// addresses.  QtCore only.
//
// The download page carries "<!-- release" followed by one separating
// character and a three-digit release number ("<!-- release 014").

#include <QByteArray>
#include <QString>
#include <QStringView>
#include <QUrl>
#include <optional>

namespace UpdateCheck {

// The program's own release number, compared with the one the page announces.
inline constexpr int programRelease = 13;

inline const QString releaseMarker = QStringLiteral("<!-- release");

// A string's integer value the way a number is read from text: leading white
// space skipped, an optional sign, then decimal digits up to the first other
// character; 0 without digits.
int integerValue(QStringView text);

// The release number the page announces: the integer value of the three
// characters that begin 13 characters after the marker's start (0 when they
// hold no digits).  None without the marker, or when the page ends before the
// three characters are complete: the page is not the download page.
std::optional<int> releaseNumber(const QString &page);

enum class Outcome { Update, NoUpdate, Failure };
// The result of a check: a failed request, a page that is not UTF-8 and a page
// that announces no release are failures; a release above `ownRelease` is an
// update.
Outcome evaluate(bool failed, const QByteArray &page, int ownRelease);

}

// The addresses of the program's web pages and its support address are
// settings of the build (CMake cache): the hosts of the download and product
// pages (KLAVOLO_UPDATE_SERVICE, KLAVOLO_DOWNLOAD_SERVICE,
// KLAVOLO_PRODUCT_SERVICE), the whole catalogue and donation addresses
// (KLAVOLO_CATALOGUE_PAGE, KLAVOLO_DONATION_PAGE), KLAVOLO_SUPPORT_ADDRESS and
// the web search service's host (KLAVOLO_SEARCH_SERVICE, results at /search).
namespace WebLinks {
QUrl updateCheckPage();   // the download page the check reads
QUrl downloadPage();      // the download page opened in the browser
QUrl productPage();
QUrl cataloguePage();
QUrl donationPage();
QString supportAddress();
// The web search on switching keyboard layouts.
QUrl layoutSwitchingSearch();
// The web search for free sound files.
QUrl freeSoundSearch();
}
