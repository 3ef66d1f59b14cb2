/*
 * Turns a music entry's shortcuts into the tile data, title font, palette, glyph color and row
 * spacing a shortcuts widget shows, sized by the widget family and rendering mode. The entry,
 * family and mode are set from variant and string values. Each accepted change emits changed(),
 * after which tiles() and glyphColor() read the new state.
 */
#include "ShortcutsWidgetModel.h"

#include "OrvelURL.h"
#include "ShownText.h"

ShortcutsWidgetModel::ShortcutsWidgetModel(QObject *parent)
    : QObject(parent)
{
}

int ShortcutsWidgetModel::limit(WidgetFamily family)
{
    // Large widgets show up to 8 tiles; every other family, including an unknown one, shows up to
    // 4.
    return family == WidgetFamily::systemLarge ? 8 : 4;
}

double ShortcutsWidgetModel::rowSpacing(WidgetFamily family)
{
    return family == WidgetFamily::systemLarge ? 20 : 10;
}

QList<MusicShortcut> ShortcutsWidgetModel::shown(const QList<MusicShortcut> &shortcuts, WidgetFamily family)
{
    // Only truncates and never pads: with 4 allowed, a 2-item list gives 2 tiles and a 6-item list
    // gives its first 4.
    return shortcuts.mid(0, limit(family));
}

SkillGlyph ShortcutsWidgetModel::tileGlyph(const MusicShortcut &shortcut)
{
    return shortcut.resolvedGlyph();
}

FontDescription ShortcutsWidgetModel::titleFont(Skin skin)
{
    return skin == Skin::rivista ? Font::display(14) : FontDescription{13, FontWeight::semibold};
}

SkinPalette ShortcutsWidgetModel::tilePalette(Skin skin)
{
    return SkinPalette(skin, Aura::brand());
}

void ShortcutsWidgetModel::setEntryValue(const QVariant &value)
{
    // A value that cannot convert to MusicEntry sets an empty entry, which clears the tiles rather
    // than keeping the old ones.
    setEntry(value.canConvert<MusicEntry>() ? value.value<MusicEntry>() : MusicEntry());
}

void ShortcutsWidgetModel::setEntry(const MusicEntry &entry)
{
    // Emits even when the entry is unchanged, unlike the family and mode setters.
    m_entry = entry;
    emit changed();
}

void ShortcutsWidgetModel::setFamilyName(const QString &name)
{
    const auto family = fromRawValue<WidgetFamily>(name);
    // An unknown name or the current family is ignored without emitting changed().
    if (!family || *family == m_family)
        return;
    m_family = *family;
    emit changed();
}

void ShortcutsWidgetModel::setRenderingModeName(const QString &name)
{
    const auto mode = fromRawValue<WidgetRenderingMode>(name);
    if (!mode || *mode == m_mode)
        return;
    m_mode = *mode;
    emit changed();
}

QVariantList ShortcutsWidgetModel::tiles() const
{
    QVariantList result;
    for (const MusicShortcut &shortcut : shown(m_entry.shortcuts, m_family)) {
        // Each tile is a map with id (a UUID without braces), title, glyph and link, in the order
        // of the entry's shortcuts.
        result.append(QVariantMap{{QStringLiteral("id"), shortcut.id.toString(QUuid::WithoutBraces)},
            {QStringLiteral("title"), ShownText::line(shortcut.title)},
            {QStringLiteral("glyph"), toRawValue(tileGlyph(shortcut))},
            {QStringLiteral("link"), shortcut.link.uri()}});
    }
    return result;
}

QColor ShortcutsWidgetModel::glyphColor() const
{
    // Only full-color rendering uses the accent; every other mode falls back to the secondary
    // widget color.
    return m_mode == WidgetRenderingMode::fullColor ? accent() : WidgetMetrics::secondary();
}

QUrl ShortcutsWidgetModel::shortcutsURL() const
{
    return OrvelURL::shortcuts();
}
