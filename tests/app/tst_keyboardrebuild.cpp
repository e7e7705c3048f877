#include "tests/TestFixture.h"
#include "app/lessons/Lessons.h"
#include "engine/TypingEngine.h"
#include "app/ControlWiring.h"

#include "app/Controller.h"
#include "app/lessons/LevelBook.h"
#include "views/Wall.h"
#include "widgets/KeyButton.h"
#include "keyboard/KeyboardGeometry.h"
#include "widgets/Controls.h"
#include "platform/KeyboardLayouts.h"
#include "keyboard/KeyboardTypeCodes.h"
#include "platform/SettingsStore.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QPainter>

#include "exercises/LevelModel.h"
#include "widgets/StyledTextPainter.h"
#include "tests/support/TestMain.h"

namespace tst_keyboardrebuild {

// A controller whose keyboards are built for a layout and a keyboard type.
struct Rebuilt : TestFixture {
    Rebuilt(const QByteArray &layout, uint32_t type, QVariantMap stored = {})
        : TestFixture(withVersion(std::move(stored)), layout, type)
    {
        c->setUpInterface();
        c->settingsKeeper().loadSettings();
        c->keyboardTypeChooser().detectKeyboardType();
    }
    static QVariantMap withVersion(QVariantMap stored)
    {
        stored.insert("VersionNumber", KLAVOLO_VERSION " (" KLAVOLO_BUILD_NUMBER ")");   // agreement accepted
        return stored;
    }
    QString cap(int half) const { return LayoutMap::displayedCharacter(widgets().selectionKeys[half]->styledTitle().text); }
    QString levelTitle(int tag) const { return widgets().levelMenu->itemText(PopUp::indexOfItemWithTag(widgets().levelMenu, tag)); }
};

class TestKeyboardRebuild : public QObject {
    Q_OBJECT
private slots:
    void keyCapsFollowTheLayout();
    void levelMenuShowsWhatEachLevelIntroduces();
    void levelMenuRowsShowTheirStyledTitlesCleanly_data();
    void levelMenuRowsShowTheirStyledTitlesCleanly();
    void rebuildForAnotherLayout();
    void ansiLosesTheIsoKey();
    void trainingSetOfTheCurrentLevel_data();
    void trainingSetOfTheCurrentLevel();
    void aLayoutSwitchKeepsTheStoredLevels();
};

void TestKeyboardRebuild::keyCapsFollowTheLayout()
{
    Rebuilt r("us", KeyboardType::ansi);
    QCOMPARE(r.cap(3), QString("f"));
    QCOMPARE(r.cap(73), QString("F"));
    QCOMPARE(r.cap(16), QString("y"));
    QCOMPARE(r.c->keyboardLayout().currentName(), QString("English (US)"));
    QVERIFY(!r.c->keyboardLayout().map().hebrew && !r.c->keyboardLayout().map().arabic && !r.c->keyboardLayout().map().thai);
    QCOMPARE(r.c->keyboardLayout().map().letU[3], uint16_t('f'));
    QVERIFY(ControlWiring::handlerOf(widgets(r.mainWindow()).selectionClickAreas[3]) == &Lessons::switchOnOff);
}

void TestKeyboardRebuild::levelMenuShowsWhatEachLevelIntroduces()
{
    {
        Rebuilt r("us", KeyboardType::ansi);
        QCOMPARE(r.levelTitle(0), QString("OFF"));
        QCOMPARE(r.levelTitle(1), QString(" 01:  f j "));
        QCOMPARE(r.levelTitle(2), QString(" 02:  d k "));
    }
    Rebuilt de("de", KeyboardType::iso);
    // Level 16 brings the same keys with Shift.
    QVERIFY2(de.levelTitle(16).startsWith(" 16:  F J D K S L A Ö G H T Z"), qPrintable(de.levelTitle(16)));
    QVERIFY(de.levelTitle(4).contains("a ö"));
}

void TestKeyboardRebuild::levelMenuRowsShowTheirStyledTitlesCleanly_data()
{
    QTest::addColumn<QByteArray>("layout");
    QTest::addColumn<bool>("dark");
    for (const char *layout : {"us", "de"})
        for (bool dark : {false, true})
            QTest::newRow(QByteArray(layout).append(dark ? " dark" : " light").constData()) << QByteArray(layout) << dark;
}

void TestKeyboardRebuild::levelMenuRowsShowTheirStyledTitlesCleanly()
{
    QFETCH(QByteArray, layout);
    QFETCH(bool, dark);
    Rebuilt r(layout, KeyboardType::iso);
    Controller &c = *r.c;
    // Level 2 introduces nothing (yellow title), level 3 has one key (red title).
    c.settingsToArrange().currentLevels[2] = c.settings().currentLevels[1];
    c.settingsToArrange().currentLevels[3] = {c.settings().currentLevels[1].value(0)};
    c.levelBook().countIncrements();
    c.lessons().updateLevelMenuTitles();

    QComboBox *menu = widgets().levelMenu;
    QAbstractItemView *view = menu->view();
    QPalette palette = view->palette();
    if (dark) {
        palette.setColor(QPalette::Base, QColor(42, 42, 42));
        palette.setColor(QPalette::Text, QColor(240, 240, 240));
        view->setPalette(palette);
    }
    // A list font smaller than the titles' own: the titles set the row height.
    QFont small = view->font();
    small.setPixelSize(9);
    view->setFont(small);
    QAbstractItemDelegate *delegate = view->itemDelegate();
    QStyleOptionViewItem option;
    option.initFrom(view);
    option.widget = view;
    option.font = view->font();
    option.state |= QStyle::State_Enabled | QStyle::State_Active;
    option.state &= ~(QStyle::State_Selected | QStyle::State_HasFocus);
    const QColor base = palette.color(QPalette::Base), ink = palette.color(QPalette::Text);

    menu->window()->show();
    menu->showPopup();
    QApplication::processEvents();
    QRect above;
    for (int tag = 1; tag <= 30; ++tag) {
        const int row = PopUp::indexOfItemWithTag(menu, tag);
        const QModelIndex index = menu->model()->index(row, 0);
        const StyledText title = index.data(StyledItemDelegate::StyledTextRole).value<StyledText>();
        QVERIFY2(!title.text.isEmpty(), qPrintable(QString::number(tag)));
        const qreal lineHeight = StyledTextPainter::lineHeight(title, option.font);
        const qreal width = StyledTextPainter::naturalWidth(title, option.font);

        // One row each, tall and wide enough for the title, none over another.
        const QSize hint = delegate->sizeHint(option, index);
        QVERIFY2(hint.height() >= lineHeight && hint.width() >= width, qPrintable(QString::number(tag)));
        const QRect rect = view->visualRect(index);
        QVERIFY2(rect.height() >= lineHeight, qPrintable(QString::number(tag)));
        QVERIFY2(!above.isValid() || above.bottom() < rect.top(), qPrintable(QString::number(tag)));
        above = rect;

        // The row shows its styled title and nothing else (no plain text under it).
        option.rect = QRect(QPoint(0, 0), hint.expandedTo(QSize(int(width) + 20, 0)));
        QImage drawn(option.rect.size(), QImage::Format_ARGB32), expected = drawn;
        drawn.fill(base);
        expected.fill(base);
        {
            QPainter p(&drawn);
            delegate->paint(&p, option, index);
        }
        {
            QPainter p(&expected);
            StyledTextPainter::draw(p,
                                    QRectF(option.rect).adjusted(StyledItemDelegate::horizontalMargin, 0,
                                                                 -StyledItemDelegate::horizontalMargin, 0),
                                    StyledItemDelegate::readableOnBackgrounds(title), option.font, ink, false);
        }
        QVERIFY2(drawn == expected, qPrintable(QString::number(tag)));

        // Every visible character reads against what lies behind it (the
        // filler dots are hidden in the colour of their background).
        const StyledText shown = StyledItemDelegate::readableOnBackgrounds(title);
        for (int k = 0; k < shown.length(); ++k) {
            const TextStyle style = shown.styleAt(k);
            const QColor fg = style.foreground.isValid() ? style.foreground : ink;
            const QColor bg = style.background.isValid() ? style.background : base;
            if (shown.text[k].isSpace() || fg.alpha() == 0 || fg == bg)
                continue;
            QVERIFY2(qAbs(qGray(fg.rgb()) - qGray(bg.rgb())) >= 100,
                     qPrintable(QStringLiteral("level %1, \"%2\"").arg(tag).arg(shown.text[k])));
        }
    }
    menu->hidePopup();
    menu->window()->hide();
}

void TestKeyboardRebuild::rebuildForAnotherLayout()
{
    Rebuilt r("us", KeyboardType::iso);
    r.c->engine().editKeyStatistics().sumKey[0][3] = 7;
    r.c->engine().editKeyStatistics().stati[5] = 9;
    QCOMPARE(r.cap(16), QString("y"));
    TestFixture::useLayout("de");
    r.c->visualKeyboards().restart();
    QCOMPARE(r.cap(16), QString("z"));
    QCOMPARE(r.cap(6), QString("y"));
    QCOMPARE(r.c->keyboardLayout().currentName(), QString("German"));
    QCOMPARE(r.c->engine().keyStatistics().sumKey[0][3], 0);
    QCOMPARE(r.c->engine().keyStatistics().stati[5], 0);
    // A second rebuild with the same layout changes nothing.
    const Levels levels = r.c->settings().currentLevels;
    const QString title = r.levelTitle(7);
    r.c->visualKeyboards().restart();
    QCOMPARE(r.c->settings().currentLevels, levels);
    QCOMPARE(r.levelTitle(7), title);
}

void TestKeyboardRebuild::ansiLosesTheIsoKey()
{
    QVariantList levels = Settings::levelsAsSetting(TrainingLevels::factoryLevels());
    levels[3] = QVariantList{10, 3, 10, 38, 80};
    {
        Rebuilt ansi("us", KeyboardType::ansi, {{"CurrentLevels", levels}});
        QCOMPARE(ansi.c->settings().currentLevels[3], (Level{10, 3, 38}));
    }
    Rebuilt iso("us", KeyboardType::iso, {{"CurrentLevels", levels}});
    QCOMPARE(iso.c->settings().currentLevels[3], (Level{10, 3, 10, 38, 80}));
}

void TestKeyboardRebuild::trainingSetOfTheCurrentLevel_data()
{
    QTest::addColumn<QVariantList>("level");
    QTest::addColumn<QList<int>>("select");
    QTest::addColumn<QList<int>>("lit");
    QTest::newRow("OFF") << QVariantList{49} << QList<int>{49} << QList<int>{};
    QTest::newRow("plain and shifted") << QVariantList{49, 3, 73} << QList<int>{49, 3, 3 + 0x200} << QList<int>{3, 73};
}

void TestKeyboardRebuild::trainingSetOfTheCurrentLevel()
{
    QFETCH(QVariantList, level);
    QFETCH(QList<int>, select);
    QFETCH(QList<int>, lit);
    QVariantList levels = Settings::levelsAsSetting(TrainingLevels::factoryLevels());
    levels[5] = level;
    Rebuilt r("us", KeyboardType::iso, {{"CurrentLevels", levels}, {"TheLevel", 5}});
    QCOMPARE(int(r.c->levelBook().trainingSet().top), select.size());
    for (int j = 0; j < select.size(); ++j)
        QCOMPARE(int(r.c->levelBook().trainingSet().select[size_t(j)]), select[j]);
    for (int b = 0; b < 121; ++b)
        if (KeyboardGeometry::isKeyHalf(b))
            QCOMPARE(widgets(r.mainWindow()).selectionKeys[b]->isEnabled(), lit.contains(b));
}

// A layout that cannot type some keys of the levels (jp has no character on
// the key left of 1, where us has ` and ~) practises the levels without them;
// the levels themselves keep them, and with them their titles, through a
// switch to that layout and back, and in the settings stored at quit.
void TestKeyboardRebuild::aLayoutSwitchKeepsTheStoredLevels()
{
    constexpr int grave = 50, tilde = grave + 70;
    Rebuilt r("us", KeyboardType::ansi, {{"TheLevel", 30}});
    Controller &c = *r.c;
    const Levels levels = c.settings().currentLevels;
    QVERIFY(levels[29].contains(grave) && levels[30].contains(tilde));
    QStringList titles;
    for (int tag = 0; tag <= 30; ++tag)
        titles << r.levelTitle(tag);
    QVERIFY2(titles[29].contains("`") || titles[30].contains("`"), qPrintable(titles[29] + " / " + titles[30]));
    QVERIFY2(titles[29].contains("~") || titles[30].contains("~"), qPrintable(titles[29] + " / " + titles[30]));
    QVERIFY(c.levelBook().trainingSet().contains(grave) && c.levelBook().trainingSet().contains(tilde - 70 + 0x200));

    TestFixture::useLayout("jp");
    c.visualKeyboards().restart();
    QVERIFY(!c.keyboardLayout().map().hasCharacter(grave) && !c.keyboardLayout().map().hasCharacter(grave + 51));
    // The lines of level 30 are drawn from what jp types; the level keeps the rest.
    QCOMPARE(c.settings().currentLevels, levels);
    const LevelModel::TrainingSet jp = c.levelBook().trainingSet();
    QVERIFY(!jp.contains(grave) && !jp.contains(tilde - 70 + 0x200));
    for (int code : jp.codes())
        QVERIFY2(c.keyboardLayout().map().hasCharacter(LevelModel::slotOfEntry(LevelModel::entryOfKeystrokeCode(code))),
                 qPrintable(QString::number(code)));
    QVERIFY(jp.top > 80);
    // So does a level chosen now.
    widgets().levelMenu->setCurrentIndex(PopUp::indexOfItemWithTag(widgets().levelMenu, 29));
    c.lessons().changeLevel(Lessons::Origin::Pick);
    QVERIFY(!c.levelBook().trainingSet().contains(grave));
    QCOMPARE(c.settings().currentLevels, levels);

    TestFixture::useLayout("us");
    c.visualKeyboards().restart();
    QCOMPARE(c.settings().currentLevels, levels);
    for (int tag = 0; tag <= 30; ++tag)
        QCOMPARE(r.levelTitle(tag), titles[tag]);
    QVERIFY(c.levelBook().trainingSet().contains(grave));

    // And stored so at quit.
    c.settingsKeeper().saveSettings();
    QCOMPARE(c.settingsStore()->arrayForKey("CurrentLevels"), Settings::levelsAsSetting(levels));
}

KLAVOLO_TEST_MAIN(TestKeyboardRebuild)
} // namespace tst_keyboardrebuild
#include "tst_keyboardrebuild.moc"
