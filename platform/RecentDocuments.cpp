#include "platform/RecentDocuments.h"

#include "platform/UserFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMimeDatabase>
#include <QStandardPaths>

// GLib's "signals" macro clashes with Qt's keyword.
#undef signals
#include <glib.h>

#include <memory>

namespace RecentDocuments {

namespace {

constexpr const char *applicationName = "Klavolo";
constexpr const char *applicationCommand = "klavolo %u";
// Desktops trim the list to some hundred entries: a few hundred kilobytes.
constexpr qint64 longestList = 32 * 1024 * 1024;

struct FreeBookmarks {
    void operator()(GBookmarkFile *file) const { g_bookmark_file_free(file); }
};
struct FreeError {
    void operator()(GError *error) const { g_error_free(error); }
};
struct FreeString {
    void operator()(gchar *text) const { g_free(text); }
};

QString messageOf(GError *error)
{
    return error ? QString::fromUtf8(error->message) : QStringLiteral("unknown error");
}

}

QString listPath()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)
           + QStringLiteral("/recently-used.xbel");
}

bool note(const QString &path, QString *problem)
{
    auto fail = [problem](const QString &why) {
        if (problem)
            *problem = why;
        return false;
    };
    const QFileInfo file(path);
    if (path.isEmpty() || !file.isFile())
        return fail(QStringLiteral("\"%1\" is no file").arg(path));

    const QString list = listPath();
    std::unique_ptr<GBookmarkFile, FreeBookmarks> bookmarks(g_bookmark_file_new());
    // A missing or empty list starts afresh; any other that cannot be read
    // (no file, or far longer than any desktop keeps it) stays as it is,
    // entries and all.
    const QFileInfo listFile(list);
    if (listFile.exists() && (!listFile.isFile() || listFile.size() > longestList))
        return fail(QStringLiteral("the list of recent files \"%1\" is no file of a usable size; it is left as it is")
                        .arg(list));
    if (listFile.size() > 0) {
        GError *rawError = nullptr;
        const QByteArray name = QFile::encodeName(list);
        if (!g_bookmark_file_load_from_file(bookmarks.get(), name.constData(), &rawError)) {
            std::unique_ptr<GError, FreeError> error(rawError);
            return fail(QStringLiteral("the list of recent files \"%1\" cannot be read (%2); it is left as it is")
                            .arg(list, messageOf(error.get())));
        }
    }

    const QByteArray local = QFile::encodeName(file.absoluteFilePath());
    GError *rawError = nullptr;
    std::unique_ptr<gchar, FreeString> uri(g_filename_to_uri(local.constData(), nullptr, &rawError));
    if (!uri) {
        std::unique_ptr<GError, FreeError> error(rawError);
        return fail(messageOf(error.get()));
    }
    const QByteArray mime = QMimeDatabase().mimeTypeForFile(file).name().toUtf8();
    g_bookmark_file_set_mime_type(bookmarks.get(), uri.get(), mime.constData());
    g_bookmark_file_add_application(bookmarks.get(), uri.get(), applicationName, applicationCommand);
    std::unique_ptr<GDateTime, decltype(&g_date_time_unref)> now(g_date_time_new_now_utc(), &g_date_time_unref);
    g_bookmark_file_set_modified_date_time(bookmarks.get(), uri.get(), now.get());
    g_bookmark_file_set_visited_date_time(bookmarks.get(), uri.get(), now.get());

    gsize length = 0;
    std::unique_ptr<gchar, FreeString> data(g_bookmark_file_to_data(bookmarks.get(), &length, &rawError));
    if (!data) {
        std::unique_ptr<GError, FreeError> error(rawError);
        return fail(messageOf(error.get()));
    }
    QDir().mkpath(QFileInfo(list).absolutePath());
    QString reason;
    if (!UserFile::write(list, QByteArray(data.get(), qsizetype(length)), &reason))
        return fail(QStringLiteral("the list of recent files \"%1\" cannot be written (%2)").arg(list, reason));
    return true;
}

}
