#pragma once
// Pictures of a real X server's screen (RealX::Server), for the tests that
// check what is drawn: the test program grabs the screen itself, started once
// more as a small X client on that display.  Its main() hands the call on:
//
//   int main(int argc, char **argv)
//   {
//       if (RealX::isScreenGrab(argc, argv))
//           return RealX::grabScreenMain(argc, argv);
//       ...
//   }
//
// With KLAVOLO_REALX_SCREENSHOTS set, keepPicture() keeps a picture there.

#include "tests/support/RealX.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>

namespace RealX {

inline bool isScreenGrab(int argc, char **argv) { return argc == 3 && qstrcmp(argv[1], "--grab-screen") == 0; }

// The grab itself: the whole screen of $DISPLAY into the PNG file argv[2].
inline int grabScreenMain(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "xcb");
    QGuiApplication app(argc, argv);
    QScreen *screen = QGuiApplication::primaryScreen();
    if (!screen)
        return 2;
    return screen->grabWindow(0).save(QString::fromLocal8Bit(argv[2]), "PNG") ? 0 : 1;
}

// The screen as it is now (a null image when the grab failed).
inline QImage grabScreen(const Server &server)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("screen.png"));
    bool ok = false;
    server.run(QCoreApplication::applicationFilePath(), {QStringLiteral("--grab-screen"), file}, &ok, 20000);
    return ok ? QImage(file) : QImage();
}

inline void keepPicture(const QImage &picture, const QString &name);

// Keeps a picture of the whole screen as `name`, when KLAVOLO_REALX_SCREENSHOTS is set.
inline void keepScreen(const Server &server, const QString &name)
{
    if (qEnvironmentVariableIsEmpty("KLAVOLO_REALX_SCREENSHOTS"))
        return;
    keepPicture(grabScreen(server), name);
}

// Keeps `picture` as `name` (lower case, a hyphen for anything but letters
// and digits, .png) in the folder KLAVOLO_REALX_SCREENSHOTS names.
inline void keepPicture(const QImage &picture, const QString &name)
{
    const QString folder = qEnvironmentVariable("KLAVOLO_REALX_SCREENSHOTS");
    if (folder.isEmpty() || picture.isNull())
        return;
    QDir().mkpath(folder);
    const QString file = name.toLower().replace(QRegularExpression(QStringLiteral("[^a-z0-9]+")), QStringLiteral("-"));
    picture.save(QDir(folder).filePath(file + QStringLiteral(".png")));
}

}
