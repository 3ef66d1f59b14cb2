/*
 * Implements the card style's setters and derived values. Each setter stores through assign, which
 * emits changed only when the value differs, and the fonts are rebuilt from the compact flag on
 * every read.
 */
#include "ChoiceCardStyle.h"

#include "Typography.h"

QString ChoiceCardStyle::accessibleName(const QString &title, const QString &detail)
{
    return title + QStringLiteral(", ") + detail;
}

ChoiceCardStyle::ChoiceCardStyle(QObject *parent)
    : QObject(parent)
{
}

// Comparing first keeps QML bindings from re-evaluating on a write of the same value; since one
// signal serves every property, any real change refreshes all derived ones.
template<class T>
void ChoiceCardStyle::assign(T &field, const T &value)
{
    if (field == value)
        return;
    field = value;
    emit changed();
}

void ChoiceCardStyle::setCompact(bool compact)
{
    assign(m_compact, compact);
}

void ChoiceCardStyle::setSelected(bool selected)
{
    assign(m_selected, selected);
}

void ChoiceCardStyle::setTitle(const QString &title)
{
    assign(m_title, title);
}

void ChoiceCardStyle::setDetail(const QString &detail)
{
    assign(m_detail, detail);
}

QFont ChoiceCardStyle::titleFont() const
{
    return FontDescription{titleSize(m_compact), FontWeight::semibold}.toQFont();
}

// Only the size is set; the other fields keep FontDescription's defaults, unlike the title's
// semibold.
QFont ChoiceCardStyle::detailFont() const
{
    FontDescription description;
    description.size = detailSize(m_compact);
    return description.toQFont();
}
