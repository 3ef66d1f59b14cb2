#include "Announcer.h"
#include "AtspiReader.h"
#include "fixtures/FakeSpotify.h"

#include <QCoreApplication>
#include <QDBusArgument>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QDeadlineTimer>
#include <gtest/gtest.h>

namespace {

// A screen reader's side: hears StateChanged events on the bus; its reader
// asks the object an event names what it is.
class Listener : public QObject {
    Q_OBJECT
public:
    explicit Listener(const QDBusConnection &connection)
        : reader(connection)
    {
        QDBusConnection(connection)
            .connect(QString(), QString(), QStringLiteral("org.a11y.atspi.Event.Object"),
                QStringLiteral("StateChanged"), this, SLOT(heard(QDBusMessage)));
    }
    bool waitFor(qsizetype count)
    {
        for (QDeadlineTimer guard(5000); events.size() < count && !guard.hasExpired();)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 10);
        return events.size() >= count;
    }
    QString name(qsizetype event) const { return reader.name(Atspi::Node::of(events[event])); }

    const Atspi::Reader reader;
    QList<QDBusMessage> events;

public slots:
    void heard(const QDBusMessage &message) { events.append(message); }
};

} // namespace

// Each announcement comes into view as a notification named by its text, on
// the connection Qt's bridge keeps to the accessibility bus.
TEST(ScreenReaderAnnouncerTest, AnnouncementsReachTheAccessibilityBusAsShowingNotifications)
{
    PrivateBus bus;
    const QDBusConnection bridge
        = QDBusConnection::connectToBus(bus.address(), ScreenReaderAnnouncer::accessibilityConnection);
    Listener listener(bus.connection());
    bus.connection().call(QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.DBus"),
        QStringLiteral("/org/freedesktop/DBus"), QStringLiteral("org.freedesktop.DBus"),
        QStringLiteral("GetId"))); // the match rule is in place once the bus answered
    ScreenReaderAnnouncer announcer;
    const QStringList texts{
        QStringLiteral("Playing Morning"), QStringLiteral("Spotify is taking too long to respond.")};
    for (const QString &text : texts)
        announcer.announce(text);
    ASSERT_TRUE(listener.waitFor(2));
    for (qsizetype i = 0; i < texts.size(); ++i) {
        SCOPED_TRACE(texts[i].toStdString());
        const QDBusMessage &event = listener.events[i];
        EXPECT_EQ(event.service(), bridge.baseService());
        EXPECT_EQ(event.arguments().value(0).toString(), "showing");
        EXPECT_EQ(event.arguments().value(1).toInt(), 1);
        const Atspi::Node node = Atspi::Node::of(event);
        EXPECT_EQ(listener.reader.role(node), uint(Atspi::Role::notification));
        EXPECT_EQ(listener.name(i), texts[i]); // the earlier one keeps its own
        EXPECT_EQ(listener.reader.states(node).size(), 2);
        EXPECT_TRUE(listener.reader.showing(node));
    }
    // Only the last few stay to be read: the oldest goes first.
    for (int i = 0; i < ScreenReaderAnnouncer::keptAnnouncements; ++i)
        announcer.announce(QString::number(i));
    ASSERT_TRUE(listener.waitFor(2 + ScreenReaderAnnouncer::keptAnnouncements));
    EXPECT_EQ(listener.name(1), QString());
    EXPECT_EQ(listener.name(2), "0");
    EXPECT_EQ(listener.name(listener.events.size() - 1),
        QString::number(ScreenReaderAnnouncer::keptAnnouncements - 1));
    QDBusConnection::disconnectFromBus(ScreenReaderAnnouncer::accessibilityConnection);
}

#include "AnnouncerTests.moc"
