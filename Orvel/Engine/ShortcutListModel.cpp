/*
 * Keeps a Qt list model of music shortcuts in step with each new list, emitting the finest change
 * signals it can find rather than a reset. setShortcuts matches rows by id and works in four
 * passes in a fixed order (removals, moves, insertions, then field edits), each relying on the
 * state the one before leaves. A list that repeats an id, before or after, falls back to a full
 * reset. The slot shown for each row comes from a SkillBar read lazily through the supplied
 * function and cached; refreshSlots rereads it and signals only the rows whose slot changed.
 */
#include "ShortcutListModel.h"

#include "ShownText.h"
#include "Uuid.h"

#include <QSet>

namespace {
// Stops at the first id seen a second time; an empty list gives false.
bool repeatsAnId(const QList<MusicShortcut> &shortcuts)
{
    QSet<QUuid> seen;
    for (const MusicShortcut &shortcut : shortcuts) {
        if (seen.contains(shortcut.id))
            return true;
        seen.insert(shortcut.id);
    }
    return false;
}

// Linear search by id, -1 when absent; the move pass uses it to find a row that sits further down
// than wanted.
qsizetype indexOf(const QList<MusicShortcut> &rows, const QUuid &id)
{
    for (qsizetype i = 0; i < rows.size(); ++i) {
        if (rows.at(i).id == id)
            return i;
    }
    return -1;
}
} // namespace

// The reader is only stored here; it is first called when skills() is asked for a slot.
ShortcutListModel::ShortcutListModel(std::function<SkillBar()> readSkills, QObject *parent)
    : QAbstractListModel(parent)
    , m_readSkills(std::move(readSkills))
{
}

void ShortcutListModel::setShortcuts(const QList<MusicShortcut> &next)
{
    // Rows are followed by id; a list that repeats one (only a hand-edited file
    // can) is taken whole.
    if (repeatsAnId(m_rows) || repeatsAnId(next)) {
        beginResetModel();
        m_rows = next;
        endResetModel();
        return;
    }
    // The ids of the new list: any current row whose id is not here is removed.
    QSet<QUuid> wanted;
    for (const MusicShortcut &shortcut : next)
        wanted.insert(shortcut.id);

    // Removals, from the end so the rows before keep their indexes.
    for (qsizetype last = m_rows.size() - 1; last >= 0; --last) {
        if (wanted.contains(m_rows.at(last).id))
            continue;
        // Grows the run of unwanted rows upward so it goes in one removal. Example: rows A B C D
        // with only A wanted: at last=3 the run reaches first=1, rows 1..3 are removed together,
        // and the loop then continues at 0.
        qsizetype first = last;
        while (first > 0 && !wanted.contains(m_rows.at(first - 1).id))
            --first;
        beginRemoveRows({}, int(first), int(last));
        m_rows.remove(first, last - first + 1);
        endRemoveRows();
        // With last set to first, the loop's decrement resumes just above the removed run.
        last = first;
    }

    // Moves: the rows that stay take the new list's order. A row that went down
    // is carried to its place, so a single move is one step either way.
    QSet<QUuid> kept;
    QList<QUuid> order;
    for (const MusicShortcut &shortcut : std::as_const(m_rows))
        kept.insert(shortcut.id);
    for (const MusicShortcut &shortcut : next) {
        if (kept.contains(shortcut.id))
            order.append(shortcut.id);
    }
    // After the removals m_rows holds exactly the kept ids, so it and order have the same length;
    // i advances only once position i holds the id order wants.
    for (qsizetype i = 0; i < order.size();) {
        if (m_rows.at(i).id == order.at(i)) {
            ++i;
            continue;
        }
        // Example: rows A B C and order B C A: at i=0 the next row is the wanted B, so A is
        // carried down to index 2 in one move, giving B C A.
        if (m_rows.at(i + 1).id == order.at(i)) {
            const qsizetype to = order.indexOf(m_rows.at(i).id);
            // Qt takes the destination as the index the row lands before in the old numbering, so
            // a downward move to index to is given as to + 1.
            beginMoveRows({}, int(i), int(i), {}, int(to + 1));
            m_rows.move(i, to);
        } else {
            // Otherwise the wanted row is below and is pulled up to i.
            const qsizetype from = indexOf(m_rows, order.at(i));
            beginMoveRows({}, int(from), int(from), {}, int(i));
            m_rows.move(from, i);
        }
        endMoveRows();
    }

    // Insertions, each run of new rows at once.
    for (qsizetype first = 0; first < next.size(); ++first) {
        if (kept.contains(next.at(first).id))
            continue;
        qsizetype last = first;
        while (last + 1 < next.size() && !kept.contains(next.at(last + 1).id))
            ++last;
        beginInsertRows({}, int(first), int(last));
        for (qsizetype i = first; i <= last; ++i)
            m_rows.insert(i, next.at(i));
        endInsertRows();
        // Continues just past the inserted run.
        first = last;
    }

    // Edits of rows that stayed.
    for (qsizetype i = 0; i < next.size(); ++i) {
        const MusicShortcut &old = m_rows.at(i);
        const MusicShortcut &now = next.at(i);
        if (old == now)
            continue;
        // Only the roles that really changed are signalled; a change in any other field still
        // replaces the row but emits nothing.
        QList<int> roles;
        if (old.title != now.title)
            roles << TitleRole;
        if (old.link != now.link)
            roles << LinkRole << KindRole;
        // A new link changes the glyph of a shortcut that has none of its own.
        if (old.resolvedGlyph() != now.resolvedGlyph())
            roles << GlyphRole;
        m_rows[i] = now;
        if (!roles.isEmpty())
            emit dataChanged(index(int(i)), index(int(i)), roles);
    }
}

void ShortcutListModel::refreshSlots()
{
    if (!m_skills)
        return; // no slot was shown yet: the next read takes the new bar
    // A copy, so each row's old and new slot can be compared after the reread.
    const SkillBar before = *m_skills;
    m_skills = m_readSkills();
    for (qsizetype i = 0; i < m_rows.size(); ++i) {
        const QUuid &id = m_rows.at(i).id;
        if (before.slot(id) != m_skills->slot(id))
            emit dataChanged(index(int(i)), index(int(i)), {SlotRole});
    }
}

const SkillBar &ShortcutListModel::skills() const
{
    // Filled on first use even though the method is const; with no reader set, a default SkillBar
    // is used.
    if (!m_skills)
        m_skills = m_readSkills ? m_readSkills() : SkillBar();
    return *m_skills;
}

int ShortcutListModel::slotOf(const MusicShortcut &shortcut) const
{
    // -1 stands for a shortcut that has no slot.
    return skills().slot(shortcut.id).value_or(-1);
}

int ShortcutListModel::rowCount(const QModelIndex &parent) const
{
    // A flat list: only the invisible root has rows.
    return parent.isValid() ? 0 : int(m_rows.size());
}

QVariant ShortcutListModel::data(const QModelIndex &index, int role) const
{
    // Out-of-range rows and indexes with a parent get an empty QVariant.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const MusicShortcut &shortcut = m_rows.at(index.row());
    switch (role) {
    case ShortcutIDRole:
        return uuidString(shortcut.id);
    case Qt::DisplayRole:
    case TitleRole:
        // The display text and the title role give the same text.
        return ShownText::line(shortcut.title);
    case LinkRole:
        return shortcut.link.uriString();
    case KindRole:
        return toRawValue(shortcut.link.kind());
    case GlyphRole:
        return toRawValue(shortcut.resolvedGlyph());
    case SlotRole:
        return slotOf(shortcut);
    default:
        return {};
    }
}

QHash<int, QByteArray> ShortcutListModel::roleNames() const
{
    // The names these roles are known by outside C++, such as in QML delegates.
    return {
        {ShortcutIDRole, "shortcutID"},
        {TitleRole, "title"},
        {LinkRole, "link"},
        {KindRole, "kind"},
        {GlyphRole, "glyph"},
        {SlotRole, "slot"},
    };
}
