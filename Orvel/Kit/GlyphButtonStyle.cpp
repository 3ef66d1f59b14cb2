/*
 * Computes the icon button's derived look from palette, selection, size and symbol; each setter
 * emits changed only on a real change.
 */
#include "GlyphButtonStyle.h"

// At the default size 30 a glyph is 18 (0.6) and a system symbol 13.2 (0.44).
double GlyphButtonStyle::iconSize(double size, bool symbol)
{
    return size * (symbol ? symbolScale : glyphScale);
}

FontWeight GlyphButtonStyle::symbolWeight(Skin skin)
{
    return skin == Skin::classico ? FontWeight::medium : FontWeight::semibold;
}

// Unselected, the text colour scales its own opacity: 1.0 becomes 0.72, 0.5 becomes 0.36.
SRGBColor GlyphButtonStyle::foreground(const SkinPalette &palette, bool selected)
{
    return selected ? palette.accent : palette.text.withOpacity(palette.text.opacity * restingOpacity);
}

// Any other skin gets fully transparent white; classico uses its fill, or the accent at a tenth of
// its opacity when selected.
SRGBColor GlyphButtonStyle::background(const SkinPalette &palette, bool selected)
{
    if (palette.skin != Skin::classico)
        return SRGBColor::white(0);
    return selected ? palette.accent.withOpacity(palette.accent.opacity * selectedTint) : palette.fill;
}

GlyphButtonStyle::GlyphButtonStyle(QObject *parent)
    : QObject(parent)
{
}

void GlyphButtonStyle::setPalette(const SkinPalette &palette)
{
    if (palette == m_palette)
        return;
    m_palette = palette;
    emit changed();
}

void GlyphButtonStyle::setSelected(bool selected)
{
    if (selected == m_selected)
        return;
    m_selected = selected;
    emit changed();
}

// Exact comparison of reals: any different size, however close, emits changed.
void GlyphButtonStyle::setSize(qreal size)
{
    if (size == m_size)
        return;
    m_size = size;
    emit changed();
}

void GlyphButtonStyle::setSymbol(bool symbol)
{
    if (symbol == m_symbol)
        return;
    m_symbol = symbol;
    emit changed();
}
