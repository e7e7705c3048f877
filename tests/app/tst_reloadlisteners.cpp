// The parts that follow a reload of the settings stop following it when they
// end: a reload after a part is gone reaches nothing of it (under the
// sanitizers, a use of the freed part would end the test).

#include "tests/TestFixture.h"
#include "app/Sounds.h"
#include "app/record/SessionRecord.h"
#include "app/settings/SettingsChanges.h"
#include "app/texts/ImportedText.h"
#include "app/typing/Housekeeping.h"
#include "app/views/Views.h"

#include <memory>

#include "tests/support/TestMain.h"

namespace tst_reloadlisteners {

class TestReloadListeners : public QObject {
    Q_OBJECT
private slots:
    void aPartGoneHearsNoReload_data();
    void aPartGoneHearsNoReload();
};

namespace {

// The settings' changes, and whether a reload is listened to.
struct ListenedChanges : SettingsChanges {
    using SettingsChanges::SettingsChanges;
    bool reloadHeard() const { return isSignalConnected(QMetaMethod::fromSignal(&SettingsChanges::reloaded)); }
};

// A part of the controller's kind, made anew on `changes` with `views` (of no
// window) and the rest of the parts from `c`.
std::shared_ptr<void> makePart(const QString &part, Controller &c, SettingsChanges &changes, const Views &views)
{
    if (part == QLatin1String("sounds"))
        return std::make_shared<Sounds>(changes, views);
    if (part == QLatin1String("imported text"))
        return std::make_shared<ImportedText>(changes);
    if (part == QLatin1String("session record"))
        return std::make_shared<SessionRecord>(SessionRecord::Parts{
            changes, c.keyboardLayout().map(), views, c.fileNotices(), c.sounds(), c.engine(), c.typingLine(),
            c.programState(), c.keyboardLayout()});
    if (part == QLatin1String("housekeeping"))
        // Its timers belong to the controller, as in the program.
        return std::make_shared<Housekeeping>(&c, Housekeeping::Parts{changes, c.programState(), c.sounds(),
                                                                      c.keyboardLayout(), c.fileNotices(),
                                                                      c.lifecycle(), views});
    return nullptr;
}

}

void TestReloadListeners::aPartGoneHearsNoReload_data()
{
    QTest::addColumn<QString>("part");
    for (const char *part : {"sounds", "imported text", "session record", "housekeeping"})
        QTest::newRow(part) << QString::fromLatin1(part);
}

void TestReloadListeners::aPartGoneHearsNoReload()
{
    QFETCH(QString, part);
    TestFixture f;
    Settings settings;
    ListenedChanges changes(settings);
    const Views views;

    std::shared_ptr<void> listener = makePart(part, *f.c, changes, views);
    QVERIFY(listener);
    QVERIFY(changes.reloadHeard());

    listener.reset();
    changes.announceReload();
    QVERIFY(!changes.reloadHeard());
}

KLAVOLO_TEST_MAIN(TestReloadListeners)
} // namespace tst_reloadlisteners
#include "tst_reloadlisteners.moc"
