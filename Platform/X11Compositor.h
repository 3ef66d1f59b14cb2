#pragma once

#include "WindowOutline.h"

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QWindow>
#include <memory>
#include <optional>

class X11Selection;

// Whether a compositing manager runs on the X11 display, and the shapes of
// our translucent windows that follow from it. Without one, the X server
// shows every clear pixel of a window black, so each window given an outline
// is clipped to it (the SHAPE extension, in device pixels); with one, the
// window keeps its full rectangle and its soft, translucent edges. The
// compositor's coming and going is heard from the owner of its selection
// (_NET_WM_CM_S<screen>) through XFixes, never polled.
//
// Off X11 instance() is null.
class X11Compositor final : public QObject {
    Q_OBJECT
public:
    // The process's watcher, made on first use; null off X11 or without XFixes.
    static X11Compositor *instance();

    bool isCompositing() const;
    // The shape the window draws now; cheap when it did not change.
    void setOutline(QWindow &window, const WindowOutline &outline);
    // The region the window is clipped to, in device pixels; none while unclipped.
    std::optional<QRegion> clip(const QWindow &window) const;

signals:
    void compositingChanged(bool compositing);

private:
    X11Compositor(void *connection, std::unique_ptr<X11Selection> selection);
    ~X11Compositor() override;
    void follow(bool compositing);
    void apply(QWindow &window);

    struct Shaped {
        QPointer<QWindow> window;
        WindowOutline outline;
        qreal ratio = 1;
        std::optional<QRegion> clip;
    };

    void *m_connection;
    std::unique_ptr<X11Selection> m_selection;
    QHash<const QWindow *, Shaped> m_windows;
};
