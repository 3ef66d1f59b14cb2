/*
 * Decides whether the skill bar shows, and supplies its cells and caption to QML.
 * SkillBarView::chrome turns the placement preference, plus whether any skill resolves against the
 * player's shortcuts, into a SkillChrome: either none, or the placement with the peeking flag.
 * SkillBarModel watches a PlaybackCoordinator and Preferences and re-emits changed when their
 * shortcuts, casting or skills move. It recomputes cells and caption on every read rather than
 * caching them. The style string picks which slice of slots is exposed, and enter/leave track the
 * hovered slot, which the caption prefers.
 */
#include "SkillBarView.h"

#include "PlaybackCoordinator.h"
#include "Preferences.h"
#include "ShownText.h"
#include "Uuid.h"

SkillChrome SkillBarView::chrome(
    bool peeking, SkillPlacement placement, const SkillBar &skills, const QList<MusicShortcut> &shortcuts)
{
    // A hidden placement, or a bar with no skill that resolves against the current shortcuts,
    // gives no chrome, and the peeking flag is then dropped.
    if (placement == SkillPlacement::hidden || !skills.hasSkills(shortcuts))
        return SkillChrome::none;
    return SkillChrome{placement, peeking};
}

SkillChrome SkillBarView::chrome(
    bool peeking, const Preferences &preferences, const PlaybackCoordinator &player)
{
    return chrome(peeking, preferences.skillPlacement(), preferences.skills(), player.shortcuts());
}

// Half-open ranges. The two wing styles split the bar at slot 3: wingLeading covers slots 0–2 and
// wingTrailing covers 3–5. Any other style, including an empty one, covers every slot up to
// capacity.
std::pair<int, int> SkillBarModel::range(const QString &style)
{
    if (style == QLatin1String("wingLeading"))
        return {0, 3};
    if (style == QLatin1String("wingTrailing"))
        return {3, 6};
    return {0, SkillBar::capacity};
}

QString SkillBarModel::caption(std::optional<int> hovered,
    const std::array<std::optional<MusicShortcut>, SkillBar::capacity> &resolved,
    const std::optional<QUuid> &casting, const QList<MusicShortcut> &shortcuts)
{
    // The hovered slot wins only when it is in range and resolved to a shortcut. Hovering an empty
    // slot falls through to the shortcut being cast, and a casting id not found in shortcuts gives
    // an empty caption.
    if (hovered && *hovered >= 0 && *hovered < SkillBar::capacity && resolved[*hovered])
        return ShownText::line(resolved[*hovered]->title);
    if (casting) {
        for (const MusicShortcut &shortcut : shortcuts)
            if (shortcut.id == *casting)
                return ShownText::line(shortcut.title);
    }
    return {};
}

SkillBarModel::SkillBarModel(QObject *parent)
    : QObject(parent)
{
}

template<class Owner>
void SkillBarModel::watch(QPointer<Owner> &field, Owner *owner)
{
    // Setting the same owner again neither disconnects nor emits.
    if (field == owner)
        return;
    // Every connection from the old owner to this model is dropped, so a replaced owner stops
    // driving changed. The caller connects the new owner's signals after this returns.
    if (field)
        disconnect(field, nullptr, this, nullptr);
    field = owner;
    emit changed();
}

void SkillBarModel::setPlayer(PlaybackCoordinator *player)
{
    watch(m_player, player);
    if (m_player) {
        connect(m_player, &PlaybackCoordinator::shortcutsChanged, this, &SkillBarModel::changed);
        connect(m_player, &PlaybackCoordinator::castingChanged, this, &SkillBarModel::changed);
    }
}

void SkillBarModel::setPreferences(Preferences *preferences)
{
    watch(m_preferences, preferences);
    if (m_preferences)
        connect(m_preferences, &Preferences::skillsChanged, this, &SkillBarModel::changed);
}

void SkillBarModel::setStyle(const QString &style)
{
    if (style == m_style)
        return;
    m_style = style;
    emit changed();
}

std::array<std::optional<MusicShortcut>, SkillBar::capacity> SkillBarModel::resolved() const
{
    // Without both a player and preferences, every slot reads as empty.
    if (!m_player || !m_preferences)
        return {};
    return m_preferences->skills().resolve(m_player->shortcuts());
}

QVariantList SkillBarModel::cells() const
{
    const auto shortcuts = resolved();
    // Each item keeps its absolute slot index, not its place in the slice, so for wingTrailing the
    // first item has index 3.
    const auto [first, end] = range(m_style);
    QVariantList items;
    for (int i = first; i < end; ++i) {
        // Empty slots still yield an item with empty strings, so the view always gets end − first
        // cells.
        QVariantMap item{{"index", i}, {"shortcutID", QString()}, {"title", QString()}, {"kind", QString()},
            {"glyph", QString()}};
        if (const auto &shortcut = shortcuts[i]) {
            item["shortcutID"] = uuidString(shortcut->id);
            item["title"] = ShownText::line(shortcut->title);
            item["kind"] = toRawValue(shortcut->link.kind());
            item["glyph"] = toRawValue(shortcut->resolvedGlyph());
        }
        items << item;
    }
    return items;
}

QString SkillBarModel::caption() const
{
    // Without a player no casting id or shortcuts are passed, and resolved() is empty too, so the
    // caption is empty.
    return caption(m_hovered, resolved(), m_player ? m_player->casting() : std::nullopt,
        m_player ? m_player->shortcuts() : QList<MusicShortcut>{});
}

void SkillBarModel::enter(int index)
{
    if (m_hovered == index)
        return;
    m_hovered = index;
    emit changed();
}

void SkillBarModel::leave(int index)
{
    // Only the slot still marked as hovered can clear it, so a late leave from the slot just
    // exited does not undo a newer enter on its neighbour.
    if (m_hovered != index)
        return;
    m_hovered.reset();
    emit changed();
}
