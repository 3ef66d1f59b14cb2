/*
 * Draws a one-line track title that scrolls when it is wider than the item and slides vertically
 * to a new title when the track id changes. Each paint rasterises the line into a QImage at the
 * window's pixel ratio, extended above and below by the ink that leaves the line box. A TitleNode
 * shows that image snapped to whole device pixels. Setters remeasure or restart the title and
 * request a repaint. A clock coroutine ticks only while the item is complete, on screen, and
 * either scrolling or changing, and updateClock starts or stops it whenever those inputs move. The
 * skin environment's motion settings decide whether scrolling and changes animate at all.
 */
#include "MarqueeTrackTitle.h"

#include "KitAnimation.h"
#include "Motion.h"
#include "Presence.h"
#include "ShownText.h"
#include "SkinEnvironment.h"

#include <QEasingCurve>
#include <QFontMetricsF>
#include <QLinearGradient>
#include <QPainter>
#include <QQuickWindow>
#include <QSGSimpleTextureNode>
#include <array>
#include <cmath>

namespace {
// Used both ways: to name the current weight for QML and to find a weight from its name.
constexpr std::array<std::pair<FontWeight, const char *>, 9> weightNames{{
    {FontWeight::ultraLight, "ultraLight"},
    {FontWeight::thin, "thin"},
    {FontWeight::light, "light"},
    {FontWeight::regular, "regular"},
    {FontWeight::medium, "medium"},
    {FontWeight::semibold, "semibold"},
    {FontWeight::bold, "bold"},
    {FontWeight::heavy, "heavy"},
    {FontWeight::black, "black"},
}};
// The current picture, holding its texture.
class TitleNode : public QSGSimpleTextureNode {
public:
    // The new texture is set before reset frees the previous one; the node owns each texture it
    // shows.
    void show(QSGTexture *texture)
    {
        setTexture(texture);
        m_texture.reset(texture);
    }

private:
    std::unique_ptr<QSGTexture> m_texture;
};

// Where the text of a line of the title font stands, from the line's top.
double baselineOf(const QFontMetricsF &metrics)
{
    // Centres the font's own height within lineHeight, then drops by the ascent. For example, with
    // a line height of 20, a font height of 16 and an ascent of 12, the baseline stands at 2 + 12
    // = 14.
    return (MarqueeTrackTitle::lineHeight - metrics.height()) / 2 + metrics.ascent();
}
} // namespace

// Sleeps before each tick. Both the pointer and cancellation are checked after the tick, because
// tick calls updateClock, which may cancel this very task or let the title be destroyed.
QCoro::Task<void> runMarqueeClock(Scheduler &scheduler, QPointer<MarqueeTrackTitle> title, TaskHandle self)
{
    while (true) {
        const bool slept = co_await scheduler.sleep(MarqueeTrackTitle::tickInterval, self);
        if (!slept || !title)
            co_return;
        title->tick();
        if (!title || self.isCancelled())
            co_return;
    }
}

MarqueeTrackTitle::Frame MarqueeTrackTitle::frame(
    double contentWidth, double width, double elapsed, bool scrollAllowed)
{
    Frame result;
    // A title counts as overflowing only beyond the tolerance, so a point or so of excess does not
    // start a scroll.
    result.overflow = contentWidth > width + MarqueeMotion::overflowTolerance;
    // Overflowing without permission to scroll gives a still frame, which is drawn elided, with no
    // second copy, fades or ticks.
    if (result.overflow && !scrollAllowed) {
        result.still = true;
        return result;
    }
    result.offset = MarqueeMotion::offset(contentWidth, width, elapsed, !scrollAllowed);
    result.secondCopy = result.overflow;
    // The leading fade waits until the text has moved more than one point, so a resting title's
    // start is not faded.
    result.leadingFade = result.overflow && result.offset > 1;
    result.trailingFade = result.overflow;
    result.ticks = result.overflow;
    return result;
}

QString MarqueeTrackTitle::displayTitle(const QString &title)
{
    // Collapses runs of spaces and drops leading and trailing ones: "  A   B " becomes "A B".
    return ShownText::line(title).split(QLatin1Char(' '), Qt::SkipEmptyParts).join(QLatin1Char(' '));
}

QFont MarqueeTrackTitle::font(FontWeight weight)
{
    return FontDescription{fontSize, weight}.toQFont();
}

double MarqueeTrackTitle::textWidth(const QString &title, FontWeight weight)
{
    return std::ceil(QFontMetricsF(font(weight)).horizontalAdvance(displayTitle(title)));
}

MarqueeTrackTitle::Ink MarqueeTrackTitle::ink(const QString &title, FontWeight weight)
{
    const QString text = displayTitle(title);
    if (text.isEmpty())
        return {};
    const QFontMetricsF metrics(font(weight));
    // The glyphs as shaped, marks and stacks in place; one point more for the
    // antialiased edge.
    const QRectF box = metrics.boundingRect(text).translated(0, baselineOf(metrics));
    // Ink that reaches 0.3 beyond the line gives 2 (rounded up, plus one); no reach gives 0.
    const auto beyond = [](double reach) { return reach > 0 ? std::ceil(reach) + 1 : 0.0; };
    return {beyond(-box.top()), beyond(box.bottom() - lineHeight)};
}

MarqueeTrackTitle::MarqueeTrackTitle(QQuickItem *parent)
    : QQuickItem(parent)
{
    setFlag(ItemHasContents);
    setImplicitHeight(lineHeight);
    setHeight(lineHeight);
    setAntialiasing(true);
    m_startedAt = Scheduler::current().now();
    m_presence = Presence::of(this);
    // Coming on screen starts the cycle again; off screen nothing ticks.
    connect(m_presence, &PresenceAttached::onScreenChanged, this, [this] {
        // Only on arrival: the change is dropped and the scroll cycle restarts from now. On
        // leaving, updateClock stops the clock.
        if (m_presence->onScreen()) {
            // A change that happened out of sight is over.
            m_changing = false;
            m_leaving.clear();
            m_startedAt = Scheduler::current().now();
        }
        updateClock();
        update();
    });
    // Without a skin environment, scrollAllowed and changeAllowed are both false, so titles rest
    // elided and change at once.
    m_environment = Skinned::of(this);
    if (m_environment)
        connect(m_environment, &SkinnedAttached::changed, this, [this] {
            updateClock();
            update();
        });
}

MarqueeTrackTitle::~MarqueeTrackTitle()
{
    m_clock.cancel();
}

QString MarqueeTrackTitle::weightName() const
{
    for (const auto &[weight, name] : weightNames)
        if (weight == m_weight)
            return QString::fromLatin1(name);
    // A weight missing from the table reads as medium.
    return QStringLiteral("medium");
}

void MarqueeTrackTitle::setWeightName(const QString &name)
{
    for (const auto &[weight, raw] : weightNames) {
        // Unknown names are ignored; a known name that is already current emits nothing.
        if (name == QLatin1String(raw) && weight != m_weight) {
            m_weight = weight;
            remeasure();
            emit weightChanged();
        }
    }
}

void MarqueeTrackTitle::setTitle(const QString &title)
{
    if (title == m_title)
        return;
    m_title = title;
    m_display = displayTitle(title);
    // Direction comes from the displayed text, so scrolling and alignment mirror for right-to-left
    // titles.
    m_rightToLeft = m_display.isRightToLeft();
    remeasure();
    emit titleChanged();
}

void MarqueeTrackTitle::setTrackID(const QVariant &id)
{
    if (id == m_trackID)
        return;
    // The first id ever set does not animate, since there is no title to slide away.
    const bool first = !m_trackID.isValid();
    m_trackID = id;
    // The title that leaves is the one shown until now; the new text may
    // arrive just before or after the id, so it is taken when painting starts.
    if (!first && isComponentComplete() && changeAllowed()) {
        // The leaving title is the one last painted, not m_title, which may already hold the new
        // text.
        m_leaving = m_shownBeforeChange;
        m_leavingWidth = textWidth(m_leaving, m_weight);
        m_leavingRightToLeft = m_leaving.isRightToLeft();
        m_leavingInk = ink(m_leaving, m_weight);
        m_changing = true;
    }
    // Restarting resets the start time that both the scroll offset and changeProgress count from.
    restart();
    emit trackIDChanged();
}

void MarqueeTrackTitle::setAlignment(const QString &alignment)
{
    if (alignment == m_alignment)
        return;
    m_alignment = alignment;
    update();
    emit alignmentChanged();
}

void MarqueeTrackTitle::setColor(const QColor &color)
{
    if (color == m_color)
        return;
    m_color = color;
    update();
    emit colorChanged();
}

bool MarqueeTrackTitle::overflowing() const
{
    return m_contentWidth > width() + MarqueeMotion::overflowTolerance;
}

bool MarqueeTrackTitle::scrollAllowed() const
{
    return m_environment && m_environment->environment()->motion().allows(AnimationFeature::titleScroll);
}

bool MarqueeTrackTitle::changeAllowed() const
{
    return m_environment && m_environment->environment()->motion().allows(AnimationFeature::trackChange);
}

MarqueeTrackTitle::Frame MarqueeTrackTitle::currentFrame() const
{
    // A preview time of zero or more pins the frame; a negative one uses real elapsed time.
    const double elapsed
        = m_previewElapsed >= 0 ? m_previewElapsed : Scheduler::current().now() - m_startedAt;
    return frame(m_contentWidth, width(), elapsed, scrollAllowed());
}

double MarqueeTrackTitle::changeProgress() const
{
    if (!m_changing)
        return 1;
    const double t = (Scheduler::current().now() - m_startedAt) / changeDuration;
    // A negative t, from a clock behind the start time, is treated as 0; t at or beyond 1 is
    // complete.
    return t >= 1 ? 1 : KitAnimation::easeInOut(changeDuration).easing.valueForProgress(std::max(t, 0.0));
}

void MarqueeTrackTitle::restart()
{
    m_startedAt = Scheduler::current().now();
    updateClock();
    update();
}

void MarqueeTrackTitle::remeasure()
{
    // frameChanged fires only when the overflow state flips, not on every width change of the
    // text.
    const bool was = overflowing();
    m_contentWidth = textWidth(m_display, m_weight);
    m_ink = ink(m_display, m_weight);
    if (was != overflowing())
        emit frameChanged();
    updateClock();
    update();
}

bool MarqueeTrackTitle::needsClock() const
{
    // Needs the clock only once complete, while on screen, and while the frame scrolls or a change
    // is running.
    return isComponentComplete() && m_presence && m_presence->onScreen()
        && (currentFrame().ticks || m_changing);
}

void MarqueeTrackTitle::updateClock()
{
    const bool wanted = needsClock();
    // Does nothing when the clock state already matches, so tickingChanged is emitted only on a
    // real start or stop.
    if (wanted == ticking())
        return;
    if (wanted) {
        Scheduler &scheduler = Scheduler::current();
        m_clock = scheduler.spawn([&scheduler, title = QPointer<MarqueeTrackTitle>(this)](
                                      TaskHandle self) { return runMarqueeClock(scheduler, title, self); });
    } else {
        m_clock.cancel();
        m_clock = {};
    }
    emit tickingChanged();
}

void MarqueeTrackTitle::tick()
{
    // The finished change is cleared, and the current title becomes the one a later change slides
    // away.
    if (m_changing && changeProgress() >= 1) {
        m_changing = false;
        m_leaving.clear();
        m_shownBeforeChange = m_display;
    }
    update();
    updateClock();
}

void MarqueeTrackTitle::componentComplete()
{
    QQuickItem::componentComplete();
    // The first title painted becomes the one that slides away at the first change.
    m_shownBeforeChange = m_display;
    restart();
}

void MarqueeTrackTitle::geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry)
{
    QQuickItem::geometryChange(newGeometry, oldGeometry);
    // Only a width change matters: it can start or end overflow and moves the fades.
    if (newGeometry.width() != oldGeometry.width()) {
        emit frameChanged();
        updateClock();
        update();
    }
}

void MarqueeTrackTitle::itemChange(ItemChange change, const ItemChangeData &data)
{
    QQuickItem::itemChange(change, data);
    // The picture is drawn at the window's pixel ratio: a new screen needs a new one.
    if (change == ItemDevicePixelRatioHasChanged)
        update();
    // Moved by a parent, it is placed on whole pixels again.
    if (change == ItemSceneChange) {
        // Follows only the current window; each frame, a scene position that moved since the last
        // paint triggers a repaint, so the picture is snapped to whole pixels again.
        disconnect(m_following);
        if (data.window)
            m_following = connect(data.window, &QQuickWindow::afterAnimating, this, [this] {
                if (mapToScene(QPointF()) != m_placedAt)
                    update();
            });
    }
}

void MarqueeTrackTitle::drawTitle(QPainter &painter, const QString &text, double contentWidth,
    bool rightToLeft, const Frame &frame, double y, double opacity) const
{
    const QFont titleFont = font(m_weight);
    const QFontMetricsF metrics(titleFont);
    painter.setFont(titleFont);
    QColor color = m_color;
    color.setAlphaF(color.alphaF() * opacity);
    painter.setPen(color);
    const double baseline = y + baselineOf(metrics);
    const double w = width();
    // Judges this text's own overflow at zero elapsed time. The leaving title may fit while the
    // new one scrolls, or the other way round.
    const Frame own = MarqueeTrackTitle::frame(contentWidth, w, 0, !frame.still);
    // The text's beginning stands at the left edge, or at the right one for a
    // right-to-left title; the scroll moves away from it.
    // The exact advance, not the rounded width: titles that begin alike stand alike.
    const auto from
        = [&](const QString &shown) { return rightToLeft ? w - metrics.horizontalAdvance(shown) : 0.0; };

    // Still frames draw the text once, cut with an ellipsis at the item's width.
    if (own.still || frame.still) {
        const QString cut = metrics.elidedText(text, Qt::ElideRight, w);
        painter.drawText(QPointF(from(cut), baseline), cut);
        return;
    }
    if (!own.overflow) {
        double x = from(text);
        // Centred in the width: for example, a width of 200 and text 120 wide start at 40.
        if (m_alignment == QLatin1String("center"))
            x = (w - contentWidth) / 2;
        else if (m_alignment == QLatin1String("trailing"))
            x = rightToLeft ? 0 : w - contentWidth;
        painter.drawText(QPointF(x, baseline), text);
        return;
    }
    const double step = contentWidth + MarqueeMotion::gap;
    // The second copy follows one gap behind the first. Left to right, the copies stand at -offset
    // and contentWidth + gap - offset, and the right-to-left case mirrors this.
    const double x = rightToLeft ? from(text) + frame.offset : -frame.offset;
    painter.drawText(QPointF(x, baseline), text);
    painter.drawText(QPointF(rightToLeft ? x - step : x + step, baseline), text);
}

QImage MarqueeTrackTitle::render(double *top) const
{
    const double w = width();
    const double progress = changeProgress();
    const bool changing = m_changing && progress < 1;
    // While changing, the picture must hold the ink of both titles.
    const double above = std::max(m_ink.above, changing ? m_leavingInk.above : 0.0);
    const double below = std::max(m_ink.below, changing ? m_leavingInk.below : 0.0);
    if (top)
        *top = -above;
    // An item with no width gives a null image, which removes the node; top is still set.
    if (w <= 0)
        return {};
    const double h = above + lineHeight + below;
    const qreal ratio = window() ? window()->effectiveDevicePixelRatio() : 1;
    // The pixel size is rounded up, so a fractional logical size never cuts the last row or
    // column.
    QImage layer(QSize(std::ceil(w * ratio), std::ceil(h * ratio)), QImage::Format_ARGB32_Premultiplied);
    layer.setDevicePixelRatio(ratio);
    layer.fill(Qt::transparent);
    QPainter p(&layer);
    p.setRenderHint(QPainter::TextAntialiasing);
    p.translate(0, above);

    const Frame current = currentFrame();
    if (changing) {
        const Frame leaving = frame(m_leavingWidth, w, 0, scrollAllowed());
        // The leaving title rises from 0 to a full line above as it fades out, while the new one
        // rises from a line below to 0 as it fades in. At progress 0.25, the old title sits at
        // -0.25 lines at opacity 0.75, and the new one at 0.75 lines at opacity 0.25.
        drawTitle(p, m_leaving, m_leavingWidth, m_leavingRightToLeft, leaving, -lineHeight * progress,
            1 - progress);
        drawTitle(
            p, m_display, m_contentWidth, m_rightToLeft, current, lineHeight * (1 - progress), progress);
    } else {
        drawTitle(p, m_display, m_contentWidth, m_rightToLeft, current, 0, 1);
    }

    // Soft edges: keep the text under a gradient of opacity. The trailing fade
    // sits where the resting text is cut, the leading one where it leaves.
    if (current.leadingFade || current.trailingFade) {
        // DestinationIn keeps the drawn text multiplied by the gradient's alpha, so only the edges
        // thin out and nothing is added.
        p.setCompositionMode(QPainter::CompositionMode_DestinationIn);
        const auto fade = [&](double from, double to) {
            QLinearGradient gradient(from, 0, to, 0);
            gradient.setColorAt(0, Qt::white);
            gradient.setColorAt(1, Qt::transparent);
            p.fillRect(QRectF(std::min(from, to), -above, std::abs(to - from), h), gradient);
        };
        const bool rtl = m_rightToLeft;
        if (current.leadingFade)
            rtl ? fade(w - leadingFade, w) : fade(leadingFade, 0);
        if (current.trailingFade)
            rtl ? fade(trailingFade, 0) : fade(w - trailingFade, w);
    }
    p.end();
    return layer;
}

QSGNode *MarqueeTrackTitle::updatePaintNode(QSGNode *old, UpdatePaintNodeData *)
{
    // Outside a change, records what is about to be painted, so setTrackID knows which title
    // leaves.
    if (!m_changing)
        m_shownBeforeChange = m_display;
    double top = 0;
    const QImage picture = render(&top);
    // With nothing to draw, or no window to make a texture, the old node is deleted and none is
    // returned.
    if (picture.isNull() || !window()) {
        delete old;
        return nullptr;
    }
    auto *node = static_cast<TitleNode *>(old);
    if (!node) {
        node = new TitleNode;
        node->setFiltering(QSGTexture::Linear);
    }
    node->show(window()->createTextureFromImage(picture));
    // On whole device pixels and at the picture's own size: shifted or scaled by
    // a fraction of a pixel, as at a fractional scale, it would come out blurred.
    const qreal ratio = picture.devicePixelRatio();
    m_placedAt = mapToScene(QPointF());
    const QPointF at = (m_placedAt + QPointF(0, top)) * ratio;
    // Rounds the device-pixel position and moves the node back by the remainder. At ratio 1.5, a
    // top at y 10.3 lies at 15.45 device pixels, rounds to 15, and shifts by -0.3 logical pixels.
    const QPointF snap = (QPointF(std::round(at.x()), std::round(at.y())) - at) / ratio;
    node->setRect(QRectF(QPointF(0, top) + snap, QSizeF(picture.size()) / ratio));
    return node;
}
