#include "DashboardFixture.h"

#include <QPainter>

using namespace DashboardFixture;

TEST_F(Dashboard, SidebarMarksTheSelectedRowAndAClickSelectsAnother)
{
    show();
    QList<QQuickItem *> sidebar = rows();
    ASSERT_EQ(sidebar.size(), 5);
    QStringList titles;
    for (QQuickItem *row : sidebar)
        titles << row->property("title").toString();
    EXPECT_EQ(titles, QStringList({"Overview", "Shortcuts", "Preferences", "Appearance", "About"}));

    for (int i = 0; i < sidebar.size(); ++i) {
        EXPECT_DOUBLE_EQ(named(sidebar[i], "sectionTitle")->opacity(), i == 0 ? 1.0 : 0.35);
        EXPECT_EQ(sidebar[i]->property("accessibleValue").toString(), i == 0 ? "Selected" : "");
    }
    QMetaObject::invokeMethod(sidebar[4], "clicked");
    EXPECT_EQ(root.dashboardState().section(), DashboardSection::about);
    EXPECT_DOUBLE_EQ(named(sidebar[4], "sectionTitle")->opacity(), 1.0);
    EXPECT_DOUBLE_EQ(named(sidebar[0], "sectionTitle")->opacity(), 0.35);
}

TEST_F(Dashboard, OnlyReadyReadsConnected)
{
    show();
    publish(PlayerAvailability::noTrack);
    EXPECT_EQ(item("connection")->property("text").toString(), "Spotify not connected");
    publish(PlayerAvailability::ready);
    EXPECT_EQ(item("connection")->property("text").toString(), "Spotify connected");
    EXPECT_TRUE(item("version")->property("text").toString().startsWith("Orvel "));
}

TEST_F(Dashboard, ASkinSwitchMovesTheColumnAtOnceAndItStopsAt880)
{
    root.preferences().setSkin(Skin::classico);
    show(860, 650);
    // 860 less the sidebar is 560 with the padding.
    EXPECT_EQ(page()->x(), 24);
    EXPECT_EQ(page()->y(), 26);
    EXPECT_EQ(page()->width(), 560 - 24 - 40);

    root.preferences().setSkin(Skin::rivista);
    EXPECT_EQ(page()->x(), 24);
    EXPECT_EQ(page()->y(), 34);
    EXPECT_EQ(page()->width(), 560 - 24 - 56);
    EXPECT_EQ(named(page(), "pageTitle")->property("size").toInt(), 44);

    view->item()->setWidth(1600);
    EXPECT_EQ(page()->width(), 880 - 24 - 56);
}

TEST_F(Dashboard, AnotherSectionOpensAtItsTopAndSoDoesTheWayBack)
{
    root.preferences().setSkin(Skin::rivista);
    show(860, 300);
    QQuickItem *scroll = item("detailScroll");
    ASSERT_GT(scroll->property("contentHeight").toDouble(), scroll->height());
    scroll->setProperty("contentY", 120);
    root.dashboardState().setSection(DashboardSection::about);
    EXPECT_EQ(scroll->property("contentY").toDouble(), 0);
    scroll->setProperty("contentY", 80);
    root.dashboardState().setSection(DashboardSection::overview);
    EXPECT_EQ(scroll->property("contentY").toDouble(), 0);
}

TEST_F(Dashboard, RestartingSetupShowsTheSetupSlotAtOnceAndCompletingItTheWorkspace)
{
    show();
    EXPECT_TRUE(item("workspace")->isVisible());
    root.preferences().restartSetup();
    EXPECT_TRUE(item("OnboardingView")->isVisible());
    EXPECT_FALSE(item("workspace")->isVisible());
    root.preferences().completeSetup();
    EXPECT_TRUE(item("workspace")->isVisible());
    EXPECT_FALSE(item("OnboardingView")->isVisible());
}

TEST_F(Dashboard, RivistaOverviewIsRuledRowsAndClassicoHasNone)
{
    root.preferences().setSkin(Skin::rivista);
    publish(PlayerAvailability::ready);
    show();
    EXPECT_EQ(visibleRules(page()), 5);
    EXPECT_TRUE(visibleTexts(page()).contains("Off") || visibleTexts(page()).contains("On"));
    EXPECT_FALSE(shown(item("floatingPanelsHeading")));
    EXPECT_FALSE(shown(item("widgetsButton")));

    publish(PlayerAvailability::noTrack);
    // The notice card's own top rule.
    EXPECT_EQ(visibleRules(page()), 6);

    root.preferences().setSkin(Skin::classico);
    EXPECT_EQ(visibleRules(page()), 0);
    // The switches' captions go; the surface cards say their own state.
    for (QQuickItem *caption : allNamed(page(), "switchCaption"))
        EXPECT_FALSE(shown(caption));
    EXPECT_TRUE(shown(item("notchCard")));
    EXPECT_TRUE(shown(item("manageDisplaysButton")));
}

TEST_F(Dashboard, EachScopeHasItsCaptionInBothSkinsAndManageDisplaysOpensPreferences)
{
    root.preferences().setSkin(Skin::rivista);
    show();
    root.preferences().setProperty("displayScope", "primary");
    EXPECT_TRUE(visibleTexts(page()).contains("On the primary display"));
    root.preferences().setSkin(Skin::classico);
    root.preferences().setProperty("displayScope", "selected");
    EXPECT_TRUE(visibleTexts(item("manageDisplaysButton")).contains("On your chosen display"));

    QMetaObject::invokeMethod(item("manageDisplaysButton"), "clicked");
    EXPECT_EQ(root.dashboardState().section(), DashboardSection::appearance);
    EXPECT_DOUBLE_EQ(named(rows()[2], "sectionTitle")->opacity(), 1.0);
}

TEST_F(Dashboard, TheStorageWarningIsTheLastBlockInBothSkins)
{
    // A file where the group's folder should be: the snapshot cannot be shared.
    QDir(home.path("group")).removeRecursively();
    QFile blocker(home.path("group"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    publish(PlayerAvailability::ready);
    ASSERT_TRUE(root.coordinator().storageError());
    for (const Skin skin : {Skin::rivista, Skin::classico}) {
        root.preferences().setSkin(skin);
        if (!view)
            show();
        QQuickItem *warning = item("storageWarning");
        ASSERT_TRUE(shown(warning));
        EXPECT_EQ(warning->property("text").toString(),
            QString::fromUtf8(
                "Widget sharing is unavailable. Check the app’s signature and App Group configuration."));
        for (QQuickItem *block : page()->childItems().first()->childItems()) {
            if (block != warning && shown(block) && block->height() > 0) {
                EXPECT_LT(block->y(), warning->y()) << block->objectName().toStdString();
            }
        }
    }
}

TEST_F(Dashboard, NotReadyShowsOnlyTheNoticeAndReadyWithoutTrackKeepsTheControls)
{
    root.preferences().setSkin(Skin::rivista);
    publish(PlayerAvailability::noTrack);
    show();
    EXPECT_TRUE(shown(item("availabilityCard")));
    EXPECT_FALSE(shown(item("rivistaTrack")));
    EXPECT_FALSE(shown(item("rivistaControls")));

    root.coordinator().publish(PlaybackCoordinator::placeholder(PlayerAvailability::ready), true);
    EXPECT_FALSE(shown(item("availabilityCard")));
    EXPECT_TRUE(shown(item("rivistaControls")));
    for (QQuickItem *title : allNamed(page(), "trackTitle"))
        EXPECT_EQ(title->property("text").toString(), QString());
}

TEST_F(Dashboard, WithoutWidgetsTheRowSaysSoAndStillOpensTheGuideWhichEscapeCloses)
{
    PlatformFeatures::setCurrent(PlatformFeatures::macOS(13));
    root.preferences().setSkin(Skin::rivista);
    show();
    const QStringList texts = visibleTexts(page());
    // In their Linux words.
    EXPECT_TRUE(texts.contains("Widgets need Orvel Widgets"));
    EXPECT_TRUE(texts.contains("Orvel widgets need the Orvel Widgets program."));
    EXPECT_TRUE(texts.contains("Details"));

    QMetaObject::invokeMethod(item("widgetGuideLink"), "clicked");
    QObject *sheet = view->item()->findChild<QObject *>("sheet");
    ASSERT_TRUE(sheet);
    EXPECT_TRUE(sheet->property("visible").toBool());
    escape();
    EXPECT_FALSE(sheet->property("visible").toBool());
}

TEST_F(Dashboard, ANewShortcutForASlotOpensTheAddSheetAndClosingKeepsTheSlot)
{
    show();
    QQuickItem *screen = nullptr;
    for (QQuickItem *child : descendants(view->item()))
        if (isType(child, "DashboardScreen"))
            screen = child;
    ASSERT_TRUE(screen);
    QMetaObject::invokeMethod(screen, "newShortcut", Q_ARG(QVariant, 3));
    EXPECT_TRUE(screen->property("adding").toBool());
    EXPECT_EQ(screen->property("addingSlot").toInt(), 3);
    QObject *sheet = view->item()->findChild<QObject *>("sheet");
    EXPECT_TRUE(sheet->property("visible").toBool());
    escape();
    EXPECT_FALSE(screen->property("adding").toBool());
    EXPECT_EQ(screen->property("addingSlot").toInt(), 3);
}

TEST_F(Dashboard, DeniedCapabilitiesDisableShuffleAndRepeatButShowTheirState)
{
    root.preferences().setSkin(Skin::rivista);
    publish(PlayerAvailability::ready, true, {true, false, false});
    show();
    EXPECT_FALSE(item("shuffleButton")->isEnabled());
    EXPECT_FALSE(item("repeatButton")->isEnabled());
    EXPECT_TRUE(item("shuffleButton")->property("isOn").toBool());
    EXPECT_FALSE(item("repeatButton")->property("isOn").toBool());
}

TEST_F(Dashboard, ShuffleSendsTheOppositeOfTheFlagAsItIsWhenItsTaskRuns)
{
    root.preferences().setSkin(Skin::rivista);
    publish(PlayerAvailability::ready, false, {true, true, true});
    show();
    clock.runUntilIdle();
    spotify->commands.clear();
    QMetaObject::invokeMethod(item("shuffleButton"), "clicked");
    // Turned on elsewhere before the task runs.
    publish(PlayerAvailability::ready, true, {true, true, true});
    QCoreApplication::processEvents();
    clock.runUntilIdle();
    ASSERT_FALSE(spotify->commands.isEmpty());
    EXPECT_EQ(spotify->commands.first(), PlaybackCommand::shuffle(false));
}

TEST_F(Dashboard, TabReachesTheRowsWithAVisibleMarkAndReturnSelects)
{
    show();
    view->window()->requestActivate();
    ASSERT_TRUE(QTest::qWaitForWindowActive(view->window()));
    QList<QQuickItem *> sidebar = rows();
    sidebar[0]->forceActiveFocus(Qt::TabFocusReason);
    QTest::keyClick(view->window(), Qt::Key_Tab);
    ASSERT_TRUE(sidebar[1]->hasActiveFocus());
    EXPECT_TRUE(named(sidebar[1], "focusMark")->isVisible());
    EXPECT_FALSE(named(sidebar[0], "focusMark")->isVisible());
    QTest::keyClick(view->window(), Qt::Key_Return);
    EXPECT_EQ(root.dashboardState().section(), DashboardSection::shortcuts);
}

TEST_F(Dashboard, AboutSpeaksOfThisSystemAndShowsTheBuiltVersion12BelowItsLine)
{
    root.dashboardState().setSection(DashboardSection::about);
    show();
    QQuickItem *version = item("aboutVersion");
    QQuickItem *introduction = item("introduction");
    ASSERT_TRUE(version && introduction);
    EXPECT_EQ(version->property("text").toString(), QStringLiteral(ORVEL_VERSION));
    EXPECT_TRUE(introduction->property("text").toString().startsWith(
        "An independent companion for Spotify on Linux."));
    QQuickItem *line = nullptr;
    for (QQuickItem *candidate : descendants(view->item()))
        if (candidate->property("text").toString() == "A little room for your music.")
            line = candidate;
    ASSERT_TRUE(line);
    EXPECT_EQ(version->y() + version->property("topPadding").toDouble() - (line->y() + line->height()), 12);
}

// The support mail and the web page open as every link does, through the
// workspace (the desktop's handler as GIO finds it), not Qt's xdg-open.
TEST_F(Dashboard, TheAboutPagesSupportLinksOpenThroughTheWorkspace)
{
    root.dashboardState().setSection(DashboardSection::about);
    show();
    QQuickItem *links = item("supportLinks");
    ASSERT_TRUE(links);
    const QList<QQuickItem *> children = links->childItems();
    ASSERT_EQ(children.size(), 3);
    for (QQuickItem *link : {children[1], children[2]})
        QMetaObject::invokeMethod(link, "clicked");
    ASSERT_EQ(workspace.openedURLs.size(), 2);
    EXPECT_EQ(workspace.openedURLs[0].scheme(), "mailto");
    EXPECT_EQ(workspace.openedURLs[1].scheme(), "https");
}

// Glyphs reaching past the line: Tibetan stacks below it, a pile of marks
// above it. The card's credit lines draw them whole in both skins, also where
// a long line is cut at the column's edge.
TEST_F(Dashboard, StackedGlyphsAreWholeOnTheNowPlayingCard)
{
    const QString credits[] = {QString::fromUtf8("བསྒྲུབས་ ཀྵྨྱྭ"),
        QStringLiteral(
            u"E\u0308\u0308\u0308\u0308\u0308\u0308\u0308\u0308 and A\u0301\u0301\u0301\u0301\u0301\u0301")};
    struct Row {
        Skin skin;
        const char *line;
        bool artist;
    };
    for (const Row row : {Row{Skin::classico, "trackArtist", true}, Row{Skin::rivista, "trackArtist", true},
             Row{Skin::rivista, "trackAlbum", false}}) {
        root.preferences().setSkin(row.skin);
        show();
        for (const QString &credit : credits) {
            SCOPED_TRACE(std::string(row.line) + " " + credit.toStdString());
            const Track track("spotify:track:1", "Holocene", row.artist ? credit : QStringLiteral("Bon Iver"),
                row.artist ? QString() : credit, 337, std::nullopt, std::nullopt);
            root.coordinator().publish(
                PlaybackSnapshot(PlayerAvailability::ready, track, true, 64, 60, true, false,
                    {true, false, false}, Date::now(), std::nullopt, std::nullopt, std::nullopt),
                true);
            QQuickItem *text = nullptr;
            for (QQuickItem *candidate : allNamed(view->item(), QString::fromLatin1(row.line)))
                if (shown(candidate))
                    text = candidate;
            ASSERT_TRUE(text);
            const QImage shot = view->grab();
            // The same layout without the line's ink.
            const QColor colour = text->property("color").value<QColor>();
            text->setProperty("color", QColor(Qt::transparent));
            const QImage blank = view->grab();
            text->setProperty("color", colour);

            // How far the ink reaches above and below the baseline, drawn on its own.
            QImage alone(400, 160, QImage::Format_ARGB32_Premultiplied);
            alone.fill(Qt::transparent);
            QPainter painter(&alone);
            painter.setFont(text->property("font").value<QFont>());
            painter.setPen(Qt::white);
            painter.drawText(QPointF(10, 80), credit);
            painter.end();
            int height = -1, depth = -1;
            for (int y = 0; y < alone.height(); ++y)
                for (int x = 0; x < alone.width(); ++x)
                    if (qAlpha(alone.pixel(x, y))) {
                        height = std::max(height, 80 - y);
                        depth = y - 80;
                    }
            const QRectF box = text->mapRectToScene(QRectF(0, 0, text->width(), text->height()));
            const double baseline = box.top() + text->baselineOffset();

            int highest = shot.height(), lowest = -1;
            // The line's own rows and as many around it: the card's other parts may move.
            for (int y = int(box.top() - box.height()); y < int(box.bottom() + box.height()); ++y)
                for (int x = int(box.left()); x < std::min(int(box.right()) + 1, shot.width()); ++x)
                    if (shot.pixel(x, y) != blank.pixel(x, y)) {
                        highest = std::min(highest, y);
                        lowest = y;
                    }
            EXPECT_LE(highest, int(std::ceil(baseline - height)));
            EXPECT_GE(lowest, int(std::floor(baseline + depth)));
        }
        view.reset();
    }
}
