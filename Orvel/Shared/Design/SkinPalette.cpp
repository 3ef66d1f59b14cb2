/*
 * Builds the app's colours in doubles. Brand serves two named asset colours and the two gradients
 * between them. Aura derives field, deeper field and ink colours from an artwork's primary and
 * secondary swatches through HSV. SkinPalette fills its twelve colours either from fixed classico
 * values or from an Aura. The static colours, gradients and brand aura are each built on first use
 * and then reused.
 */
#include "SkinPalette.h"

#include "Assets.h"

#include <algorithm>
#include <cmath>

using Swatch = ArtworkPalette::Swatch;

SRGBColor SRGBColor::of(const QColor &color)
{
    const QColor rgb = color.toRgb();
    return {rgb.redF(), rgb.greenF(), rgb.blueF(), rgb.alphaF()};
}

QColor SRGBColor::toQColor() const
{
    // NaN becomes 0 and anything outside 0...1 is clamped, so a derived value such as 1.02 still
    // gives a valid QColor.
    const auto unit = [](double v) { return float(std::clamp(std::isnan(v) ? 0.0 : v, 0.0, 1.0)); };
    return QColor::fromRgbF(unit(red), unit(green), unit(blue), unit(opacity));
}

namespace {
// A colour the catalogue lacks draws nothing.
SRGBColor assetColor(const char *name)
{
    const auto color = Assets::color(QString::fromLatin1(name));
    // A missing asset colour becomes fully transparent black.
    return color ? SRGBColor::of(*color) : SRGBColor{0, 0, 0, 0};
}

QLinearGradient brandGradient(QPointF end)
{
    QLinearGradient gradient(QPointF(0, 0), end);
    // In ObjectMode the points are fractions of the filled shape's bounding box, so (0,0) to (1,1)
    // spans any shape from corner to corner.
    gradient.setCoordinateMode(QGradient::ObjectMode);
    gradient.setColorAt(0, Brand::green().toQColor());
    gradient.setColorAt(1, Brand::cyan().toQColor());
    return gradient;
}
} // namespace

const SRGBColor &Brand::green()
{
    static const SRGBColor color = assetColor("OrvelGreen");
    return color;
}

const SRGBColor &Brand::cyan()
{
    static const SRGBColor color = assetColor("OrvelCyan");
    return color;
}

const QLinearGradient &Brand::gradient()
{
    static const QLinearGradient gradient = brandGradient(QPointF(1, 1));
    return gradient;
}

const QLinearGradient &Brand::horizontalGradient()
{
    static const QLinearGradient gradient = brandGradient(QPointF(1, 0));
    return gradient;
}

Aura::Aura()
    : Aura(brand())
{
}

Aura::Aura(const Swatch &p, const Swatch &s, const std::optional<Swatch> &f, const QString &key)
    : primary(SRGBColor::of(p))
    , secondary(SRGBColor::of(s))
    , key(key)
{
    const auto hsv1 = p.hsv();
    const auto hsv2 = s.hsv();
    // Without an explicit field, the field keeps the primary's hue, lifts its saturation by 0.1 up
    // to at most 0.8, and uses value 0.27. A saturation of 0.5 gives 0.6, and 0.75 gives 0.8.
    const Swatch fieldSwatch = f.value_or(Swatch::fromHSV(
        hsv1.hue, std::min(hsv1.saturation + fieldSaturationLift, fieldSaturationCap), fieldValue));
    field = SRGBColor::of(fieldSwatch);
    const auto hsvField = fieldSwatch.hsv();
    // fieldDeep is the field darkened to value 0.17, with the same hue and saturation.
    fieldDeep = SRGBColor::of(Swatch::fromHSV(hsvField.hue, hsvField.saturation, fieldDeepValue));
    // Ink takes the secondary's hue, caps its saturation at 0.45 and lifts it to value 0.94, so it
    // stays light against the field.
    ink = SRGBColor::of(Swatch::fromHSV(hsv2.hue, std::min(hsv2.saturation, inkSaturationCap), inkValue));
}

// Without a key, the key is the primary's components to three decimals, such as
// "0.500-0.250-1.000", so palettes with the same primary share a key.
Aura::Aura(const std::optional<ArtworkPalette> &palette, const std::optional<QString> &key)
    : Aura(palette ? Aura(palette->primary, palette->secondary, std::nullopt,
               key.value_or(QString::asprintf(
                   "%.3f-%.3f-%.3f", palette->primary.red, palette->primary.green, palette->primary.blue)))
                   : brand())
{
}

const Aura &Aura::brand()
{
    // The brand aura gives its field explicitly instead of deriving it, and is tagged with
    // brandKey.
    static const Aura aura(Swatch::fromHSV(136, 0.8, 1.0), Swatch::fromHSV(187, 1.0, 0.96),
        Swatch::fromHSV(165, 0.7, 0.27), brandKey);
    return aura;
}

SkinPalette::SkinPalette()
    : SkinPalette(Skin::classico, Aura::brand())
{
}

SkinPalette::SkinPalette(Skin skin, const Aura &aura)
    : skin(skin)
    , muted(SRGBColor::white(0.62))
    , faint(SRGBColor::white(0.42))
{
    // Classico uses fixed colours and ignores the aura entirely.
    if (skin == Skin::classico) {
        const SRGBColor ink{0.047, 0.058, 0.055, 1};
        text = {0.96, 0.97, 0.93, 1};
        accent = {0.77, 0.94, 0.56, 1};
        onAccent = ground = groundDeep = ink;
        panel = SRGBColor::black();
        fill = SRGBColor::white(0.035);
        fillStrong = SRGBColor::white(0.07);
        stroke = rule = SRGBColor::white(0.085);
        return;
    }
    // Every other skin draws on the aura: its field for ground and panel, its deep field for
    // groundDeep and onAccent, and its ink as accent.
    text = SRGBColor::white(1);
    accent = aura.ink;
    onAccent = groundDeep = aura.fieldDeep;
    ground = panel = aura.field;
    fill = SRGBColor::white(0.1);
    fillStrong = SRGBColor::white(0.18);
    stroke = rule = SRGBColor::white(0.2);
}

bool SkinPalette::isDark() const
{
    // Relative luminance of the sRGB values, which is enough to tell which of the two is brighter.
    const auto luminance
        = [](const SRGBColor &c) { return 0.2126 * c.red + 0.7152 * c.green + 0.0722 * c.blue; };
    // With classico, the ground weighs about 0.055 and the text about 0.965, so it is dark.
    return luminance(ground) < luminance(text);
}
