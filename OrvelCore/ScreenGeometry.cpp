/*
 * Computes the size and frame of each panel on one display from its raw measurements, and tracks
 * when a panel may fold. Most ScreenGeometry results are read through sanitized(),
 * positiveOrZero() or available(), so non-finite or negative measurements act as zero and widths
 * never drop below zero. panelSize() is built from headerWidth(), headerHeight(), bodyHeight() and
 * resolvedPlacement(), and notchFrame() then hangs that size from the notch or from the visible
 * top. PanelInteraction keeps hover, pin, interaction count and keyboard hold side by side, and
 * collapseIfAllowed() folds only when none of them holds the panel open.
 */
#include "ScreenGeometry.h"

#include <algorithm>
#include <cmath>

namespace {
// The usable width of a display is its visible width less this side margin.
constexpr double sideMargin = 24;
// Height of the compact bar, of the header without a notch and of the skill peek strip.
constexpr double barHeight = 38;
// The compact bar hangs this far below the visible top of a display without a notch.
constexpr double compactTopGap = 6;
// Room of the skill bar: both wings beside the header, the row under the body,
// which is also the least width of a peeking panel.
constexpr double skillWingsWidth = 2 * SkillLayout::wingWidth;
constexpr double skillRowHeight = SkillLayout::rowHeight;
constexpr double skillRowWidth = SkillLayout::rowWidth;

// NaN and both infinities become 0, while negative values pass through, since rectangle origins
// may legitimately be negative.
double finiteOrZero(double value)
{
    return std::isfinite(value) ? value : 0;
}

// Anything that is not a finite number above 0 becomes 0, so a negative notch width or inset
// counts as no notch.
double positiveOrZero(double value)
{
    return std::isfinite(value) && value > 0 ? value : 0;
}

Rect sanitizedRect(const Rect &rect)
{
    // Each field is cleaned on its own before the rectangle is standardized, so later width(),
    // midX() and maxY() calls work on finite values.
    return Rect(finiteOrZero(rect.origin.x), finiteOrZero(rect.origin.y), finiteOrZero(rect.size.width),
        finiteOrZero(rect.size.height))
        .standardized();
}

// Widens w so the panel reaches equally far past both sides of the pill, in whole points.
double centredOnPill(double width, double span)
{
    // Width 620 and span 300 leave 320, which is 160 per side, so the result stays 620. Width 621
    // leaves 160.5 per side, which rounds up to 161 and gives 622. A width at or below the span is
    // returned unchanged.
    return span < width ? span + 2 * std::ceil((width - span) / 2) : width;
}
} // namespace

ScreenGeometry ScreenGeometry::sanitized() const
{
    ScreenGeometry result;
    result.frame = sanitizedRect(frame);
    result.visibleFrame = sanitizedRect(visibleFrame);
    // A notch left out of the result stays absent, so notchLeft() falls back to centring it on the
    // frame.
    result.notchWidth = positiveOrZero(notchWidth);
    result.topInset = positiveOrZero(topInset);
    if (notchMinX && std::isfinite(*notchMinX))
        result.notchMinX = notchMinX;
    return result;
}

double ScreenGeometry::span() const
{
    // The pill is the housing plus a 52-point wing on each side: a 200-point notch gives 304.
    return positiveOrZero(notchWidth) + 2 * notchCoverWing;
}

double ScreenGeometry::available() const
{
    // Never negative, so nothing derived from it can be.
    return std::max(sanitizedRect(visibleFrame).width() - sideMargin, 0.0);
}

bool ScreenGeometry::hasNotch() const
{
    // Both measurements must be positive, so a notch width reported with a zero inset still lays
    // out as a display without a notch.
    return positiveOrZero(notchWidth) > 0 && positiveOrZero(topInset) > 0;
}

double ScreenGeometry::notchLeft() const
{
    const ScreenGeometry g = sanitized();
    // Without a reported left edge, the notch is centred on the frame: midX 756 and width 200 give
    // 656.
    return g.notchMinX ? *g.notchMinX : g.frame.midX() - g.notchWidth / 2;
}

double ScreenGeometry::pillMinX() const
{
    // Floored to a whole point: 656 − 52 gives 604, and 603.5 would give 603.
    return std::floor(notchLeft() - notchCoverWing);
}

Size ScreenGeometry::compactSize() const
{
    return hasNotch() ? Size{span(), positiveOrZero(topInset)} : Size{compactPlayerWidth, barHeight};
}

double ScreenGeometry::openNotchHeaderWidth() const
{
    return hasNotch() ? span() : compactPlayerWidth;
}

double ScreenGeometry::bodyGap() const
{
    return hasNotch() ? notchBodyGap : 0;
}

double ScreenGeometry::headerHeight() const
{
    return hasNotch() ? positiveOrZero(topInset) : barHeight;
}

SkillPlacement ScreenGeometry::resolvedPlacement(SkillChrome skills) const
{
    if (skills.placement != SkillPlacement::wings)
        return skills.placement;
    // Wings are kept only when the open header plus both wings fits in the usable width. Otherwise
    // the skill bar drops to a row under the body.
    const double withWings = openNotchHeaderWidth() + skillWingsWidth;
    return withWings <= available() ? SkillPlacement::wings : SkillPlacement::row;
}

double ScreenGeometry::headerWidth(bool expanded, SkillChrome skills) const
{
    // The wings widen the header only while the panel is open. Folded, the header is never wider
    // than the open-notch header.
    if (expanded && resolvedPlacement(skills) == SkillPlacement::wings)
        return openNotchHeaderWidth() + skillWingsWidth;
    return openNotchHeaderWidth();
}

double ScreenGeometry::bodyHeight(SkillChrome skills) const
{
    // The extra row height is added only when placement resolves to a row, including wings that
    // fell back.
    return resolvedPlacement(skills) == SkillPlacement::row ? notchContentHeight + skillRowHeight
                                                            : notchContentHeight;
}

Size ScreenGeometry::panelSize(bool expanded, SkillChrome skills, bool announcement) const
{
    const bool notched = hasNotch();
    const double avail = available();
    if (expanded) {
        // The width is at least expandedWidth or the header, whichever is wider, and at most the
        // usable width. On a notched display it is then evened around the pill.
        double width = std::min(avail, std::max(expandedWidth, headerWidth(true, skills)));
        if (notched)
            width = centredOnPill(width, span());
        return {width, bodyGap() + headerHeight() + bodyHeight(skills)};
    }
    // The peek strip applies only to a folded panel whose skills are set to peek and are peeking
    // now.
    if (skills.placement == SkillPlacement::peek && skills.peeking) {
        const double base = notched ? span() : compactPlayerWidth;
        double width = std::min(avail, std::max(base, skillRowWidth));
        if (notched)
            width = centredOnPill(width, span());
        return {width, headerHeight() + barHeight};
    }
    if (notched) {
        // The announcement strip only lengthens a folded panel on a notched display. Without a
        // notch, the compact bar ignores it.
        const double strip = announcement ? announcementHeight + announcementGap : 0;
        return {std::min(avail, span()), positiveOrZero(topInset) + strip};
    }
    return {std::min(avail, compactPlayerWidth), barHeight};
}

Rect ScreenGeometry::notchFrame(bool expanded, SkillChrome skills, bool announcement) const
{
    const ScreenGeometry g = sanitized();
    const Size size = g.panelSize(expanded, skills, announcement);
    double x = 0;
    double top = 0;
    if (g.hasNotch()) {
        // Hangs from the very top of the display, centred on the pill.
        top = g.frame.maxY();
        // Centred on the pill: pillMinX 604, width 622 and span 304 give 604 − 159 = 445.
        x = g.pillMinX() - (size.width - g.span()) / 2;
    } else {
        // Without a notch, the panel hangs 6 points below the visible top and is centred on the
        // whole frame.
        top = g.visibleFrame.maxY() - compactTopGap;
        x = g.frame.midX() - size.width / 2;
    }
    // With y up, the origin is the top minus the height.
    return Rect(x, top - size.height, size.width, size.height);
}

Rect ScreenGeometry::sidebarFrame(bool expanded) const
{
    const Rect v = sanitizedRect(visibleFrame);
    // The open sidebar is 344 wide, and the tab 20. Its height is capped at 728 open and 92
    // folded, and both shrink to the visible size less 40, never below 0. With visible maxX 1440,
    // the open x is 1084 and the tab x is 1418.
    const double width = expanded ? std::max(std::min(v.width() - 40, 344.0), 0.0) : 20;
    const double height = std::max(std::min(v.height() - 40, expanded ? 728.0 : 92.0), 0.0);
    const double x = expanded ? v.maxX() - width - 12 : v.maxX() - 20 - 2;
    return Rect(x, v.midY() - height / 2, width, height);
}

Rect ScreenGeometry::sidebarTabPlace() const
{
    const Rect open = sidebarFrame(true);
    const Rect tab = sidebarFrame(false);
    const double right = sanitizedRect(visibleFrame).maxX();
    // With the open sidebar ending at 1428 and the visible edge at 1440, the strip is 12 wide, at
    // the tab's height and vertical place.
    return Rect(open.maxX(), tab.minY(), std::max(right - open.maxX(), 0.0), tab.height());
}

void PanelInteraction::togglePin()
{
    // Only pinning forces the panel open. Unpinning leaves m_expanded alone, so a later
    // collapseIfAllowed() decides.
    m_pinned = !m_pinned;
    if (m_pinned)
        m_expanded = true;
}

void PanelInteraction::endInteraction()
{
    // Clamped at 0, so an unmatched end cannot leave the count negative. A negative count would
    // block collapseIfAllowed() for good.
    m_interactionCount = std::max(m_interactionCount - 1, 0);
}

void PanelInteraction::collapseIfAllowed()
{
    // Each holder is checked. A hold that is away does not count here, so the pointer's rules
    // decide.
    if (!m_hovered && !m_pinned && m_interactionCount == 0 && !heldByKeyboard())
        setExpanded(false);
}

void PanelInteraction::keyboardLeft()
{
    // Only an active hold becomes away. With none, leaving changes nothing.
    if (m_keyboard == KeyboardHold::held)
        m_keyboard = KeyboardHold::away;
}

void PanelInteraction::keyboardReturned()
{
    // The panel reopens and is held again only from away. After a fold, setExpanded() has already
    // reset the hold to none, so returning does nothing.
    if (m_keyboard == KeyboardHold::away)
        openByKeyboard();
}

void PanelInteraction::setExpanded(bool expanded)
{
    // Clearing the hold on every fold means a later keyboardReturned() cannot reopen a panel the
    // user folded.
    m_expanded = expanded;
    if (!expanded)
        m_keyboard = KeyboardHold::none;
}
