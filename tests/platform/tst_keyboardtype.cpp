#include <QtTest>

#include "platform/KeyboardType.h"
#include "platform/XkbNames.h"
#include "tests/support/TestMain.h"

namespace tst_keyboardtype {

using KeyboardType::ansi;
using KeyboardType::jis;
using KeyboardType::undetermined;

namespace {

using Source = XkbNames::Source;

const QList<QByteArray> environmentNames = {"XKB_DEFAULT_RULES", "XKB_DEFAULT_MODEL", "XKB_DEFAULT_LAYOUT",
                                            "XKB_DEFAULT_VARIANT", "XKB_DEFAULT_OPTIONS"};

// The bytes of a literal with its embedded NULs, without the final one.
template <size_t N>
QByteArray bytes(const char (&literal)[N])
{
    return QByteArray(literal, N - 1);
}

QStringList fields(const XkbNames &names)
{
    return {names.rules, names.model, names.layout, names.variant, names.options};
}

// A stand-in X server that publishes `property` as _XKB_RULES_NAMES, or is
// absent when `property` is null.
std::function<std::optional<XkbNames>()> fakeXServer(const QByteArray &property)
{
    if (property.isNull())
        return [] { return std::optional<XkbNames>(); };
    return [property] { return parseXkbRulesNames(property); };
}

}

class TestKeyboardType : public QObject {
    Q_OBJECT
    QTemporaryDir dir;
    QString keyboardFile;
    QHash<QByteArray, QByteArray> savedEnvironment;

    void writeKeyboardFile(const QByteArray &contents)
    {
        QFile::remove(keyboardFile);
        if (contents.isNull())
            return;
        QFile file(keyboardFile);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(contents);
    }
    void setEnvironment(const QStringList &assignments)
    {
        for (const QByteArray &name : environmentNames)
            qunsetenv(name);
        for (const QString &assignment : assignments) {
            const qsizetype equals = assignment.indexOf('=');
            qputenv(assignment.left(equals).toLatin1(), assignment.mid(equals + 1).toUtf8());
        }
    }

private slots:
    void initTestCase()
    {
        QVERIFY(dir.isValid());
        keyboardFile = dir.filePath("keyboard");
        for (const QByteArray &name : environmentNames)
            if (qEnvironmentVariableIsSet(name))
                savedEnvironment[name] = qgetenv(name);
    }
    void init() { setEnvironment({}); }
    void cleanupTestCase()
    {
        setEnvironment({});
        for (auto it = savedEnvironment.cbegin(); it != savedEnvironment.cend(); ++it)
            qputenv(it.key(), it.value());
    }

    void typeOfModel_data();
    void typeOfModel();
    void rulesNamesProperty_data();
    void rulesNamesProperty();
    void keyboardFileAssignments();
    void sourcesInOrder_data();
    void sourcesInOrder();
    void noDisplayMeansNoXServer();
    void namesFromARealXServer();
    void answerIsKept_data();
    void answerIsKept();
};

void TestKeyboardType::typeOfModel_data()
{
    QTest::addColumn<QString>("model");
    QTest::addColumn<uint>("type");
    QTest::newRow("pc101") << QString("pc101") << uint(ansi);
    QTest::newRow("pc104") << QString("pc104") << uint(ansi);
    QTest::newRow("jp106") << QString("jp106") << uint(jis);
    QTest::newRow("pc104 with blanks") << QString(" pc104\n") << uint(ansi);
    QTest::newRow("pc105 says nothing") << QString("pc105") << uint(undetermined);
    QTest::newRow("pc102") << QString("pc102") << uint(undetermined);
    QTest::newRow("pc86") << QString("pc86") << uint(undetermined);
    QTest::newRow("applealu_ansi") << QString("applealu_ansi") << uint(undetermined);
    QTest::newRow("applealu_jis") << QString("applealu_jis") << uint(undetermined);
    QTest::newRow("applealu_iso") << QString("applealu_iso") << uint(undetermined);
    QTest::newRow("macintosh") << QString("macintosh") << uint(undetermined);
    QTest::newRow("upper case is another name") << QString("PC104") << uint(undetermined);
    QTest::newRow("empty") << QString("") << uint(undetermined);
}

void TestKeyboardType::typeOfModel()
{
    QFETCH(QString, model);
    QFETCH(uint, type);
    QCOMPARE(uint(KeyboardType::fromModel(model)), type);
}

void TestKeyboardType::rulesNamesProperty_data()
{
    QTest::addColumn<QByteArray>("property");
    QTest::addColumn<QStringList>("expected");  // empty: no names
    QTest::newRow("setxkbmap with two layouts")
        << bytes("evdev\0pc105\0de,us\0\0grp:alt_shift_toggle\0")
        << QStringList{"evdev", "pc105", "de,us", "", "grp:alt_shift_toggle"};
    QTest::newRow("with variant") << bytes("evdev\0pc104\0us\0intl\0\0")
                                  << QStringList{"evdev", "pc104", "us", "intl", ""};
    QTest::newRow("fields missing at the end") << bytes("base\0jp106")
                                               << QStringList{"base", "jp106", "", "", ""};
    QTest::newRow("empty property") << QByteArray() << QStringList{};
}

void TestKeyboardType::rulesNamesProperty()
{
    QFETCH(QByteArray, property);
    QFETCH(QStringList, expected);
    const std::optional<XkbNames> names = parseXkbRulesNames(property);
    QCOMPARE(names.has_value(), !expected.isEmpty());
    if (names) {
        QCOMPARE(fields(*names), expected);
        QCOMPARE(names->source, Source::XServer);
    }
}

void TestKeyboardType::keyboardFileAssignments()
{
    const QByteArray contents =
        "# KEYBOARD CONFIGURATION FILE\n"
        "\n"
        "# Consult the keyboard(5) manual page.\n"
        "\n"
        "XKBMODEL=\"pc104\"\n"
        "XKBLAYOUT=\"us\"\n"
        "XKBLAYOUT='de,us'  # the second wins\n"
        "  XKBVARIANT=nodeadkeys # bare word\n"
        "export XKBOPTIONS=\"grp:alt_shift_toggle,compose:ralt\"\n"
        "#XKBMODEL=\"jp106\"\n"
        "BACKSPACE=\"guess\"\n";
    const XkbNames names = parseKeyboardFile(contents);
    QCOMPARE(fields(names), (QStringList{"", "pc104", "de,us", "nodeadkeys", "grp:alt_shift_toggle,compose:ralt"}));
    QVERIFY(names.source != Source::XServer);

    QCOMPARE(fields(parseKeyboardFile("XKBMODEL=\"\"\nXKBLAYOUT=fr\n")), (QStringList{"", "", "fr", "", ""}));
    // Blanks around a value, inside its quotes or not, do not count.
    QCOMPARE(fields(parseKeyboardFile("XKBLAYOUT=\" de \"\nXKBMODEL= pc104\n")), (QStringList{"", "pc104", "de", "", ""}));
    QCOMPARE(fields(xkbNamesFromKeyboardFile(dir.filePath("missing"))), (QStringList{"", "", "", "", ""}));
}

void TestKeyboardType::sourcesInOrder_data()
{
    QTest::addColumn<QByteArray>("xServer");      // null: no X server
    QTest::addColumn<QStringList>("environment");
    QTest::addColumn<QByteArray>("file");         // null: no file
    QTest::addColumn<QStringList>("expected");    // rules, model, layout, variant, options
    QTest::addColumn<int>("source");        // where the layout came from
    QTest::addColumn<uint>("type");

    const QByteArray jpFile = "XKBMODEL=jp106\nXKBLAYOUT=jp\nXKBVARIANT=kana\nXKBOPTIONS=ctrl:nocaps\n";
    const QStringList usEnvironment = {"XKB_DEFAULT_RULES=evdev", "XKB_DEFAULT_MODEL=pc104", "XKB_DEFAULT_LAYOUT=us",
                                       "XKB_DEFAULT_VARIANT=dvorak", "XKB_DEFAULT_OPTIONS=compose:ralt"};

    QTest::newRow("X server wins over everything")
        << bytes("evdev\0pc105\0de\0\0\0") << usEnvironment << jpFile
        << QStringList{"evdev", "pc105", "de", "", ""} << int(Source::XServer) << uint(undetermined);
    QTest::newRow("environment before file")
        << QByteArray() << usEnvironment << jpFile
        << QStringList{"evdev", "pc104", "us", "dvorak", "compose:ralt"} << int(Source::Environment) << uint(ansi);
    QTest::newRow("file alone")
        << QByteArray() << QStringList{} << jpFile
        << QStringList{"", "jp106", "jp", "kana", "ctrl:nocaps"} << int(Source::DefaultFile) << uint(jis);
    QTest::newRow("environment layout takes no variant from the file")
        << QByteArray() << QStringList{"XKB_DEFAULT_LAYOUT=fr"} << jpFile
        << QStringList{"", "jp106", "fr", "", "ctrl:nocaps"} << int(Source::Environment) << uint(jis);
    QTest::newRow("environment model, layout from the file")
        << QByteArray() << QStringList{"XKB_DEFAULT_MODEL=pc101", "XKB_DEFAULT_VARIANT=dvorak"} << jpFile
        << QStringList{"", "pc101", "jp", "kana", "ctrl:nocaps"} << int(Source::DefaultFile) << uint(ansi);
    QTest::newRow("empty variables count as unset")
        << QByteArray() << QStringList{"XKB_DEFAULT_MODEL=", "XKB_DEFAULT_LAYOUT="} << jpFile
        << QStringList{"", "jp106", "jp", "kana", "ctrl:nocaps"} << int(Source::DefaultFile) << uint(jis);
    QTest::newRow("nothing anywhere")
        << QByteArray() << QStringList{} << QByteArray()
        << QStringList{"", "", "", "", ""} << int(Source::BuiltIn) << uint(undetermined);
    QTest::newRow("Debian's usual pc105")
        << QByteArray() << QStringList{} << QByteArray("XKBMODEL=\"pc105\"\nXKBLAYOUT=\"de\"\n")
        << QStringList{"", "pc105", "de", "", ""} << int(Source::DefaultFile) << uint(undetermined);
}

void TestKeyboardType::sourcesInOrder()
{
    QFETCH(QByteArray, xServer);
    QFETCH(QStringList, environment);
    QFETCH(QByteArray, file);
    QFETCH(QStringList, expected);
    QFETCH(int, source);
    QFETCH(uint, type);

    setEnvironment(environment);
    writeKeyboardFile(file);
    XkbNamesSources sources;
    sources.xServer = fakeXServer(xServer);
    sources.keyboardFile = keyboardFile;

    const XkbNames names = currentXkbNames(sources);
    QCOMPARE(fields(names), expected);
    QCOMPARE(int(names.source), source);
    QCOMPARE(uint(KeyboardType::detect(sources)), type);
}

void TestKeyboardType::noDisplayMeansNoXServer()
{
    const QByteArray display = qgetenv("DISPLAY");
    qunsetenv("DISPLAY");
    QVERIFY(!xkbNamesFromXServer().has_value());
    qputenv("DISPLAY", ":65000");  // nobody there
    QVERIFY(!xkbNamesFromXServer().has_value());
    if (display.isNull())
        qunsetenv("DISPLAY");
    else
        qputenv("DISPLAY", display);
}

void TestKeyboardType::namesFromARealXServer()
{
    const QString xvfb = QStandardPaths::findExecutable("Xvfb");
    const QString setxkbmap = QStandardPaths::findExecutable("setxkbmap");
    if (xvfb.isEmpty() || setxkbmap.isEmpty())
        QSKIP("Xvfb or setxkbmap is not installed");

    // -noreset: otherwise the server forgets the keymap when setxkbmap leaves.
    QProcess server;
    server.start(xvfb, {"-displayfd", "1", "-noreset", "-nolisten", "tcp", "-screen", "0", "640x480x24"});
    QVERIFY(server.waitForStarted());
    QByteArray number;
    while (!number.contains('\n') && server.waitForReadyRead(10000))
        number += server.readAllStandardOutput();
    QVERIFY2(number.contains('\n'), "Xvfb did not say its display");
    const QString display = ":" + QString::fromLatin1(number.trimmed());

    const int setxkbmapResult = QProcess::execute(
        setxkbmap, {"-display", display, "-model", "pc104", "-layout", "de,us", "-variant", "nodeadkeys,",
                    "-option", "grp:alt_shift_toggle"});

    const QByteArray savedDisplay = qgetenv("DISPLAY");
    qputenv("DISPLAY", display.toLatin1());
    const std::optional<XkbNames> names = xkbNamesFromXServer();
    setEnvironment({"XKB_DEFAULT_MODEL=jp106"});
    const uint type = KeyboardType::detect(XkbNamesSources{xkbNamesFromXServer, dir.filePath("missing")});
    if (savedDisplay.isNull())
        qunsetenv("DISPLAY");
    else
        qputenv("DISPLAY", savedDisplay);
    server.terminate();
    server.waitForFinished(5000);

    QCOMPARE(setxkbmapResult, 0);
    QVERIFY(names.has_value());
    QCOMPARE(fields(*names), (QStringList{"evdev", "pc104", "de,us", "nodeadkeys,", "grp:alt_shift_toggle"}));
    QCOMPARE(names->source, Source::XServer);
    QCOMPARE(type, uint(ansi));
}

void TestKeyboardType::answerIsKept_data()
{
    QTest::addColumn<QByteArray>("contents");   // null: no file
    QTest::addColumn<uint>("type");

    QTest::newRow("none") << QByteArray() << uint(undetermined);
    QTest::newRow("ANSI") << QByteArray("ANSI\n") << uint(ansi);
    QTest::newRow("ISO") << QByteArray("ISO\n") << uint(KeyboardType::iso);
    QTest::newRow("JIS without line end") << QByteArray("JIS") << uint(jis);
    QTest::newRow("another word") << QByteArray("ISO 9995\n") << uint(undetermined);
    QTest::newRow("empty") << QByteArray("") << uint(undetermined);
    QTest::newRow("too long to be ours") << QByteArray("ISO").append(QByteArray(100, ' ')) << uint(undetermined);
}

// The user's answer to the chooser, kept apart from the settings: read back
// only from a small regular file holding one of the three names.
void TestKeyboardType::answerIsKept()
{
    QFETCH(QByteArray, contents);
    QFETCH(uint, type);
    const QString path = dir.filePath("answer/keyboard type");
    QDir(dir.filePath("answer")).removeRecursively();
    if (!contents.isNull()) {
        QVERIFY(QDir().mkpath(QFileInfo(path).absolutePath()));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(contents);
    }
    QCOMPARE(uint(KeyboardType::rememberedAnswer(path)), type);

    // An answer kept is read back, over whatever was there; the folder is made.
    QString error;
    QVERIFY2(KeyboardType::rememberAnswer(jis, path, &error), qPrintable(error));
    QCOMPARE(uint(KeyboardType::rememberedAnswer(path)), uint(jis));
    QVERIFY(!KeyboardType::rememberAnswer(undetermined, path, &error));
    QCOMPARE(uint(KeyboardType::rememberedAnswer(path)), uint(jis));

    // A link in the answer's place is not followed.
    const QString link = dir.filePath("answer/link");
    QVERIFY(QFile::link(path, link));
    QCOMPARE(uint(KeyboardType::rememberedAnswer(link)), uint(undetermined));
    // A folder in its place is no answer.
    QCOMPARE(uint(KeyboardType::rememberedAnswer(dir.filePath("answer"))), uint(undetermined));
}

KLAVOLO_TEST_APPLESS_MAIN(TestKeyboardType)
} // namespace tst_keyboardtype
#include "tst_keyboardtype.moc"
