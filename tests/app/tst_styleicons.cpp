#include "tests/support/MappedLibraries.h"
#include "widgets/Appearance.h"

#include <QApplication>
#include <QIcon>
#include <QImage>
#include <QMenuBar>
#include <QProxyStyle>
#include <QStyle>
#include <QStyleFactory>
#include <QStyleOption>
#include <QTest>
#include <memory>

#include "tests/support/TestMain.h"

namespace tst_styleicons {

// The program's styles read the extension buttons' icons (a toolbar's and a
// menu bar's arrow where not all items fit) without loading the image-format
// plugins, and show them exactly as Qt's own styles do.
class TestStyleIcons : public QObject {
    Q_OBJECT
private slots:
    void iconsAreTheStylesOwn_data();
    void iconsAreTheStylesOwn();
    void desktopStyleComesBackAfterFusion_data();
    void desktopStyleComesBackAfterFusion();
    void theProgramAtRestHasNoImagePlugin();
};

namespace {
enum class Option { None, LeftToRight, RightToLeft };
}
} // namespace tst_styleicons
Q_DECLARE_METATYPE(tst_styleicons::Option)
namespace tst_styleicons {

void TestStyleIcons::iconsAreTheStylesOwn_data()
{
    QTest::addColumn<QString>("style");
    QTest::addColumn<QStyle::StandardPixmap>("which");
    QTest::addColumn<Option>("option");
    QTest::addColumn<Qt::LayoutDirection>("application");
    const std::pair<const char *, QStyle::StandardPixmap> icons[] = {
        {"horizontal", QStyle::SP_ToolBarHorizontalExtensionButton},
        {"vertical", QStyle::SP_ToolBarVerticalExtensionButton},
    };
    const std::pair<const char *, Option> options[] = {
        {"no option", Option::None}, {"left to right", Option::LeftToRight}, {"right to left", Option::RightToLeft}};
    for (const char *style : {"Fusion", "Windows"}) {
        for (const auto &[iconName, which] : icons)
            for (const auto &[optionName, option] : options)
                for (Qt::LayoutDirection application : {Qt::LeftToRight, Qt::RightToLeft})
                    QTest::addRow("%s, %s, %s, application %s", style, iconName, optionName,
                                  application == Qt::LeftToRight ? "ltr" : "rtl")
                        << QString::fromLatin1(style) << which << option << application;
        // Every other icon is the style's own.
        QTest::addRow("%s, close button", style)
            << QString::fromLatin1(style) << QStyle::SP_TitleBarCloseButton << Option::None << Qt::LeftToRight;
        QTest::addRow("%s, arrow right, rtl option", style)
            << QString::fromLatin1(style) << QStyle::SP_ArrowRight << Option::RightToLeft << Qt::LeftToRight;
    }
}

// The same sizes, and the same pixels in every size, mode and pixel ratio,
// as Qt's style of that name.
void TestStyleIcons::iconsAreTheStylesOwn()
{
    QFETCH(QString, style);
    QFETCH(QStyle::StandardPixmap, which);
    QFETCH(Option, option);
    QFETCH(Qt::LayoutDirection, application);
    std::unique_ptr<QStyle> ours(Appearance::createStyle(style));
    std::unique_ptr<QStyle> qts(QStyleFactory::create(style));
    QVERIFY(ours && qts);
    QVERIFY(dynamic_cast<QProxyStyle *>(ours.get()));
    QCOMPARE(Appearance::styleName(ours.get()), qts->name());

    QApplication::setLayoutDirection(application);
    QMenuBar widget;
    QStyleOption given;
    given.direction = option == Option::RightToLeft ? Qt::RightToLeft : Qt::LeftToRight;
    const QStyleOption *passed = option == Option::None ? nullptr : &given;
    const QIcon mine = ours->standardIcon(which, passed, &widget);
    const QIcon theirs = qts->standardIcon(which, passed, &widget);
    QApplication::setLayoutDirection(Qt::LeftToRight);

    QVERIFY(!theirs.isNull());
    QCOMPARE(mine.availableSizes(), theirs.availableSizes());
    QList<QSize> sizes = theirs.availableSizes();
    sizes << QSize(12, 12) << QSize(16, 16) << QSize(24, 24) << QSize(64, 64);
    for (const QSize &size : sizes)
        for (QIcon::Mode mode : {QIcon::Normal, QIcon::Disabled, QIcon::Active, QIcon::Selected})
            for (qreal ratio : {1.0, 2.0}) {
                const QImage a = mine.pixmap(size, ratio, mode).toImage();
                const QImage b = theirs.pixmap(size, ratio, mode).toImage();
                QVERIFY2(!b.isNull() && a == b, qPrintable(QStringLiteral("%1x%2, mode %3, ratio %4")
                                                               .arg(size.width())
                                                               .arg(size.height())
                                                               .arg(int(mode))
                                                               .arg(ratio)));
            }
}

void TestStyleIcons::desktopStyleComesBackAfterFusion_data()
{
    QTest::addColumn<QString>("desktop");
    QTest::newRow("Fusion") << QStringLiteral("Fusion");
    QTest::newRow("Windows") << QStringLiteral("Windows");
}

// Where the appearance asks for the other kind of palette than the desktop's,
// the program takes Fusion and later gives the desktop's style back, each
// made so that it reads its extension icons itself.
void TestStyleIcons::desktopStyleComesBackAfterFusion()
{
    QFETCH(QString, desktop);
    const QStyle *before = QApplication::style();
    const QString beforeName = Appearance::styleName(before);
    QApplication::setStyle(Appearance::createStyle(desktop));
    QApplication::setPalette(Appearance::lightPalette());
    QCOMPARE(Appearance::styleName(QApplication::style()), desktop.toLower());

    Appearance::usePalette(true);
    QCOMPARE(Appearance::styleName(QApplication::style()), QStringLiteral("fusion"));
    QVERIFY(dynamic_cast<QProxyStyle *>(QApplication::style()));
    QVERIFY(QApplication::palette().color(QPalette::Window).lightness() < 128);

    Appearance::useDesktopLook();
    QCOMPARE(Appearance::styleName(QApplication::style()), desktop.toLower());
    QVERIFY(dynamic_cast<QProxyStyle *>(QApplication::style()));
    QVERIFY(QApplication::palette().color(QPalette::Window).lightness() >= 128);

    QApplication::setStyle(Appearance::createStyle(beforeName));
}

// The program at rest, its windows up (with their menu bar and toolbar), has
// loaded no image-format plugin.
void TestStyleIcons::theProgramAtRestHasNoImagePlugin()
{
    QTemporaryDir home;
    QProcessEnvironment env = newUserEnvironment(home);
    env.insert("KLAVOLO_SOUND_OUTPUT", "none");
    QProcess program;
    QVERIFY(startedAtRest(program, KLAVOLO_BINARY, env, home));
    const QStringList files = mapped(QString(), program.processId());
    QVERIFY(files.filter("libQt6Widgets").size() == 1);   // the maps can be read
    QCOMPARE(files.filter("/imageformats/"), QStringList());
    for (const char *library : {"libtiff", "libwebp", "libjpeg", "libmng", "liblcms2"})
        QCOMPARE(files.filter(library), QStringList());
    program.terminate();
    QVERIFY(program.waitForFinished(20000));
    QCOMPARE(program.exitCode(), 0);
}

KLAVOLO_TEST_MAIN(TestStyleIcons)
} // namespace tst_styleicons
#include "tst_styleicons.moc"
