// The main function of a layer's test executable: runs the test named by the
// name the executable was started under (argv[0], a hard link per test).
#include "tests/support/TestMain.h"

#include <QGuiApplication>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>

namespace {

std::map<std::string, TestMain::Program> &programs()
{
    static std::map<std::string, TestMain::Program> all;
    return all;
}

std::string baseName(const char *path)
{
    std::string name(path);
    if (const auto slash = name.rfind('/'); slash != std::string::npos)
        name.erase(0, slash + 1);
    return name;
}

// The message handler QtTest installed for the test's run.
QtMessageHandler testLog = nullptr;

// Qt's platform abstraction says so, in an uncategorised warning, for each
// request its platform cannot carry out: on the offscreen platform, each
// window's raise(), each change of its opacity, mask or size limits, each
// keyboard grab.
bool isOffscreenNotice(QtMsgType type, const QString &message)
{
    return type == QtWarningMsg && message.startsWith(QLatin1String("This plugin does not support"))
        && QGuiApplication::platformName() == QLatin1String("offscreen");
}

void withoutOffscreenNotices(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (!isOffscreenNotice(type, message))
        testLog(type, context, message);
}

}

int TestMain::exec(QObject *test, int argc, char **argv)
{
    // QTest::qExec is these three steps.  QtTest's handler, installed by the
    // first, passes no message on to the one it replaced, so the notices are
    // left out in front of it; the last puts back the handler from before.
    QTest::qInit(test, argc, argv);
    testLog = qInstallMessageHandler(withoutOffscreenNotices);
    const int status = QTest::qRun();
    QTest::qCleanup();
    return status;
}

bool TestMain::add(const char *sourceFile, Program program)
{
    std::string name = baseName(sourceFile);
    if (const auto dot = name.rfind('.'); dot != std::string::npos)
        name.erase(dot);
    if (!programs().emplace(name, program).second) {
        std::fprintf(stderr, "Two tests are called \"%s\"\n", name.c_str());
        std::abort();
    }
    return true;
}

int main(int argc, char **argv)
{
    const std::string name = baseName(argc > 0 ? argv[0] : "");
    if (const auto found = programs().find(name); found != programs().end())
        return found->second(argc, argv);
    std::fprintf(stderr, "No test is called \"%s\"; this program runs the tests:\n", name.c_str());
    for (const auto &[test, program] : programs())
        std::fprintf(stderr, "  %s\n", test.c_str());
    return 2;
}
