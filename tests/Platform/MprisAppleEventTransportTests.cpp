/*
 * Checks that MprisAppleEventTransport answers scripting-style Apple events by speaking MPRIS to a
 * fake player on a private D-Bus. Property reads come back as scripting values, writes and
 * transport commands become bus calls that the fake records, and bus failures and timeouts turn
 * into Apple event error numbers. The fixture declares the private bus first, then the fake player
 * on it, then the transport on the bus's connection, and members are built in that order. Helpers
 * build object specifiers and events aimed at the fake's pid, so each test sets the fake's state
 * and reads it back through the transport. Two plain tests cover cover-image address rewriting and
 * how the workspace decides the player is installed.
 */
#include "MprisAppleEventTransport.h"
#include "QtPrinters.h"
#include "Workspace.h"
#include "fixtures/FakeSpotify.h"

#include <QCoreApplication>
#include <QDBusObjectPath>
#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <cmath>
#include <gtest/gtest.h>

namespace {

// Builds a property specifier from its four-character code and coerces the record into an object
// specifier. With no container, the record's container is a null descriptor, which is the top
// level of the object model.
AEDescriptor specifier(const char (&property)[5], std::optional<AEDescriptor> container = std::nullopt)
{
    return *AEDescriptor::record({{AEKeyword::desiredClass, AEDescriptor::type(fourCharCode("prop"))},
                                     {AEKeyword::keyForm, AEDescriptor::enumeration(fourCharCode("prop"))},
                                     {AEKeyword::keyData, AEDescriptor::type(fourCharCode(property))},
                                     {AEKeyword::container, container.value_or(AEDescriptor::null())}})
                .coercedToObjectSpecifier();
}

AEDescriptor trackProperty(const char (&property)[5])
{
    // Nests the property inside the pTrk property, so trackProperty("pnam") reads as property pnam
    // of property pTrk.
    return specifier(property, specifier("pTrk"));
}

// Members are destroyed in reverse order, so the transport goes before the fake player and the bus
// it uses.
class MprisTransport : public ::testing::Test {
protected:
    // Every event is addressed to the fake's pid. The direct object and data parameters are set
    // only when given, so commands such as Play carry no parameters.
    AppleEvent event(const char (&eventClass)[5], const char (&eventID)[5],
        std::optional<AEDescriptor> object = {}, std::optional<AEDescriptor> data = {})
    {
        AppleEvent e;
        e.eventClass = fourCharCode(eventClass);
        e.eventID = fourCharCode(eventID);
        // The transport finds the player from this pid; a later test changes it to a pid with no
        // player.
        e.targetProcess = spotify.pid();
        if (object)
            e.setParameter(AEKeyword::directObject, *object);
        if (data)
            e.setParameter(AEKeyword::data, *data);
        return e;
    }
    // The 2 is the whole reply time in seconds, and setTimeoutScale shrinks it.
    AESendResult get(const AEDescriptor &object) { return transport.send(event("core", "getd", object), 2); }
    // A failed send or an error reply is recorded as a test failure, but a value is still
    // returned. It is a null descriptor when the reply has no direct object, so the caller's own
    // check fails visibly as well.
    AEDescriptor value(const AEDescriptor &object)
    {
        const AESendResult result = get(object);
        EXPECT_FALSE(result.error);
        EXPECT_FALSE(result.reply.count(AEKeyword::errorNumber));
        auto it = result.reply.find(AEKeyword::directObject);
        return it == result.reply.end() ? AEDescriptor::null() : it->second;
    }
    // Yields 0 both when the reply has no error number and when that number is not a 32-bit
    // integer.
    static OSStatus errn(const AESendResult &result)
    {
        auto it = result.reply.find(AEKeyword::errorNumber);
        return it == result.reply.end() ? 0 : it->second.int32Value().value_or(0);
    }

    PrivateBus bus;
    FakeSpotify spotify{bus};
    MprisAppleEventTransport transport{bus.connection()};
};

} // namespace

TEST_F(MprisTransport, ReadsThePlayerPropertiesInTheirScriptingForm)
{
    spotify.setProperty("PlaybackStatus", QStringLiteral("Playing"));
    spotify.setProperty("Volume", 0.49);
    spotify.setProperty("Position", qlonglong(83'500'000));
    spotify.setProperty("Shuffle", true);
    spotify.setProperty("LoopStatus", QStringLiteral("Track"));
    EXPECT_EQ(value(specifier("pPlS")).enumCodeValue(), fourCharCode("kPSP"));
    EXPECT_EQ(value(specifier("pVol")).doubleValue(), 49.0); // exact, so a read-back compares as sent
    // MPRIS gives Position in microseconds, so 83,500,000 becomes 83.5 seconds.
    EXPECT_EQ(value(specifier("pPos")).doubleValue(), 83.5);
    EXPECT_EQ(value(specifier("pShu")).booleanValue(), true);
    // LoopStatus "Track" reads as true here, and "None" reads as false below.
    EXPECT_EQ(value(specifier("pRep")).booleanValue(), true);

    spotify.setProperty("PlaybackStatus", QStringLiteral("Stopped"));
    spotify.setProperty("LoopStatus", QStringLiteral("None"));
    // Only inequality is checked: Stopped must give some code other than the one Playing gave.
    EXPECT_NE(value(specifier("pPlS")).enumCodeValue(), fourCharCode("kPSP"));
    EXPECT_EQ(value(specifier("pRep")).booleanValue(), false);
}

TEST_F(MprisTransport, ReadsTheTrackFromTheMetadata)
{
    spotify.setMetadata(FakeSpotify::track("4uLU6hMCjMI75M1A2tKUQC", "Song", 212'000'000));
    EXPECT_EQ(value(trackProperty("ID  ")).stringValue(), "spotify:track:4uLU6hMCjMI75M1A2tKUQC");
    EXPECT_EQ(value(trackProperty("pnam")).stringValue(), "Song");
    // The length of 212,000,000 microseconds comes back as 212000.0, which is milliseconds, unlike
    // the position's seconds.
    EXPECT_EQ(value(trackProperty("pDur")).doubleValue(), 212000.0);
    EXPECT_EQ(value(trackProperty("aUrl")).stringValue(), "https://i.scdn.co/image/ab67616d0000b273");
    // The artist list comes back as one string joined by a comma and a space.
    EXPECT_EQ(value(trackProperty("pArt")).stringValue(), "Artist A, Artist B");
    EXPECT_EQ(value(trackProperty("pAlb")).stringValue(), "Album");
    // An unknown property code fails as no such object, and so does a track property asked of a
    // container that is not the track.
    EXPECT_EQ(errn(get(trackProperty("pXYZ"))), AEStatus::errAENoSuchObject);
    EXPECT_EQ(errn(get(specifier("pnam", specifier("pVol")))), AEStatus::errAENoSuchObject);
}

TEST_F(MprisTransport, AcceptsEveryFormOfTrackIdClientsHaveSent)
{
    const QString id = QStringLiteral("4uLU6hMCjMI75M1A2tKUQC");
    struct Case {
        const char *name;
        QVariantMap metadata;
        QString expected;
    };
    // The kind segment of an object path (track, ad or episode) becomes the middle of the URI. A
    // NoTrack path defers to xesam:url. When there is no usable source, the result is an empty
    // string rather than an error.
    const std::vector<Case> cases{
        {"object path", {{"mpris:trackid", QVariant::fromValue(QDBusObjectPath("/com/spotify/track/" + id))}},
            "spotify:track:" + id},
        {"path as a string", {{"mpris:trackid", "/com/spotify/track/" + id}}, "spotify:track:" + id},
        {"URI as a string", {{"mpris:trackid", "spotify:track:" + id}}, "spotify:track:" + id},
        {"advert path", {{"mpris:trackid", QVariant::fromValue(QDBusObjectPath("/com/spotify/ad/abc123"))}},
            "spotify:ad:abc123"},
        {"advert URI", {{"mpris:trackid", "spotify:ad:abc123"}}, "spotify:ad:abc123"},
        {"episode", {{"mpris:trackid", "/com/spotify/episode/" + id}}, "spotify:episode:" + id},
        {"only a URL", {{"xesam:url", "https://open.spotify.com/track/" + id}}, "spotify:track:" + id},
        {"no-track path falls back to the URL",
            {{"mpris:trackid",
                 QVariant::fromValue(QDBusObjectPath("/org/mpris/MediaPlayer2/TrackList/NoTrack"))},
                {"xesam:url", "https://open.spotify.com/episode/" + id}},
            "spotify:episode:" + id},
        {"nothing loaded",
            {{"mpris:trackid",
                QVariant::fromValue(QDBusObjectPath("/org/mpris/MediaPlayer2/TrackList/NoTrack"))}},
            ""},
        {"empty metadata", {}, ""},
        {"track id of a wrong type", {{"mpris:trackid", 42}}, ""},
        {"truncated path", {{"mpris:trackid", "/com/spotify/track/"}}, ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        spotify.setMetadata(c.metadata);
        EXPECT_EQ(value(trackProperty("ID  ")).stringValue(), c.expected);
    }
}

TEST_F(MprisTransport, ToleratesLooselyTypedMetadata)
{
    struct Case {
        const char *name;
        QVariantMap metadata;
        double duration;
        QString artist;
        QString title;
    };
    // Lengths of either signedness are accepted, and -5,000 microseconds gives -5.0 with no
    // clamping. Wrong-typed fields inside the metadata read as 0 or an empty string instead of
    // failing, and a title of 200,000 characters is returned whole.
    const std::vector<Case> cases{
        {"signed length", {{"mpris:length", qlonglong(1'500'000)}, {"xesam:artist", "Solo"}}, 1500.0, "Solo",
            ""},
        {"unsigned length", {{"mpris:length", qulonglong(2'000'000)}}, 2000.0, "", ""},
        {"negative length", {{"mpris:length", qlonglong(-5'000)}}, -5.0, "", ""},
        {"length as text", {{"mpris:length", "long"}, {"xesam:title", 7}}, 0.0, "", ""},
        {"artists of a wrong type", {{"xesam:artist", QVariant::fromValue(QList<int>{1, 2})}}, 0.0, "", ""},
        {"huge title", {{"xesam:title", QString(200'000, QLatin1Char('x'))}}, 0.0, "",
            QString(200'000, QLatin1Char('x'))},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        spotify.setMetadata(c.metadata);
        EXPECT_EQ(value(trackProperty("pDur")).doubleValue(), c.duration);
        EXPECT_EQ(value(trackProperty("pArt")).stringValue(), c.artist);
        EXPECT_EQ(value(trackProperty("pnam")).stringValue(), c.title);
    }
}

TEST_F(MprisTransport, WrongTypesFromThePlayerAreCoercionFailures)
{
    spotify.setProperty("PlaybackStatus", 1);
    spotify.setProperty("Volume", QStringLiteral("loud"));
    spotify.setProperty("Position", QStringLiteral("middle"));
    spotify.setProperty("Shuffle", QStringLiteral("yes"));
    spotify.setProperty("LoopStatus", false);
    spotify.setProperty("Metadata", QStringLiteral("none"));
    // Unlike fields inside the metadata, a top-level property of the wrong type fails as a
    // coercion failure. That includes Metadata itself, which is reached here through the track's
    // ID.
    for (const auto &object : {specifier("pPlS"), specifier("pVol"), specifier("pPos"), specifier("pShu"),
             specifier("pRep"), trackProperty("ID  ")})
        EXPECT_EQ(errn(get(object)), AEStatus::errAECoercionFail);

    // A NaN volume is a double, so it passes through as NaN rather than as an error.
    spotify.setProperty("Volume", std::nan(""));
    EXPECT_TRUE(std::isnan(*value(specifier("pVol")).doubleValue()));
}

TEST_F(MprisTransport, SetsPropertiesAndSendsTheTransportMethods)
{
    spotify.setMetadata(FakeSpotify::track("4uLU6hMCjMI75M1A2tKUQC", "Song", 212'000'000));
    // Clears what the fake recorded, so each later check on calls() sees only what these sends
    // caused.
    spotify.clearCalls();
    EXPECT_FALSE(
        transport.send(event("core", "setd", specifier("pPos"), AEDescriptor::real(200.0)), 2).error);
    EXPECT_FALSE(
        transport.send(event("core", "setd", specifier("pVol"), AEDescriptor::integer(51)), 2).error);
    EXPECT_FALSE(
        transport.send(event("core", "setd", specifier("pShu"), AEDescriptor::boolean(true)), 2).error);
    EXPECT_FALSE(
        transport.send(event("core", "setd", specifier("pRep"), AEDescriptor::boolean(true)), 2).error);
    EXPECT_FALSE(
        transport.send(event("core", "setd", specifier("pRep"), AEDescriptor::boolean(false)), 2).error);
    EXPECT_FALSE(transport.send(event("spfy", "Play"), 2).error);
    // After this clear, the recorded list holds exactly the four commands below, in the order they
    // were sent.
    spotify.clearCalls();
    transport.send(event("spfy", "Paus"), 2);
    transport.send(event("spfy", "Next"), 2);
    transport.send(event("spfy", "Prev"), 2);
    // Gets 6 seconds rather than 2; its text argument becomes an OpenUri call with that URI.
    transport.send(event("spfy", "PCtx", AEDescriptor::text("spotify:playlist:37i9dQZF1DXcBWIGoYBM5M")), 6);
    EXPECT_EQ(spotify.calls(),
        (QStringList{"Pause", "Next", "Previous", "OpenUri spotify:playlist:37i9dQZF1DXcBWIGoYBM5M"}));
    EXPECT_EQ(value(specifier("pPos")).doubleValue(), 0.0); // Next of the fake rewinds

    spotify.clearCalls();
    // Setting 200.0 seconds becomes SetPosition with the current track's object path and
    // 200,000,000 microseconds.
    transport.send(event("core", "setd", specifier("pPos"), AEDescriptor::real(200.0)), 2);
    EXPECT_EQ(value(specifier("pPos")).doubleValue(), 200.0);
    // The volume sent as the integer 51 reads back as 51.0. Repeat reads false because the later
    // of the two sets wins.
    EXPECT_EQ(value(specifier("pVol")).doubleValue(), 51.0);
    EXPECT_EQ(value(specifier("pShu")).booleanValue(), true);
    EXPECT_EQ(value(specifier("pRep")).booleanValue(), false);
    EXPECT_TRUE(spotify.calls().contains("SetPosition /com/spotify/track/4uLU6hMCjMI75M1A2tKUQC 200000000"));
}

TEST_F(MprisTransport, SeeksAStringTrackIdAsItsObjectPath)
{
    spotify.setMetadata({{"mpris:trackid", "spotify:track:4uLU6hMCjMI75M1A2tKUQC"}});
    spotify.clearCalls();
    transport.send(event("core", "setd", specifier("pPos"), AEDescriptor::real(12.5)), 2);
    EXPECT_TRUE(spotify.calls().contains("SetPosition /com/spotify/track/4uLU6hMCjMI75M1A2tKUQC 12500000"));

    // With empty metadata there is no track to seek, so the set fails as no such object.
    spotify.setMetadata({});
    EXPECT_EQ(errn(transport.send(event("core", "setd", specifier("pPos"), AEDescriptor::real(1)), 2)),
        AEStatus::errAENoSuchObject);
}

TEST_F(MprisTransport, MapsBusErrorsToTheNearestErrorNumbers)
{
    // Writing the playback state or a track field is refused as write denied. An unknown event is
    // not handled, and a plain text direct object is not a specifier, so it is no such object.
    EXPECT_EQ(errn(transport.send(event("core", "setd", specifier("pPlS"), AEDescriptor::boolean(true)), 2)),
        AEStatus::errAEWriteDenied);
    EXPECT_EQ(errn(transport.send(event("core", "setd", trackProperty("pnam"), AEDescriptor::text("x")), 2)),
        AEStatus::errAEWriteDenied);
    EXPECT_EQ(errn(transport.send(event("spfy", "Frob"), 2)), AEStatus::errAEEventNotHandled);
    EXPECT_EQ(errn(transport.send(event("core", "getd", AEDescriptor::text("pVol")), 2)),
        AEStatus::errAENoSuchObject);

    struct Case {
        const char *name;
        QString member;
        QString error;
        OSStatus reply;
    };
    // Each case has the fake answer one member with a named D-Bus error. Any error name outside
    // the three standard ones maps to the general error.
    const std::vector<Case> cases{
        {"read-only", "Set Volume", "org.freedesktop.DBus.Error.PropertyReadOnly",
            AEStatus::errAEWriteDenied},
        {"unknown method", "Next", "org.freedesktop.DBus.Error.UnknownMethod",
            AEStatus::errAEEventNotHandled},
        {"unknown property", "Get Volume", "org.freedesktop.DBus.Error.UnknownProperty",
            AEStatus::errAENoSuchObject},
        {"other", "Play", "com.spotify.Error.Busy", AEStatus::errOSAGeneralError},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        spotify.setBehaviour(c.member, "error", 0, c.error);
        // Picks the event that reaches the member under test; anything other than the three named
        // members falls through to setting the volume.
        AppleEvent e = c.member == "Next" ? event("spfy", "Next")
            : c.member == "Play"          ? event("spfy", "Play")
            : c.member == "Get Volume"    ? event("core", "getd", specifier("pVol"))
                                       : event("core", "setd", specifier("pVol"), AEDescriptor::integer(3));
        const AESendResult result = transport.send(e, 2);
        // A bus error comes back as an error number in the reply, while the send itself reports no
        // failure.
        EXPECT_FALSE(result.error);
        EXPECT_EQ(errn(result), c.reply);
        // Restores the member so that the next case starts from a player that answers normally.
        spotify.setBehaviour(c.member, "normal");
    }
}

TEST_F(MprisTransport, ASilentPlayerTimesOutAndAMissingOneIsNotFound)
{
    // Slow, yet well within the whole 2 s: a busy machine does not make it late.
    spotify.setBehaviour("Get Volume", "normal", 200);
    EXPECT_FALSE(get(specifier("pVol")).error);
    spotify.setBehaviour("Get Volume", "normal");

    transport.setTimeoutScale(0.05); // 2 s become 100 ms
    // A silent player never answers, so the timeout is a send-level error rather than an error
    // number in a reply.
    spotify.setBehaviour("Get PlaybackStatus", "silent");
    AESendResult result = get(specifier("pPlS"));
    ASSERT_TRUE(result.error);
    EXPECT_EQ(result.error->code, AEStatus::errAETimeout);
    // Restores the full reply time, so the checks after this do not run on the shortened one.
    transport.setTimeoutScale(1);

    AppleEvent stranger = event("core", "getd", specifier("pVol"));
    // Adding 100000 gives a pid that the test expects no player on the bus to hold.
    stranger.targetProcess = spotify.pid() + 100000;
    result = transport.send(stranger, 2);
    ASSERT_TRUE(result.error);
    EXPECT_EQ(result.error->code, AEStatus::procNotFound);
    EXPECT_EQ(transport.applicationIdentifier(spotify.pid()), "com.spotify.client");
    EXPECT_EQ(transport.applicationIdentifier(stranger.targetProcess), std::nullopt);

    // Once the fake leaves the bus, even its own pid is not found, and its identifier is gone.
    spotify.vanish();
    result = get(specifier("pVol"));
    ASSERT_TRUE(result.error);
    EXPECT_EQ(result.error->code, AEStatus::procNotFound);
    EXPECT_EQ(transport.applicationIdentifier(spotify.pid()), std::nullopt);
}

TEST(MprisCoverAddress, OnlyTheOldCoverHostIsRewritten)
{
    const QString hash = QStringLiteral("ab67616d0000b273e8b066f70c206551210d902b");
    const QString image = "https://i.scdn.co/image/" + hash;
    struct Case {
        QString artUrl;
        QString fetched;
    };
    // Only a lowercase https address on the open.spotify.com host, in any letter case, whose path
    // is /image/ followed by a non-empty hash with no query, becomes the i.scdn.co address. Other
    // schemes, an uppercase scheme, traversal, look-alike hosts and other paths are left as given.
    const std::vector<Case> cases{
        {"https://open.spotify.com/image/" + hash, image},
        {"https://OPEN.Spotify.com/image/" + hash, image},
        {image, image},
        {"http://open.spotify.com/image/" + hash, "http://open.spotify.com/image/" + hash},
        {"HTTPS://open.spotify.com/image/" + hash, "HTTPS://open.spotify.com/image/" + hash},
        {"https://open.spotify.com/image/", "https://open.spotify.com/image/"},
        {"https://open.spotify.com/image/" + hash + "?size=640",
            "https://open.spotify.com/image/" + hash + "?size=640"},
        {"https://open.spotify.com/image/../track/x", "https://open.spotify.com/image/../track/x"},
        {"https://open.spotify.com.example/image/" + hash, "https://open.spotify.com.example/image/" + hash},
        {"https://open.spotify.com/track/" + hash, "https://open.spotify.com/track/" + hash},
        {"", ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.artUrl.toStdString());
        EXPECT_EQ(MprisAppleEventTransport::coverAddress(c.artUrl), c.fetched);
    }
}

TEST(Workspace, SpotifyIsInstalledWithADesktopEntryOrAProgramOnThePath)
{
    QTemporaryDir dir;
    // All three variables are saved here and restored at the end, so only the files this test
    // makes decide the answer.
    const char *names[] = {"XDG_DATA_HOME", "XDG_DATA_DIRS", "PATH"};
    std::optional<QByteArray> saved[3];
    for (int i = 0; i < 3; ++i) {
        if (qEnvironmentVariableIsSet(names[i]))
            saved[i] = qgetenv(names[i]);
    }
    qputenv("XDG_DATA_HOME", dir.filePath("home").toUtf8());
    qputenv("XDG_DATA_DIRS", dir.filePath("system").toUtf8());
    qputenv("PATH", dir.filePath("bin").toUtf8());
    // Creates parent folders as needed. A .desktop file gets an entry whose Exec is /bin/sh; any
    // other file gets a byte of content and, when asked, the user's execute bit.
    auto make = [&](const QString &path, bool executable) {
        QDir().mkpath(QFileInfo(dir.filePath(path)).absolutePath());
        QFile file(dir.filePath(path));
        file.open(QIODevice::WriteOnly);
        // An entry names a program that is there, as the desktop requires.
        file.write(path.endsWith(".desktop")
                ? "[Desktop Entry]\nType=Application\nName=Spotify\nExec=/bin/sh\n"
                : "x");
        file.close();
        if (executable)
            file.setPermissions(file.permissions() | QFileDevice::ExeUser);
    };
    // The connection is named but never opened, so the workspace has no bus to ask.
    DBusWorkspace workspace(QDBusConnection(QStringLiteral("none")));
    EXPECT_FALSE(workspace.isSpotifyInstalled());
    EXPECT_EQ(workspace.spotifyProcessIdentifier(), std::nullopt); // no bus at all
    make("bin/spotify", false);
    EXPECT_FALSE(workspace.isSpotifyInstalled()); // not runnable
    make("bin/spotify", true);
    EXPECT_TRUE(workspace.isSpotifyInstalled());
    QFile::remove(dir.filePath("bin/spotify"));
    // A desktop entry in a system data folder is enough on its own: it needs no execute bit, and
    // there is no program on PATH.
    make("system/applications/spotify.desktop", false);
    EXPECT_TRUE(workspace.isSpotifyInstalled());

    // A variable that was unset before is unset again, rather than left set to an empty value.
    for (int i = 0; i < 3; ++i)
        saved[i] ? qputenv(names[i], *saved[i]) : qunsetenv(names[i]);
}
