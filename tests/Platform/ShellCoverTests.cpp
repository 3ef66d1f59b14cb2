#include "ManualScheduler.h"
#include "ShellCover.h"
#include "fixtures/FakeSpotify.h"

#include <QDBusPendingCallWatcher>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// KWin's effects as its /Effects object tells them, counting the questions.
class StandInKWin : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.kde.kwin.Effects")
    Q_PROPERTY(QStringList activeEffects READ activeEffects)
public:
    // The comma operator counts the read before returning the list, so reads made by the test
    // itself are counted too.
    QStringList activeEffects() { return ++asked, active; }
    QStringList active;
    int asked = 0;
};

} // namespace

// Each shell's word covers and uncovers; KWin's effects are asked after, every
// second while one runs and no longer once it ends, and no KWin means no cover.
TEST(DBusShellCoverTest, EachShellsWordCoversAndKWinIsFollowedOnlyWhileAnEffectRuns)
{
    PrivateBus bus;
    // A separate named connection plays the shell, so the signals come from a sender other than
    // the cover's own connection.
    QDBusConnection shell = QDBusConnection::connectToBus(bus.address(), QStringLiteral("shell"));
    ManualScheduler clock;
    DBusShellCover cover(bus.connection(), clock);
    int changes = 0;
    QObject::connect(&cover, &ShellCover::changed, [&] { ++changes; });
    bus.connection().call(QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.DBus"),
        QStringLiteral("/org/freedesktop/DBus"), QStringLiteral("org.freedesktop.DBus"),
        QStringLiteral("GetId"))); // the match rules are in place once the bus answered
    const struct {
        QString path, interface, member;
    } sources[] = {
        {"/org/gnome/Shell", "org.freedesktop.DBus.Properties", "PropertiesChanged"},
        {"/org/gnome/ScreenSaver", "org.gnome.ScreenSaver", "ActiveChanged"},
        {"/ScreenSaver", "org.freedesktop.ScreenSaver", "ActiveChanged"},
        {"/org/freedesktop/ScreenSaver", "org.freedesktop.ScreenSaver", "ActiveChanged"},
    };
    for (const auto &source : sources) {
        for (const bool on : {true, false}) {
            SCOPED_TRACE((source.path + (on ? " on" : " off")).toStdString());
            QDBusMessage signal = QDBusMessage::createSignal(source.path, source.interface, source.member);
            // GNOME Shell reports its overview as PropertiesChanged with the interface name, the
            // changed map and an empty invalidated list; the screensavers send a single bool.
            if (source.member == "PropertiesChanged")
                signal << "org.gnome.Shell" << QVariantMap{{"OverviewActive", on}} << QStringList();
            else
                signal << on;
            shell.send(signal);
            EXPECT_TRUE(QTest::qWaitFor([&] { return cover.covers() == on; }));
        }
    }
    // Four sources each turned on and then off give eight transitions, and each must emit changed
    // exactly once.
    EXPECT_EQ(changes, 8);

    StandInKWin kwin;
    QDBusMessage get = QDBusMessage::createMethodCall(
        "org.kde.KWin", "/Effects", "org.freedesktop.DBus.Properties", "Get");
    get.setArguments({"org.kde.kwin.Effects", "activeEffects"});
    shell.registerObject(QStringLiteral("/Effects"), &kwin, QDBusConnection::ExportAllProperties);
    shell.registerService(QStringLiteral("org.kde.KWin"));
    for (const QString effect : {"overview", "windowview", "desktopgrid"}) {
        SCOPED_TRACE(effect.toStdString());
        // The count is reset so that the checks below cover only this effect's round.
        kwin.asked = 0;
        kwin.active = QStringList{"blur", effect};
        cover.look();
        cover.look(); // one question at a time
        ASSERT_TRUE(QTest::qWaitFor([&] { return cover.covers() && clock.pendingSleepers() == 1; }));
        EXPECT_EQ(clock.nextDeadline(), 1.0);
        clock.advance(1);
        EXPECT_TRUE(QTest::qWaitFor([&] { return clock.pendingSleepers() == 1; }));
        // The first look plus the one made after one second gives two reads.
        EXPECT_EQ(kwin.asked, 2);
        kwin.active = QStringList{"blur"};
        // The third read sees only blur, so the cover uncovers and schedules nothing more.
        clock.advance(1);
        EXPECT_TRUE(QTest::qWaitFor([&] { return !cover.covers(); }));
        // Five idle seconds must bring no read; the fence's own Get then makes the fourth, hence 3
        // + 1.
        clock.advance(5);
        // Any question sent before this one reaches KWin first.
        QDBusPendingCallWatcher fence(bus.connection().asyncCall(get));
        EXPECT_TRUE(QTest::qWaitFor([&] { return fence.isFinished(); }));
        EXPECT_EQ(kwin.asked, 3 + 1);
        EXPECT_EQ(clock.pendingSleepers(), 0u);
    }
    // KWin leaves while its overview runs: the next question is answered, uncovered.
    kwin.active = QStringList{"overview"};
    cover.look();
    ASSERT_TRUE(QTest::qWaitFor([&] { return cover.covers() && clock.pendingSleepers() == 1; }));
    // With the name gone, the next question fails, and the cover must treat that as uncovered and
    // stop polling.
    shell.unregisterService(QStringLiteral("org.kde.KWin"));
    clock.advance(1);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !cover.covers() && clock.pendingSleepers() == 0; }));
    // The named connection stays in Qt's registry until it is removed.
    QDBusConnection::disconnectFromBus(QStringLiteral("shell"));
}

#include "ShellCoverTests.moc"
