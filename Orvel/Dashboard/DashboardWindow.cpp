/*
 * Builds the dashboard content once from QML and keeps it alive across a series of windows. The
 * constructor creates the content with the shared DashboardState, keeps it owned by C++, forwards
 * its two request signals, and then makeWindow places it in a first, unshown window. When a window
 * is hidden, releaseClosedWindow runs on the next event-loop turn: it moves the content into a
 * fresh window with the same geometry, deletes the hidden window and returns freed memory. The
 * dark title-bar choice is stored so every new window gets it too.
 */
#include "DashboardWindow.h"

#include "DashboardState.h"
#include "FreedMemory.h"
#include "X11Desktop.h"

#include <QGuiApplication>
#include <QLoggingCategory>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QScreen>

DashboardWindow::DashboardWindow(QQmlEngine &engine, DashboardState &state, QObject *parent)
    : QObject(parent)
{
    QQmlComponent component(&engine, QUrl(QStringLiteral("qrc:/Orvel/Dashboard/DashboardContent.qml")));
    QObject *root = component.createWithInitialProperties({{"dashboardState", QVariant::fromValue(&state)}});
    m_content = qobject_cast<QQuickItem *>(root);
    // If the QML did not yield a QQuickItem, the object is deleted and no window is made, so
    // window() and content() stay null and the public methods return early.
    if (!m_content) {
        qCritical() << "The dashboard window could not be made:" << component.errorString();
        delete root;
        return;
    }
    m_content->setParent(this);
    // C++ ownership keeps the QML engine from collecting the content, which outlives each window
    // it is placed in.
    QQmlEngine::setObjectOwnership(m_content, QQmlEngine::CppOwnership);
    // String-based connects, since these signals are declared in the QML content rather than in a
    // C++ class.
    connect(m_content, SIGNAL(openDashboardRequested()), this, SIGNAL(openDashboardRequested()));
    connect(m_content, SIGNAL(quitRequested()), this, SIGNAL(quitRequested()));
    makeWindow(nullptr);
}

DashboardWindow::~DashboardWindow()
{
    delete m_content.data();
    delete m_window.data();
}

void DashboardWindow::makeWindow(const QQuickWindow *previous)
{
    auto *window = new QQuickWindow;
    window->setTitle(QStringLiteral("Orvel"));
    window->setColor(QColor(0x11, 0x11, 0x14));
    window->setMinimumSize({minimumWidth, minimumHeight});
    if (previous)
        window->setGeometry(previous->geometry());
    else
        window->resize(width, height);
    // Moved straight from the old window to the new one, so the views never
    // find themselves without a window and an open sheet stays open.
    m_content->setParentItem(window->contentItem());
    connect(window, &QWindow::visibleChanged, this,
        [this, window = QPointer<QQuickWindow>(window)](bool visible) {
            // On the next turn: whoever closed it may still be using it, and an
            // opening in the same turn keeps it.
            if (!visible)
                QMetaObject::invokeMethod(
                    this, [this, window] { releaseClosedWindow(window); }, Qt::QueuedConnection);
        });
    m_window = window;
    X11Desktop::setDarkTitleBar(*window, m_darkTitleBar);
}

void DashboardWindow::setDarkTitleBar(bool dark)
{
    m_darkTitleBar = dark;
    if (m_window)
        X11Desktop::setDarkTitleBar(*m_window, dark);
}

void DashboardWindow::releaseClosedWindow(QQuickWindow *closed)
{
    // Ignores stale calls: a window already replaced, a window shown again before this turn, or a
    // dashboard without content.
    if (!closed || closed != m_window || closed->isVisible() || !m_content)
        return;
    makeWindow(closed);
    // The old window is deleted only after the content has been reparented into its replacement.
    delete closed;
    returnFreedMemory();
}

void DashboardWindow::center()
{
    if (!m_window)
        return;
    // Falls back to the primary screen when the window has no screen yet.
    QScreen *screen = m_window->screen() ? m_window->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    QRect frame(QPoint(), m_window->size());
    frame.moveCenter(screen->availableGeometry().center());
    m_window->setPosition(frame.topLeft());
}

void DashboardWindow::bringToFront()
{
    if (!m_window)
        return;
    m_window->show();
    m_window->raise();
    m_window->requestActivate();
}
