// The keyboard-layout service: key codes per keyboard type, translation of
// keys through real keymaps, where the current layout comes from, its name,
// and (under a private Xvfb) the X server's layout and group.
#include <QtTest>

#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <clocale>
#include <xcb/xcb.h>
#include <xkbcommon/xkbcommon.h>
#define explicit explicit_
#include <xcb/xkb.h>
#undef explicit

#include "keyboard/KeyCodes.h"
#include "platform/KeyboardLayouts.h"
#include "tests/support/TestMain.h"

namespace tst_keyboardlayouts {

namespace {

const char *const layoutVariables[] = {"XKB_DEFAULT_RULES", "XKB_DEFAULT_MODEL", "XKB_DEFAULT_LAYOUT",
                                       "XKB_DEFAULT_VARIANT", "XKB_DEFAULT_OPTIONS"};

void clearLayoutVariables()
{
    for (const char *name : layoutVariables)
        qunsetenv(name);
}

KeyboardLayouts::Options offlineOptions(const QString &file)
{
    KeyboardLayouts::Options options;
    options.defaultKeyboardFile = file;
    options.askXServer = false;
    return options;
}

}

class TestKeyboardLayouts : public QObject {
    Q_OBJECT
private slots:
    void init() { clearLayoutVariables(); }
    void cleanupTestCase() { clearLayoutVariables(); }

    void scanCodes_data();
    void scanCodes();
    void keyNamesAgreeWithTheKeymap();
    void translation_data();
    void translation();
    void everyDeadKeysymHasAnAccent();
    void deadKeysOfLayoutsShowTheirAccent_data();
    void deadKeysOfLayoutsShowTheirAccent();
    void unknownNamesDoNotCompile();
    void environmentFallback();
    void defaultFileFallback();
    void builtInFallback();
    void translatorIsReusedUntilTheLayoutChanges();
    void identifierAndNumber();
    void displayNames();
    void displayNamesFromARulesFile_data();
    void displayNamesFromARulesFile();
    void translatedDisplayName();
    void xServerLayoutAndGroup();
};

void TestKeyboardLayouts::scanCodes_data()
{
    QTest::addColumn<uint>("scanCode");
    QTest::addColumn<int>("ansi");
    QTest::addColumn<int>("iso");
    QTest::addColumn<int>("jis");
    QTest::newRow("a") << 38u << 0 << 0 << 0;
    QTest::newRow("h") << 43u << 4 << 4 << 4;
    QTest::newRow("y row key") << 29u << 16 << 16 << 16;
    QTest::newRow("tlde") << 49u << 50 << 10 << -1;
    QTest::newRow("lsgt") << 94u << -1 << 50 << -1;
    QTest::newRow("yen") << 132u << 93 << 93 << 93;
    QTest::newRow("ro") << 97u << 94 << 94 << 94;
    QTest::newRow("backslash") << 51u << 42 << 42 << 42;
    QTest::newRow("return") << 36u << 36 << 36 << 36;
    QTest::newRow("space") << 65u << 49 << 49 << 49;
    QTest::newRow("backspace") << 22u << 51 << 51 << 51;
    QTest::newRow("escape") << 9u << 53 << 53 << 53;
    QTest::newRow("right ctrl") << 105u << 54 << 54 << 54;
    QTest::newRow("left ctrl") << 37u << 55 << 55 << 55;
    QTest::newRow("left shift") << 50u << 56 << 56 << 56;
    QTest::newRow("caps lock") << 66u << 57 << 57 << 57;
    QTest::newRow("left alt") << 64u << 58 << 58 << 58;
    QTest::newRow("left super") << 133u << 59 << 59 << 59;
    QTest::newRow("right shift") << 62u << 60 << 60 << 60;
    QTest::newRow("altgr") << 108u << 61 << 61 << 61;
    QTest::newRow("right super") << 134u << 62 << 62 << 62;
    QTest::newRow("left arrow") << 113u << 123 << 123 << 123;
    QTest::newRow("up arrow") << 111u << 126 << 126 << 126;
    QTest::newRow("f1") << 67u << 122 << 122 << 122;
    QTest::newRow("eisu") << 130u << 102 << 102 << 102;
    QTest::newRow("unknown") << 255u << -1 << -1 << -1;
    QTest::newRow("zero") << 0u << -1 << -1 << -1;
}

void TestKeyboardLayouts::scanCodes()
{
    QFETCH(uint, scanCode);
    QFETCH(int, ansi);
    QFETCH(int, iso);
    QFETCH(int, jis);
    QCOMPARE(KeyCodes::fromScanCode(scanCode, KeyboardType::ansi), ansi);
    QCOMPARE(KeyCodes::fromScanCode(scanCode, KeyboardType::iso), iso);
    QCOMPARE(KeyCodes::fromScanCode(scanCode, KeyboardType::jis), jis);
}

void TestKeyboardLayouts::keyNamesAgreeWithTheKeymap()
{
    // Every character key's name is the key whose scan code maps back to it.
    xkb_context *context = xkb_context_new(XKB_CONTEXT_NO_ENVIRONMENT_NAMES);
    const xkb_rule_names names = {"evdev", "pc105", "us", "", ""};
    xkb_keymap *keymap = xkb_keymap_new_from_names(context, &names, XKB_KEYMAP_COMPILE_NO_FLAGS);
    QVERIFY(keymap);
    for (uint32_t type : {KeyboardType::ansi, KeyboardType::iso, KeyboardType::jis}) {
        for (int k : QList<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23,
                                24, 25, 26, 27, 28, 29, 30, 31, 32, 33, 34, 35, 36, 37, 38, 39, 40, 41, 42, 43, 44,
                                45, 46, 47, 48, 49, 50, 51, 53, 93, 94}) {
            const QString name = KeyCodes::xkbKeyName(k, type);
            if (k == 10 && type == KeyboardType::ansi) {
                QVERIFY(name.isEmpty());
                continue;
            }
            QVERIFY2(!name.isEmpty(), qPrintable(QString::number(k)));
            const xkb_keycode_t keycode = xkb_keymap_key_by_name(keymap, name.toLatin1().constData());
            QVERIFY2(keycode != XKB_KEYCODE_INVALID, qPrintable(name));
            int expected = k;
            if (type == KeyboardType::jis && k == 10)
                expected = 93;
            if (type == KeyboardType::jis && k == 50)
                expected = 94;
            QCOMPARE(KeyCodes::fromScanCode(keycode, type), expected);
            QCOMPARE(KeyCodes::fromKeyName(name, type), expected);
        }
    }
    QVERIFY(KeyCodes::xkbKeyName(52, KeyboardType::iso).isEmpty());
    QVERIFY(KeyCodes::xkbKeyName(-1, KeyboardType::iso).isEmpty());
    xkb_keymap_unref(keymap);
    xkb_context_unref(context);
}

void TestKeyboardLayouts::translation_data()
{
    QTest::addColumn<QString>("layout");
    QTest::addColumn<int>("key");
    QTest::addColumn<uint>("state");
    QTest::addColumn<uint>("type");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("dead");
    QTest::addColumn<bool>("fallback");
    const uint iso = KeyboardType::iso, ansi = KeyboardType::ansi, jis = KeyboardType::jis;
    // A dead key shows the accent of "dead + dead": ´ and ¨, not ' and ".
    QTest::newRow("de acute") << "de" << 24 << 0u << iso << "´" << true << false;
    QTest::newRow("de diaeresis") << "de" << 33 << 8u << iso << "¨" << true << false;
    // The fixed accent comes before the compose table's: the ring, not the degree sign.
    QTest::newRow("de abovering") << "de" << 33 << 10u << iso << "˚" << true << false;
    // The low macron has no composition at all: the fixed accent.
    QTest::newRow("de belowmacron") << "de" << 50 << 10u << iso << "ˍ" << true << false;
    QTest::newRow("de euro") << "de" << 14 << 8u << iso << "€" << false << false;
    // A plane the key lacks: what AltGr really gives there, marked.
    QTest::newRow("us altgr q") << "us" << 12 << 8u << iso << "q" << false << true;
    QTest::newRow("us shift altgr q") << "us" << 12 << 10u << iso << "Q" << false << true;
    QTest::newRow("de altgr space") << "de" << 49 << 8u << iso << " " << false << true;
    QTest::newRow("caps lock") << "de" << 39 << 4u << iso << "Ä" << false << false;
    QTest::newRow("control c") << "us" << 8 << 0x10u << iso << QString(QChar(3)) << false << false;
    QTest::newRow("command c") << "us" << 8 << 0x01u << iso << "c" << false << false;
    QTest::newRow("iso 10") << "de" << 10 << 2u << iso << "°" << false << false;
    QTest::newRow("ansi 10") << "us" << 10 << 0u << ansi << "" << false << false;
    QTest::newRow("ansi 50") << "us" << 50 << 2u << ansi << "~" << false << false;
    QTest::newRow("iso 50") << "gb" << 50 << 0u << iso << "\\" << false << false;
    QTest::newRow("jis 10") << "jp" << 10 << 2u << jis << "|" << false << false;
    QTest::newRow("jis 94") << "jp" << 94 << 2u << jis << "_" << false << false;
    QTest::newRow("delete") << "us" << 51 << 0u << iso << "\b" << false << false;
    QTest::newRow("no such code") << "us" << 52 << 0u << iso << "" << false << false;
}

void TestKeyboardLayouts::translation()
{
    QFETCH(QString, layout);
    QFETCH(int, key);
    QFETCH(uint, state);
    QFETCH(uint, type);
    QFETCH(QString, text);
    QFETCH(bool, dead);
    QFETCH(bool, fallback);
    auto translator = KeyTranslator::fromNames({"evdev", "pc105", layout, "", ""});
    QVERIFY(translator);
    const KeyTranslation t = translator->translate(key, state, type);
    QCOMPARE(t.text, text);
    QCOMPARE(t.deadKey, dead);
    QCOMPARE(t.levelFallback, fallback);
    QCOMPARE(translator->function()(key, state, type), t);
}

// Every dead keysym xkbcommon names (and dead_hamza, which newer keymaps
// carry) shows one character, which the layout map can keep.
void TestKeyboardLayouts::everyDeadKeysymHasAnAccent()
{
    int dead = 0;
    for (uint32_t sym = 0xfe00; sym <= 0xfeff; ++sym) {
        char name[64];
        xkb_keysym_get_name(sym, name, sizeof name);
        const QString accent = KeyTranslator::deadKeyAccent(sym);
        if (qstrncmp(name, "dead_", 5) == 0 || sym == 0xfe8d) {
            ++dead;
            QVERIFY2(accent.size() == 1, name);
        } else {
            QVERIFY2(accent.isEmpty(), name);
        }
    }
    QVERIFY(dead >= 50);
    QCOMPARE(KeyTranslator::deadKeyAccent(XKB_KEY_a), QString());
    QCOMPARE(KeyTranslator::deadKeyAccent(XKB_KEY_dead_psili), QString(QChar(0x1FBF)));
    QCOMPARE(KeyTranslator::deadKeyAccent(XKB_KEY_dead_dasia), QString(QChar(0x1FFE)));
}

void TestKeyboardLayouts::deadKeysOfLayoutsShowTheirAccent_data()
{
    QTest::addColumn<QString>("layout");
    QTest::addColumn<QString>("variant");
    QTest::addColumn<QString>("accents");   // accents some dead keys of the layout show
    // Accents the compose table does not know: psili, dasia, the double
    // grave, the inverted breve, the long solidus overlay; and the ring.
    QTest::newRow("gr") << "gr" << "" << QStringLiteral("\u1FBF\u1FFE");
    QTest::newRow("rs") << "rs" << "" << QStringLiteral("\u02F5\u0311");
    QTest::newRow("gr(polytonic)") << "gr" << "polytonic" << QStringLiteral("\u1FBF\u1FFE");
    QTest::newRow("de(neo)") << "de" << "neo" << QStringLiteral("\u1FBF\u1FFE\u02DA");
    QTest::newRow("fr(afnor)") << "fr" << "afnor" << QStringLiteral("\u02F5\u0311\u0338\u02DA");
}

// Through the real keymap: every dead key on the four planes of the main key
// block shows exactly one character, so the layout map keeps it.
void TestKeyboardLayouts::deadKeysOfLayoutsShowTheirAccent()
{
    QFETCH(QString, layout);
    QFETCH(QString, variant);
    QFETCH(QString, accents);
    auto translator = KeyTranslator::fromNames({"evdev", "pc105", layout, variant, ""});
    QVERIFY(translator);
    QString shown;
    for (unsigned state : {0u, 2u, 8u, 10u})
        for (int key = 0; key <= 50; ++key) {
            const KeyTranslation t = translator->translate(key, state, KeyboardType::iso);
            if (!t.deadKey)
                continue;
            QVERIFY2(t.text.size() == 1, qPrintable(QStringLiteral("key %1, state %2: \"%3\"")
                                                        .arg(key).arg(state).arg(t.text)));
            shown += t.text;
        }
    QVERIFY2(!shown.isEmpty(), "the layout has dead keys");
    for (const QChar accent : accents)
        QVERIFY2(shown.contains(accent), qPrintable(QString(accent) + " among " + shown));
}

void TestKeyboardLayouts::unknownNamesDoNotCompile()
{
    QVERIFY(!KeyTranslator::fromNames({"evdev", "pc105", "no-such-layout", "", ""}));
    auto translator = KeyTranslator::fromNames({"evdev", "pc105", "de,us", ",", ""}, 1);
    QVERIFY(translator);
    QCOMPARE(translator->layoutCount(), 2);
    QCOMPARE(translator->layoutName(), QStringLiteral("English (US)"));
    QCOMPARE(translator->translate(6, 0, KeyboardType::iso).text, QStringLiteral("z"));
    // A group beyond the keymap falls back to the first layout.
    QCOMPARE(KeyTranslator::fromNames({"evdev", "pc105", "de", "", ""}, 3)->group(), 0);
}

void TestKeyboardLayouts::environmentFallback()
{
    qputenv("XKB_DEFAULT_LAYOUT", "de,us");
    qputenv("XKB_DEFAULT_VARIANT", "mac,");
    qputenv("XKB_DEFAULT_MODEL", "pc104");
    qputenv("XKB_DEFAULT_OPTIONS", "grp:alt_shift_toggle");
    QTemporaryDir dir;
    QFile file(dir.filePath("keyboard"));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("XKBLAYOUT=fr\n");
    file.close();
    KeyboardLayouts layouts(offlineOptions(file.fileName()));
    const CurrentLayout current = layouts.currentLayout();
    QCOMPARE(current.source, CurrentLayout::Source::Environment);
    QCOMPARE(current.names, (LayoutNames{"evdev", "pc104", "de,us", "mac,", "grp:alt_shift_toggle"}));
    QCOMPARE(current.layout(), QStringLiteral("de"));
    QCOMPARE(current.variant(), QStringLiteral("mac"));
    QCOMPARE(layouts.translator()->layoutName(), QStringLiteral("German (Macintosh)"));
    QCOMPARE(layouts.layoutDisplayName(), KeyboardLayouts::displayName("de", "mac"));
    // Without a layout in the environment the layout and its variant come
    // from the file; the other names still come one by one from the
    // environment, as the keyboard type reads them.
    qunsetenv("XKB_DEFAULT_LAYOUT");
    const CurrentLayout fromFile = layouts.currentLayout();
    QCOMPARE(fromFile.source, CurrentLayout::Source::DefaultFile);
    QCOMPARE(fromFile.names, (LayoutNames{"evdev", "pc104", "fr", "", "grp:alt_shift_toggle"}));
}

void TestKeyboardLayouts::defaultFileFallback()
{
    QTemporaryDir dir;
    QFile file(dir.filePath("keyboard"));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("# KEYBOARD CONFIGURATION FILE\n"
               "\n"
               "XKBMODEL=\"jp106\"\n"
               "XKBLAYOUT='jp'\n"
               "XKBVARIANT=\n"
               "XKBOPTIONS=\"ctrl:nocaps\"   # comment\n"
               "BACKSPACE=\"guess\"\n");
    file.close();
    KeyboardLayouts layouts(offlineOptions(file.fileName()));
    const CurrentLayout current = layouts.currentLayout();
    QCOMPARE(current.names, (LayoutNames{"evdev", "jp106", "jp", "", "ctrl:nocaps"}));
    QCOMPARE(current.source, CurrentLayout::Source::DefaultFile);
    QCOMPARE(current.layout(), QStringLiteral("jp"));
    QCOMPARE(layouts.translator()->translate(94, 2, KeyboardType::jis).text, QStringLiteral("_"));
    QCOMPARE(layouts.layoutDisplayName(), KeyboardLayouts::displayName("jp", ""));

    QFile noLayout(dir.filePath("model-only"));
    QVERIFY(noLayout.open(QIODevice::WriteOnly));
    noLayout.write("XKBMODEL=pc105\n");
    noLayout.close();
    // A file without a layout, or none at all, leaves the built-in layout.
    for (const QString &path : {noLayout.fileName(), dir.filePath("missing")}) {
        KeyboardLayouts without(offlineOptions(path));
        QCOMPARE(without.currentLayout().source, CurrentLayout::Source::BuiltIn);
        QCOMPARE(without.currentLayout().names, KeyboardLayouts::builtInNames());
    }
}

void TestKeyboardLayouts::builtInFallback()
{
    QTemporaryDir dir;
    KeyboardLayouts layouts(offlineOptions(dir.filePath("missing")));
    const CurrentLayout current = layouts.currentLayout();
    QCOMPARE(current.source, CurrentLayout::Source::BuiltIn);
    QCOMPARE(current.names, KeyboardLayouts::builtInNames());
    QCOMPARE(layouts.translator()->layoutName(), QStringLiteral("English (US)"));
}

void TestKeyboardLayouts::translatorIsReusedUntilTheLayoutChanges()
{
    QTemporaryDir dir;
    KeyboardLayouts layouts(offlineOptions(dir.filePath("missing")));
    qputenv("XKB_DEFAULT_LAYOUT", "de");
    const std::shared_ptr<KeyTranslator> first = layouts.translator();
    QCOMPARE(layouts.translator(), first);
    const QString identifier = layouts.layoutIdentifier();
    QCOMPARE(layouts.layoutIdentifier(), identifier);
    qputenv("XKB_DEFAULT_LAYOUT", "fr");
    QVERIFY(layouts.layoutIdentifier() != identifier);
    const std::shared_ptr<KeyTranslator> second = layouts.translator();
    QVERIFY(second != first);
    QCOMPARE(second->translate(0, 0, KeyboardType::iso).text, QStringLiteral("q"));
    // The old translator stays usable while someone holds it.
    QCOMPARE(first->translate(6, 0, KeyboardType::iso).text, QStringLiteral("y"));
}

void TestKeyboardLayouts::identifierAndNumber()
{
    CurrentLayout a;
    a.source = CurrentLayout::Source::XServer;
    a.names = {"evdev", "pc105", "de,us", ",", ""};
    CurrentLayout b = a;
    b.group = 1;
    QVERIFY(a.identifier() != b.identifier());
    QCOMPARE(b.layout(), QStringLiteral("us"));
    // The same layout seen again (told afresh by the server) has the same
    // number, in this run and the next: the setting that remembers the
    // layout of the last rebuild compares it across runs.
    CurrentLayout again;
    again.source = CurrentLayout::Source::XServer;
    again.names = {"evdev", "pc105", "de,us", ",", ""};
    QCOMPARE(again.identifier(), a.identifier());
    QCOMPARE(KeyboardLayouts::layoutNumber(again.identifier()), KeyboardLayouts::layoutNumber(a.identifier()));
    QCOMPARE(KeyboardLayouts::layoutNumber(a.identifier()), int32_t(0xF62CCF65));
    QVERIFY(KeyboardLayouts::layoutNumber(a.identifier()) != KeyboardLayouts::layoutNumber(b.identifier()));
    QVERIFY(KeyboardLayouts::layoutNumber(QString()) != 0);
    // A fixed value: the number is remembered across runs.
    QCOMPARE(KeyboardLayouts::layoutNumber(QStringLiteral("a")), int32_t(0xE40C292C));
}

void TestKeyboardLayouts::displayNames()
{
    // The program runs in the C locale here: the English descriptions.
    QCOMPARE(KeyboardLayouts::displayName("de", ""), QStringLiteral("German"));
    QCOMPARE(KeyboardLayouts::displayName("de", "mac"), QStringLiteral("German (Macintosh)"));
    QCOMPARE(KeyboardLayouts::displayName("us", ""), QStringLiteral("English (US)"));
    QCOMPARE(KeyboardLayouts::displayName("il", ""), QStringLiteral("Hebrew"));
    QCOMPARE(KeyboardLayouts::displayName("de", "no-such-variant"), QStringLiteral("German"));
    QVERIFY(KeyboardLayouts::displayName("no-such-layout", "").isEmpty());
    QTemporaryDir dir;
    QVERIFY(KeyboardLayouts::displayName("de", "", dir.filePath("missing.xml")).isEmpty());
}

// The rules file read as written: entities decoded, a variant taken from its
// own layout only, an entry given twice counting as its last, a comment
// passed over, an empty description falling back to the layout's.
void TestKeyboardLayouts::displayNamesFromARulesFile_data()
{
    QTest::addColumn<QString>("layout");
    QTest::addColumn<QString>("variant");
    QTest::addColumn<QString>("expected");

    QTest::newRow("layout, an entity") << "aa" << "" << "First & Only";
    QTest::newRow("variant, a character reference") << "aa" << "v1" << "First (V1)";
    QTest::newRow("the same variant of another layout") << "bb" << "v1" << "Second (V1)";
    QTest::newRow("variant with an empty description") << "aa" << "empty" << "First & Only";
    QTest::newRow("unknown variant") << "aa" << "nothing" << "First & Only";
    QTest::newRow("layout given twice, the last counts") << "bb" << "" << "Second, again";
    QTest::newRow("variant of the layout given twice") << "bb" << "v2" << "Second (V2)";
    QTest::newRow("empty description") << "cc" << "" << "";
    QTest::newRow("only in a comment") << "cm" << "" << "";
    QTest::newRow("a variant's name is no layout") << "v1" << "" << "";
    QTest::newRow("no layout") << "" << "" << "";
}

void TestKeyboardLayouts::displayNamesFromARulesFile()
{
    QFETCH(QString, layout);
    QFETCH(QString, variant);
    QFETCH(QString, expected);

    QTemporaryDir dir;
    const QString path = dir.filePath("rules.xml");
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(R"(<?xml version="1.0" encoding="UTF-8"?>
<!DOCTYPE xkbConfigRegistry SYSTEM "xkb.dtd">
<xkbConfigRegistry version="1.1">
  <!-- <layout><configItem><name>cm</name><description>In a comment</description></configItem></layout> -->
  <layoutList>
    <layout>
      <configItem>
        <name>aa</name>
        <shortDescription>a</shortDescription>
        <description>First &amp; Only</description>
      </configItem>
      <variantList>
        <variant>
          <configItem>
            <name>v1</name>
            <description>First (V&#49;)</description>
          </configItem>
        </variant>
        <variant>
          <configItem>
            <name>empty</name>
            <description></description>
          </configItem>
        </variant>
      </variantList>
    </layout>
    <layout>
      <configItem>
        <name>bb</name>
        <description>Second, once</description>
      </configItem>
      <variantList>
        <variant><configItem><name>v1</name><description>Second (V1)</description></configItem></variant>
      </variantList>
    </layout>
    <layout>
      <configItem>
        <name>b&#98;</name>
        <description>Second, again</description>
      </configItem>
      <variantList>
        <variant><configItem><name>v2</name><description>Second (V2)</description></configItem></variant>
      </variantList>
    </layout>
    <layout>
      <configItem>
        <name>cc</name>
        <description/>
      </configItem>
    </layout>
  </layoutList>
</xkbConfigRegistry>
)");
    file.close();
    QCOMPARE(KeyboardLayouts::displayName(layout, variant, path), expected);
}

void TestKeyboardLayouts::translatedDisplayName()
{
    if (!QFile::exists(QStringLiteral("/usr/share/locale/de/LC_MESSAGES/xkeyboard-config.mo")))
        QSKIP("no German translation of xkeyboard-config installed");
    const QByteArray language = qgetenv("LANGUAGE");
    const std::string locale = std::setlocale(LC_ALL, nullptr);
    // gettext keeps its answers until the locale changes: switching through
    // "C" makes it look again, before and after.
    qputenv("LANGUAGE", "de");
    std::setlocale(LC_ALL, "C");
    if (!std::setlocale(LC_ALL, "C.UTF-8"))
        QSKIP("no C.UTF-8 locale");
    const QString german = KeyboardLayouts::displayName("de", "");
    const QString french = KeyboardLayouts::displayName("fr", "");
    qputenv("LANGUAGE", language);
    std::setlocale(LC_ALL, "C");
    std::setlocale(LC_ALL, locale.c_str());
    QCOMPARE(german, QStringLiteral("Deutsch"));
    QCOMPARE(french, QStringLiteral("Französisch"));
}

void TestKeyboardLayouts::xServerLayoutAndGroup()
{
    const QString xvfb = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
    const QString setxkbmap = QStandardPaths::findExecutable(QStringLiteral("setxkbmap"));
    if (xvfb.isEmpty() || setxkbmap.isEmpty())
        QSKIP("Xvfb or setxkbmap missing");
    int number = 0;
    for (int n = 173; n < 273 && !number; ++n)
        if (!QFile::exists(QStringLiteral("/tmp/.X%1-lock").arg(n)) &&
            !QFile::exists(QStringLiteral("/tmp/.X11-unix/X%1").arg(n)))
            number = n;
    QVERIFY(number);
    const QString display = QStringLiteral(":%1").arg(number);
    QProcess server;
    // -noreset: otherwise the server forgets the keymap when setxkbmap leaves.
    server.start(xvfb, {display, QStringLiteral("-noreset"), QStringLiteral("-nolisten"), QStringLiteral("tcp")});
    QVERIFY(server.waitForStarted());
    auto stopServer = qScopeGuard([&] {
        server.terminate();
        server.waitForFinished(3000);
    });
    const QByteArray displayName = display.toLatin1();
    QTRY_VERIFY_WITH_TIMEOUT(([&] {
                                 xcb_connection_t *c = xcb_connect(displayName.constData(), nullptr);
                                 const bool ok = c && !xcb_connection_has_error(c);
                                 if (c)
                                     xcb_disconnect(c);
                                 return ok;
                             }()),
                             10000);
    auto setLayout = [&](const QStringList &arguments) {
        QProcess p;
        p.start(setxkbmap, QStringList{QStringLiteral("-display"), display} + arguments);
        return p.waitForFinished(10000) && p.exitCode() == 0;
    };
    QVERIFY(setLayout({"-model", "pc105", "-layout", "de"}));

    const QByteArray oldDisplay = qgetenv("DISPLAY");
    qputenv("DISPLAY", displayName);
    auto restoreDisplay = qScopeGuard([&] { qputenv("DISPLAY", oldDisplay); });
    qputenv("XKB_DEFAULT_LAYOUT", "fr");   // the X server comes first
    KeyboardLayouts::Options options;
    options.defaultKeyboardFile = QStringLiteral("/nonexistent");
    KeyboardLayouts layouts(options);
    QVERIFY(layouts.hasXServer());
    CurrentLayout current = layouts.currentLayout();
    QCOMPARE(current.source, CurrentLayout::Source::XServer);
    QCOMPARE(current.names.layout, QStringLiteral("de"));
    QCOMPARE(current.names.model, QStringLiteral("pc105"));
    QCOMPARE(current.group, 0);
    std::shared_ptr<KeyTranslator> translator = layouts.translator();
    QCOMPARE(translator->translate(6, 0, KeyboardType::iso).text, QStringLiteral("y"));
    QCOMPARE(translator->translate(24, 0, KeyboardType::iso).deadKey, true);
    QCOMPARE(layouts.layoutDisplayName(), QStringLiteral("German"));
    const QString german = layouts.layoutIdentifier();
    QCOMPARE(layouts.layoutIdentifier(), german);
    QCOMPARE(layouts.translator(), translator);
    // The server tells of changes: while there is none, it is not asked again.
    const int questions = layouts.serverQuestions();
    for (int k = 0; k < 20; ++k)
        QCOMPARE(layouts.layoutIdentifier(), german);
    QCOMPARE(layouts.serverQuestions(), questions);

    // A new layout list on the server.
    QVERIFY(setLayout({"-layout", "fr,us"}));
    QTRY_VERIFY_WITH_TIMEOUT(layouts.layoutIdentifier() != german, 5000);
    QVERIFY(layouts.serverQuestions() > questions);
    translator = layouts.translator();
    QCOMPARE(translator->layoutName(), QStringLiteral("French"));
    QCOMPARE(translator->translate(0, 0, KeyboardType::iso).text, QStringLiteral("q"));

    // Lock the second group, as a layout switch does.
    xcb_connection_t *c = xcb_connect(displayName.constData(), nullptr);
    QVERIFY(c && !xcb_connection_has_error(c));
    xcb_discard_reply(c, xcb_xkb_use_extension(c, 1, 0).sequence);
    xcb_void_cookie_t lock = xcb_xkb_latch_lock_state_checked(c, XCB_XKB_ID_USE_CORE_KBD, 0, 0, 1, 1, 0, 0, 0);
    xcb_generic_error_t *error = xcb_request_check(c, lock);
    QVERIFY(!error);
    QTRY_COMPARE_WITH_TIMEOUT(layouts.currentLayout().group, 1, 5000);
    current = layouts.currentLayout();
    xcb_disconnect(c);
    QCOMPARE(current.group, 1);
    QCOMPARE(current.layout(), QStringLiteral("us"));
    translator = layouts.translator();
    QCOMPARE(translator->group(), 1);
    QCOMPARE(translator->translate(0, 0, KeyboardType::iso).text, QStringLiteral("a"));
    QCOMPARE(layouts.layoutDisplayName(), QStringLiteral("English (US)"));
}

KLAVOLO_TEST_GUILESS_MAIN(TestKeyboardLayouts)
} // namespace tst_keyboardlayouts
#include "tst_keyboardlayouts.moc"
