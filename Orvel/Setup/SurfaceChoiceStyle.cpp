/*
 * Backs the card's QML properties. Each setter stores one input and emits changed only when the
 * value differs. Each getter derives its value from the stored inputs on every read.
 */
#include "SurfaceChoiceStyle.h"

#include "Localization.h"
#include "Typography.h"

// The fields come in declaration order: compact gives illustration 74, spacing 10, padding 12,
// title 13, caption 11 and caption minimum 28.
SurfaceChoiceStyle::Metrics SurfaceChoiceStyle::metrics(bool compact)
{
    if (compact)
        return {74, 10, 12, 13, 11, 28};
    return {132, 14, 14, 15, 12, 32};
}

QString SurfaceChoiceStyle::title(SurfaceKind kind)
{
    // Any kind other than notch gets the sidebar's texts.
    return kind == SurfaceKind::notch ? QStringLiteral("Top player") : QStringLiteral("Right sidebar");
}

QString SurfaceChoiceStyle::caption(SurfaceKind kind)
{
    return kind == SurfaceKind::notch ? QStringLiteral("Hover at the top to unfold your music.")
                                      : QStringLiteral("Artwork, controls and shortcuts on the right.");
}

SurfaceChoiceStyle::SurfaceChoiceStyle(QObject *parent)
    : QObject(parent)
{
}

void SurfaceChoiceStyle::setKindName(const QString &name)
{
    // A name that does not parse falls back to notch, so an unknown name emits nothing while the
    // kind is already notch.
    const SurfaceKind kind = fromRawValue<SurfaceKind>(name).value_or(SurfaceKind::notch);
    if (kind == m_kind)
        return;
    m_kind = kind;
    emit changed();
}

void SurfaceChoiceStyle::setCompact(bool compact)
{
    if (compact == m_compact)
        return;
    m_compact = compact;
    emit changed();
}

void SurfaceChoiceStyle::setOn(bool on)
{
    if (on == m_on)
        return;
    m_on = on;
    emit changed();
}

QFont SurfaceChoiceStyle::titleFont() const
{
    return FontDescription{metrics(m_compact).titleSize, FontWeight::semibold}.toQFont();
}

QFont SurfaceChoiceStyle::captionFont() const
{
    return FontDescription{metrics(m_compact).captionSize, FontWeight::regular}.toQFont();
}

QFont SurfaceChoiceStyle::stateFont() const
{
    // The state font stays at 11 points whatever compact is, which is why its property is
    // CONSTANT.
    return FontDescription{11, FontWeight::medium}.toQFont();
}

QString SurfaceChoiceStyle::title() const
{
    // The static English text is the key handed to localization.
    return localized(title(m_kind));
}

QString SurfaceChoiceStyle::caption() const
{
    return localized(caption(m_kind));
}

QString SurfaceChoiceStyle::stateText() const
{
    return localized(stateText(m_on));
}

QString SurfaceChoiceStyle::accessibleHint() const
{
    return localized(QStringLiteral("Click to enable or disable this panel."));
}
