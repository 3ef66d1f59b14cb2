/*
 * Presents the coordinator's shortcuts to the dashboard's shortcuts page as a list model, with
 * roles for display, the skill-bar star and reordering. The rows are a copy of the coordinator's
 * list and are resynced on shortcutsChanged. The star roles are recomputed from the preferences'
 * SkillBar on every data call, and all rows are refreshed on skillsChanged. Row actions from QML
 * look the shortcut up by position and hand its id or value to the coordinator or preferences.
 * They do nothing for an out-of-range row or a missing owner.
 */
#include "ShortcutsPageModel.h"

#include "Localization.h"
#include "ShortcutEditorModel.h"
#include "ShownText.h"
#include "Uuid.h"

ShortcutsPageModel::ShortcutsPageModel(QObject *parent)
    : QAbstractListModel(parent)
{
}

void ShortcutsPageModel::setCoordinator(PlaybackCoordinator *coordinator)
{
    if (coordinator == m_coordinator)
        return;
    // Only this model's own connection is dropped. sync runs before coordinatorChanged, so
    // listeners of that signal already see the new rows.
    QObject::disconnect(m_shortcutsWatch);
    m_coordinator = coordinator;
    if (coordinator)
        m_shortcutsWatch
            = connect(coordinator, &PlaybackCoordinator::shortcutsChanged, this, [this] { sync(); });
    sync();
    emit coordinatorChanged();
}

void ShortcutsPageModel::setPreferences(Preferences *preferences)
{
    if (preferences == m_preferences)
        return;
    // The same pattern as the coordinator: drop only the stored watch, then refresh the stars for
    // the new preferences or for none.
    QObject::disconnect(m_skillsWatch);
    m_preferences = preferences;
    if (preferences)
        m_skillsWatch = connect(preferences, &Preferences::skillsChanged, this, [this] { refreshStars(); });
    refreshStars();
    emit preferencesChanged();
}

QString ShortcutsPageModel::starLabel(bool holdsSlot)
{
    return holdsSlot ? localized(QStringLiteral("Remove from skill bar"))
                     : localized(QStringLiteral("Add to skill bar"));
}

// Rows follow positions: the rows both lists have are refreshed in place,
// the rest added or dropped at the end.
void ShortcutsPageModel::sync()
{
    const QList<MusicShortcut> next = m_coordinator ? m_coordinator->shortcuts() : QList<MusicShortcut>();
    // Example: 5 rows becoming 3 removes rows 3–4, then signals dataChanged for rows 0–2, even if
    // different shortcuts now sit at those positions.
    const int before = count();
    const int after = int(next.size());
    if (after < before) {
        beginRemoveRows({}, after, before - 1);
        m_rows = next;
        endRemoveRows();
    } else if (after > before) {
        beginInsertRows({}, before, after - 1);
        m_rows = next;
        endInsertRows();
    } else {
        m_rows = next;
    }
    // Rows present both before and after are all reported as changed, since the model does not
    // match rows by id.
    if (const int kept = std::min(before, after); kept > 0)
        emit dataChanged(index(0), index(kept - 1));
    // countChanged fires only when the size moved; a same-size refresh raises only dataChanged.
    if (after != before)
        emit countChanged();
}

void ShortcutsPageModel::refreshStars()
{
    if (m_rows.isEmpty())
        return;
    // A skill-bar change touches only the three star roles; titles, kinds and move flags are left
    // alone.
    emit dataChanged(index(0), index(count() - 1), {HoldsSlotRole, StarLabelRole, StarEnabledRole});
}

SkillBar ShortcutsPageModel::skills() const
{
    return m_preferences ? m_preferences->skills() : SkillBar();
}

const MusicShortcut *ShortcutsPageModel::at(int row) const
{
    return row >= 0 && row < count() ? &m_rows.at(row) : nullptr;
}

int ShortcutsPageModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : count();
}

QVariant ShortcutsPageModel::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const int row = index.row();
    const MusicShortcut &shortcut = m_rows.at(row);
    const SkillBar bar = skills();
    // Looked up in the current preferences on every call, so star roles follow the bar without
    // resyncing rows.
    const bool holdsSlot = bar.slot(shortcut.id).has_value();
    switch (role) {
    case ShortcutIDRole:
        return uuidString(shortcut.id);
    // DisplayRole and TitleRole share the same one-line title.
    case Qt::DisplayRole:
    case TitleRole:
        return ShownText::line(shortcut.title);
    case KindRole:
        return toRawValue(shortcut.link.kind());
    case GlyphRole:
        return toRawValue(shortcut.resolvedGlyph());
    case HoldsSlotRole:
        return holdsSlot;
    case StarLabelRole:
        return starLabel(holdsSlot);
    case StarEnabledRole:
        // A held star can always be removed. Adding one needs a free slot, so on a full bar only
        // the stars already held stay enabled.
        return holdsSlot || bar.firstEmptySlot().has_value();
    case CanMoveUpRole:
        return row > 0;
    case CanMoveDownRole:
    case IsLastRole:
        // One expression serves two roles. With 3 rows, row 2 gives canMoveDown false and isLast
        // true, while row 0 gives canMoveDown true and isLast false.
        return (row < count() - 1) == (role == CanMoveDownRole);
    default:
        return {};
    }
}

QHash<int, QByteArray> ShortcutsPageModel::roleNames() const
{
    return {
        {ShortcutIDRole, "shortcutID"},
        {TitleRole, "title"},
        {KindRole, "kind"},
        {GlyphRole, "glyph"},
        {HoldsSlotRole, "holdsSlot"},
        {StarLabelRole, "starLabel"},
        {StarEnabledRole, "starEnabled"},
        {CanMoveUpRole, "canMoveUp"},
        {CanMoveDownRole, "canMoveDown"},
        {IsLastRole, "isLast"},
    };
}

void ShortcutsPageModel::open(int row)
{
    if (const MusicShortcut *shortcut = at(row); shortcut && m_coordinator)
        m_coordinator->openInSpotify(*shortcut);
}

void ShortcutsPageModel::toggleSkill(int row)
{
    const MusicShortcut *shortcut = at(row);
    if (!shortcut || !m_preferences)
        return;
    SkillBar bar = m_preferences->skills();
    // A held shortcut frees its slot, and an unheld one takes the first empty slot. On a full bar
    // nothing is written back.
    if (const std::optional<int> held = bar.slot(shortcut->id)) {
        bar.assign(std::nullopt, *held);
    } else if (const std::optional<int> empty = bar.firstEmptySlot()) {
        bar.assign(shortcut->id, *empty);
    } else {
        return;
    }
    m_preferences->setSkills(bar);
}

void ShortcutsPageModel::move(int row, int offset)
{
    if (const MusicShortcut *shortcut = at(row); shortcut && m_coordinator)
        m_coordinator->moveShortcut(shortcut->id, qsizetype(offset));
}

void ShortcutsPageModel::remove(int row)
{
    if (const MusicShortcut *shortcut = at(row); shortcut && m_coordinator)
        m_coordinator->removeShortcut(shortcut->id);
}

QVariant ShortcutsPageModel::shortcut(int row) const
{
    const MusicShortcut *shortcut = at(row);
    // A missing row gives a QML null rather than an undefined value.
    return shortcut ? QVariant(ShortcutEditorModel::describe(*shortcut)) : QVariant::fromValue(nullptr);
}
