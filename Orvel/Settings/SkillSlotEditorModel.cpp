/*
 * Answers the slot editor's questions by reading a PlaybackCoordinator and a Preferences on every
 * call, and passes its actions on to them. Both are optional and watched. Their change signals and
 * a new index all come out as the one changed signal, so every QML property reads again. Nothing
 * is cached: current() resolves the skill bar against the player's shortcuts each time, and the
 * label, filled state and glyph list all go through it.
 */
#include "SkillSlotEditorModel.h"

#include "Localization.h"
#include "PlaybackCoordinator.h"
#include "Preferences.h"
#include "ShownText.h"
#include "SkillGlyphImage.h"
#include "Uuid.h"

SkillSlotEditorModel::SkillSlotEditorModel(QObject *parent)
    : QObject(parent)
{
}

// It drops every connection from the old player before it connects the new one, so a replaced
// player can no longer fire changed. Setting the same pointer returns early and emits nothing.
void SkillSlotEditorModel::setPlayer(PlaybackCoordinator *player)
{
    if (player == m_player)
        return;
    if (m_player)
        disconnect(m_player, nullptr, this, nullptr);
    m_player = player;
    if (m_player)
        connect(m_player, &PlaybackCoordinator::shortcutsChanged, this, &SkillSlotEditorModel::changed);
    emit changed();
}

void SkillSlotEditorModel::setPreferences(Preferences *preferences)
{
    if (preferences == m_preferences)
        return;
    if (m_preferences)
        disconnect(m_preferences, nullptr, this, nullptr);
    m_preferences = preferences;
    if (m_preferences)
        connect(m_preferences, &Preferences::skillsChanged, this, &SkillSlotEditorModel::changed);
    emit changed();
}

void SkillSlotEditorModel::setIndex(int index)
{
    if (index == m_index)
        return;
    m_index = index;
    emit changed();
}

// This is empty unless both sources are set and the index lies in 0..capacity-1, which keeps the
// subscript below in range.
std::optional<MusicShortcut> SkillSlotEditorModel::current() const
{
    if (!m_player || !m_preferences || m_index < 0 || m_index >= SkillBar::capacity)
        return std::nullopt;
    return m_preferences->skills().resolve(m_player->shortcuts())[std::size_t(m_index)];
}

QString SkillSlotEditorModel::title() const
{
    // The title counts from one: index 0 reads as "Skill slot 1".
    return localized(QStringLiteral("Skill slot %d"), {m_index + 1});
}

QString SkillSlotEditorModel::menuLabel() const
{
    const auto shortcut = current();
    return shortcut ? ShownText::line(shortcut->title) : localized(QStringLiteral("Choose a favorite"));
}

QVariantList SkillSlotEditorModel::menuItems() const
{
    QVariantList items;
    const QList<MusicShortcut> shortcuts = m_player ? m_player->shortcuts() : QList<MusicShortcut>{};
    for (const MusicShortcut &shortcut : shortcuts)
        items << QVariantMap{
            {"id", uuidString(shortcut.id)}, {"title", ShownText::line(shortcut.title)}, {"enabled", true}};
    // The empty id and enabled false give the menu a row that cannot be assigned.
    if (items.isEmpty())
        items << QVariantMap{
            {"id", QString()}, {"title", localized(QStringLiteral("No shortcuts yet"))}, {"enabled", false}};
    return items;
}

QVariantList SkillSlotEditorModel::glyphs() const
{
    const auto shortcut = current();
    QVariantList glyphs;
    if (!shortcut)
        return glyphs;
    // There is one entry per glyph case, and only the one equal to the shortcut's resolved glyph
    // is marked selected.
    for (const SkillGlyph glyph : allCases<SkillGlyph>()) {
        const bool selected = glyph == shortcut->resolvedGlyph();
        glyphs << QVariantMap{
            {"glyph", toRawValue(glyph)}, {"name", accessibilityName(glyph)}, {"selected", selected}};
    }
    return glyphs;
}

void SkillSlotEditorModel::assign(const QString &id)
{
    if (m_preferences)
        m_preferences->assignSkill(m_index, id);
}

void SkillSlotEditorModel::swapWith(int neighbour)
{
    // The buttons at the ends are disabled; swapping past them does nothing.
    if (!m_preferences || neighbour < 0 || neighbour >= SkillBar::capacity)
        return;
    m_preferences->swapSkills(m_index, neighbour);
}

// At index 0 the neighbour is -1, which swapWith rejects.
void SkillSlotEditorModel::moveLeft()
{
    swapWith(m_index - 1);
}

// At the last slot the neighbour equals capacity, which swapWith rejects the same way.
void SkillSlotEditorModel::moveRight()
{
    swapWith(m_index + 1);
}

void SkillSlotEditorModel::clear()
{
    if (m_preferences)
        m_preferences->clearSkill(m_index);
}

void SkillSlotEditorModel::setIcon(const QString &glyph)
{
    // Nothing happens for a raw value that does not parse, an empty slot or a missing player. The
    // glyph goes to the shortcut by its id, not to the slot.
    const auto parsed = fromRawValue<SkillGlyph>(glyph);
    const auto shortcut = current();
    if (parsed && shortcut && m_player)
        m_player->setGlyph(*parsed, shortcut->id);
}
