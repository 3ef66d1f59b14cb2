/*
 * Holds what QML binds for a function toggle button: each setter stores its value and emits the
 * one changed signal only on a real change, which also refreshes the derived symbol and showsDot.
 */
#include "FunctionButtonStyle.h"

FunctionButtonStyle::FunctionButtonStyle(QObject *parent)
    : QObject(parent)
{
}

QString FunctionButtonStyle::symbol(const QString &glyph)
{
    // Any other glyph, the empty one included, gives an empty symbol.
    if (glyph == QLatin1String("shuffle"))
        return QStringLiteral("shuffle");
    if (glyph == QLatin1String("loop"))
        return QStringLiteral("repeat");
    return {};
}

void FunctionButtonStyle::setPalette(const SkinPalette &palette)
{
    if (palette == m_palette)
        return;
    m_palette = palette;
    emit changed();
}

void FunctionButtonStyle::setGlyph(const QString &glyph)
{
    if (glyph == m_glyph)
        return;
    m_glyph = glyph;
    emit changed();
}

void FunctionButtonStyle::setOn(bool on)
{
    if (on == m_on)
        return;
    m_on = on;
    emit changed();
}
