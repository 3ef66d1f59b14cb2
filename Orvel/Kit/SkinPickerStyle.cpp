/*
 * Builds the skin picker's data for QML: a localised title and subtitle, and one card per skin.
 * Each card holds the skin's raw value, its localised title and detail, whether it is the current
 * skin, and its accessible name. The static cards(Skin) builds the cards; the QML cards property
 * turns them into maps each time it is read. Setting current parses the stored string and emits
 * changed only when the parsed skin differs.
 */
#include "SkinPickerStyle.h"

#include "ChoiceCardStyle.h"
#include "Localization.h"

#include <QVariantMap>

namespace {
QString titleOf(Skin skin)
{
    // Every skin other than rivista gets the Classico text.
    return skin == Skin::rivista ? QStringLiteral("Rivista") : QStringLiteral("Classico");
}

QString detailOf(Skin skin)
{
    return skin == Skin::rivista ? QStringLiteral("Type over glass tinted by the cover.")
                                 : QStringLiteral("Solid black panels and classic controls.");
}
} // namespace

std::vector<SkinPickerStyle::Card> SkinPickerStyle::cards(Skin current)
{
    std::vector<Card> result;
    // Cards follow the order of allCases, and exactly one card is selected when current is one of
    // those skins.
    for (const Skin skin : allCases<Skin>()) {
        const QString title = localized(titleOf(skin)), detail = localized(detailOf(skin));
        const bool selected = skin == current;
        result.push_back({skin, title, detail, selected, ChoiceCardStyle::accessibleName(title, detail)});
    }
    return result;
}

SkinPickerStyle::SkinPickerStyle(QObject *parent)
    : QObject(parent)
{
}

void SkinPickerStyle::setCurrent(const QString &skin)
{
    // Two strings that parse to the same skin count as no change, so no signal is sent.
    const Skin parsed = skinFromStoredValue(skin);
    if (parsed == m_current)
        return;
    m_current = parsed;
    emit changed();
}

QString SkinPickerStyle::title() const
{
    return localized(QStringLiteral("Skin"));
}

QString SkinPickerStyle::subtitle() const
{
    return localized(QStringLiteral("Choose how Orvel looks."));
}

QVariantList SkinPickerStyle::cards() const
{
    QVariantList list;
    // Rebuilt on every read, so the list always reflects the current skin.
    for (const Card &card : cards(m_current)) {
        list << QVariantMap{{QStringLiteral("skin"), toRawValue(card.skin)},
            {QStringLiteral("title"), card.title}, {QStringLiteral("detail"), card.detail},
            {QStringLiteral("selected"), card.selected},
            {QStringLiteral("accessibleName"), card.accessibleName}};
    }
    return list;
}
