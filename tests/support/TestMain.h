#pragma once
// The test programs of a layer are one executable, linked once: each test
// source adds its test under its own file name ("tst_rtf"), and the
// executable runs the test it is called as.  The build makes a hard link
// named after each test (tests/tst_rtf), so a test runs, and starts itself
// again, as it would as a program of its own.
//
// A test source ends its namespace with KLAVOLO_TEST_MAIN(TestClass) (or the
// GUILESS and APPLESS forms, as QTest's QTEST_*MAIN), or, with a main
// function of its own, KLAVOLO_TEST_PROGRAM(function); that function runs its
// test object with TestMain::exec.

#include <QtTest>

namespace TestMain {
using Program = int (*)(int argc, char **argv);
// Adds the test of the source file `sourceFile` (its __FILE__); the test's
// name is the file's name without its folder and suffix.
bool add(const char *sourceFile, Program program);
// Runs the test object as QTest::qExec does, except that the offscreen
// platform's notices of what it cannot do ("This plugin does not support
// raise()", and so for a window's opacity, mask and size limits) are left out
// of the test's output: they would fill it, and QtTest, which prints at most
// 2,000 messages, would then drop the warnings that matter.  Every other
// message is printed as before.
int exec(QObject *test, int argc, char **argv);
}

#define KLAVOLO_TEST_PROGRAM(program) \
    [[maybe_unused]] static const bool klavoloTestAdded = TestMain::add(__FILE__, program);

#define KLAVOLO_TEST_RUN(TestObject, ...) \
    KLAVOLO_TEST_PROGRAM(([](int argc, char **argv) -> int { \
        __VA_ARGS__ \
        TestObject tc; \
        QTEST_SET_MAIN_SOURCE_PATH \
        return TestMain::exec(&tc, argc, argv); \
    }))

// As QTEST_MAIN: the widget tests run in a QApplication, the logic layer's in
// a QGuiApplication (it links no Qt Widgets).
#ifdef QT_WIDGETS_LIB
#define KLAVOLO_TEST_MAIN(TestObject) \
    KLAVOLO_TEST_RUN(TestObject, QApplication app(argc, argv); app.setAttribute(Qt::AA_Use96Dpi, true);)
#else
#define KLAVOLO_TEST_MAIN(TestObject) \
    KLAVOLO_TEST_RUN(TestObject, QGuiApplication app(argc, argv); app.setAttribute(Qt::AA_Use96Dpi, true);)
#endif
#define KLAVOLO_TEST_GUILESS_MAIN(TestObject) \
    KLAVOLO_TEST_RUN(TestObject, QCoreApplication app(argc, argv); app.setAttribute(Qt::AA_Use96Dpi, true);)
#define KLAVOLO_TEST_APPLESS_MAIN(TestObject) KLAVOLO_TEST_RUN(TestObject)
