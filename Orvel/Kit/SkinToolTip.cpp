/*
 * Shows tooltips as one shared, frameless label. showText styles it from the palette, sets the
 * text, sizes the label to fit, places it just below the point within that screen's available
 * area, and shows it. While shown, the label filters every application event and hides itself on
 * any mouse press, key press or wheel event.
 */
#include "SkinToolTip.h"

#include "HelpTip.h"
#include "PopupStyle.h"
#include "WindowEventLog.h"

#include <QApplication>
#include <QCursor>
#include <QEvent>
#include <QPointer>
#include <QScreen>
#include <algorithm>

SkinToolTip &SkinToolTip::shared()
{
    // The QPointer becomes null if the label is ever deleted, so the next call makes a new one.
    static QPointer<SkinToolTip> tip;
    if (!tip)
        tip = new SkinToolTip;
    return *tip;
}

SkinToolTip::SkinToolTip()
    : QLabel(nullptr, Qt::ToolTip | Qt::FramelessWindowHint | Qt::BypassGraphicsProxyWidget)
{
    setObjectName(QStringLiteral("helpTip"));
    // The tip never takes activation from the window under it, and mouse events pass through it.
    setAttribute(Qt::WA_ShowWithoutActivating);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    // The text is escaped before it is set: rich text that draws it as typed.
    setTextFormat(Qt::RichText);
    setFont(PopupStyle::tipFont().toQFont());
}

// Every event of the application passes the filter: only while it is shown.
void SkinToolTip::showEvent(QShowEvent *event)
{
    // The filter is installed on show and removed on hide, so events are watched only while the
    // tip is visible.
    qApp->installEventFilter(this);
    QLabel::showEvent(event);
    if (lcWindowEvents().isDebugEnabled()) {
        const QPoint pointer = QCursor::pos();
        qCDebug(lcWindowEvents, "tooltip shown %s pointer=(%d, %d) under pointer=%d",
            WindowEventLog::text(geometry()).constData(), pointer.x(), pointer.y(),
            int(geometry().contains(pointer)));
    }
}

void SkinToolTip::hideEvent(QHideEvent *event)
{
    qApp->removeEventFilter(this);
    QLabel::hideEvent(event);
    if (lcWindowEvents().isDebugEnabled()) {
        const QPoint pointer = QCursor::pos();
        qCDebug(lcWindowEvents, "tooltip hidden %s pointer=(%d, %d)",
            WindowEventLog::text(geometry()).constData(), pointer.x(), pointer.y());
    }
}

void SkinToolTip::showText(const QPoint &at, const QString &text, const SkinPalette &palette)
{
    setStyleSheet(PopupStyle::tipStyleSheet(palette));
    setText(HelpTip::systemText(text));
    adjustSize();
    const QScreen *screen = QGuiApplication::screenAt(at);
    const QRect room = (screen ? screen : QGuiApplication::primaryScreen())->availableGeometry();
    const int gap = 4;
    // The tip is centred under the point, 4 pixels below it. At (1900, 50) with an 80-pixel-wide
    // tip on a screen 1920 wide, x starts at 1860 and is clamped to 1840. The std::max keeps the
    // upper bound from falling below the lower one when the tip is wider than the screen.
    QPoint place(at.x() - width() / 2, at.y() + gap);
    place.setX(std::clamp(place.x(), room.left(), std::max(room.left(), room.right() + 1 - width())));
    place.setY(std::clamp(place.y(), room.top(), std::max(room.top(), room.bottom() + 1 - height())));
    move(place);
    show();
}

bool SkinToolTip::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::KeyPress:
    case QEvent::Wheel:
        if (isVisible())
            hide();
        break;
    default:
        break;
    }
    // Hiding does not consume the event; it still goes on to its target.
    return QLabel::eventFilter(watched, event);
}
