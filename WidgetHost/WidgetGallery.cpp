/*
 * Shows the gallery window with a live preview of each widget in every family it offers, and hands
 * a chosen tile back to the host to add. The constructor flattens the host's configurations into
 * m_items, one item per configuration and family. An item's position in m_items is the index that
 * the QML page, the previews and choose all share. show creates the view once and rebuilds the
 * page on every fresh show. build groups the items by configuration for the page, then renders a
 * preview into each slot. reload redraws the previews when the host reloads timelines.
 */
#include "WidgetGallery.h"

#include "ItemTree.h"
#include "Localization.h"
#include "SharedStore.h"
#include "WidgetHost.h"
#include "WidgetMenu.h"
#include "WidgetRenderer.h"
#include "X11Desktop.h"

#include <QDir>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QQmlContext>
#include <QQuickItem>

namespace {

// Any family value outside these three cases gets an empty label, so that tile would read "Name,
// ".
QString familyLabel(WidgetFamily family)
{
    switch (family) {
    case WidgetFamily::systemSmall:
        return localized(QStringLiteral("Small"));
    case WidgetFamily::systemMedium:
        return localized(QStringLiteral("Medium"));
    case WidgetFamily::systemLarge:
        return localized(QStringLiteral("Large"));
    }
    return {};
}

// Whether the app has written anything the widgets could show.
bool appHasWritten()
{
    const QDir directory(SharedStore().directory);
    // True when the snapshot file or the shortcuts file exists as a plain file in the store's
    // directory.
    return !directory
                .entryList(
                    {QString(SharedStore::snapshotFile), QString(SharedStore::shortcutsFile)}, QDir::Files)
                .isEmpty();
}

QList<QQuickItem *> descendants(QQuickItem *root, const QString &name)
{
    return itemsUnder(root, [&name](QQuickItem *item) { return item->objectName() == name; });
}
} // namespace

WidgetGallery::WidgetGallery(WidgetHost &host)
    : m_host(host)
{
    for (const WidgetConfiguration &configuration : host.widgets()) {
        // The families of one configuration are pushed one after another, so its items are
        // adjacent. For example, A with two families and B with one give A at 0 and 1 and B at 2.
        for (const WidgetFamily family : configuration.families)
            m_items.push_back({&configuration, family});
    }
}

WidgetGallery::~WidgetGallery()
{
    // The previews go before the page that holds them.
    m_previews.clear();
}

void WidgetGallery::show()
{
    // Already up: brought to the front as it is, not drawn again.
    if (m_window && m_window->isVisible()) {
        m_window->raise();
        m_window->requestActivate();
        return;
    }
    // Made only once; later shows reuse the same view and only rebuild the page.
    if (!m_window) {
        m_window = std::make_unique<QQuickView>(&m_host.engine(), nullptr);
        m_window->setTitle(localized(QStringLiteral("Orvel Widgets")));
        m_window->setResizeMode(QQuickView::SizeRootObjectToView);
        m_window->setColor(QColor(0x1c, 0x1c, 0x1e));
        // Dark whatever the skin, and so is its title bar.
        X11Desktop::setDarkTitleBar(*m_window, true);
        // Emits closed when the window is hidden, for example when the user closes it; becoming
        // visible emits nothing.
        connect(m_window.get(), &QWindow::visibleChanged, this, [this](bool visible) {
            if (!visible)
                emit closed();
        });
    }
    // Rebuilt on every fresh show, so the previews reflect the current store and skin.
    build();
    m_window->show();
    m_window->raise();
    m_window->requestActivate();
}

void WidgetGallery::build()
{
    // The old previews are dropped before setSource replaces the page whose slots hold them.
    m_previews.clear();
    QVariantList kinds;
    // There is no increment here: the inner loop moves i past every item of one configuration.
    // With A at 0 and 1 and B at 2, this makes groups A(0,1) and B(2).
    for (qsizetype i = 0; i < qsizetype(m_items.size());) {
        const WidgetConfiguration *configuration = m_items[size_t(i)].configuration;
        QVariantList items;
        for (; i < qsizetype(m_items.size()) && m_items[size_t(i)].configuration == configuration; ++i) {
            const QSize size = WidgetMetrics::size(m_items[size_t(i)].family);
            items.append(QVariantMap{{QStringLiteral("index"), int(i)},
                {QStringLiteral("width"), size.width()}, {QStringLiteral("height"), size.height()},
                {QStringLiteral("label"),
                    configuration->displayName + QStringLiteral(", ")
                        + familyLabel(m_items[size_t(i)].family)}});
        }
        kinds.append(QVariantMap{{QStringLiteral("name"), configuration->displayName},
            {QStringLiteral("description"), configuration->description}, {QStringLiteral("items"), items}});
    }
    // Set before setSource so the root object is created with these values.
    m_window->setInitialProperties({{QStringLiteral("kinds"), kinds},
        {QStringLiteral("hint"), localized(QStringLiteral("Click a widget to add it to your desktop."))},
        {QStringLiteral("accent"), WidgetMenu::palette(SharedStore()).accent.toQColor()},
        {QStringLiteral("cornerRadius"), WidgetMetrics::cornerRadius}});
    m_window->setSource(QUrl(QStringLiteral("qrc:/Orvel/WidgetKit/WidgetGallery.qml")));
    QQuickItem *page = m_window->rootObject();
    if (!page) {
        qCWarning(lcWidgetHost) << "The gallery does not load:" << m_window->errors();
        return;
    }
    // Connects by signature: the page's chosen(int), which carries an item index, reaches choose.
    connect(page, SIGNAL(chosen(int)), this, SLOT(choose(int)));
    // When show rebuilds, the window is hidden, so it takes the page's implicit size.
    if (m_window->width() == 0 || !m_window->isVisible())
        m_window->resize(page->implicitWidth(), page->implicitHeight());

    const bool written = appHasWritten();
    // Each object named "slot" carries the index of its item, and the preview made for it becomes
    // its child.
    for (QQuickItem *slot : descendants(page, QStringLiteral("slot"))) {
        const int index = slot->property("index").toInt();
        const Item &item = m_items[size_t(index)];
        QString error;
        // No actions: a preview's links and buttons do nothing, the click adds it.
        auto preview = WidgetRenderer::create(m_host.engine(), *item.configuration, entry(item, written),
            {item.family, WidgetRenderingMode::fullColor, false}, nullptr, nullptr, &error);
        // A preview that fails to load leaves its slot empty; the other slots are still filled.
        if (!preview) {
            qCWarning(lcWidgetHost).noquote()
                << "The preview of" << item.configuration->kind << "does not load:" << error;
            continue;
        }
        preview->setObjectName(QStringLiteral("preview"));
        // The index is stored on the preview itself so that reload and preview can find its item
        // without going through the slot.
        preview->setProperty("galleryIndex", index);
        preview->setParentItem(slot);
        m_previews.push_back(std::move(preview));
    }
}

WidgetEntry WidgetGallery::entry(const Item &item, bool written)
{
    // The snapshot is shown only once the app has written a file; until then the placeholder is
    // shown.
    return written ? item.configuration->snapshot() : item.configuration->placeholder();
}

void WidgetGallery::reload(const QString &kind)
{
    // Only a gallery on screen is redrawn; a hidden one is rebuilt on its next show anyway.
    if (!m_window || !m_window->isVisible())
        return;
    const bool written = appHasWritten();
    // The ring follows the skin the redrawn previews show.
    if (QQuickItem *page = m_window->rootObject())
        page->setProperty("accent", WidgetMenu::palette(SharedStore()).accent.toQColor());
    for (const auto &preview : m_previews) {
        const Item &item = m_items[size_t(preview->property("galleryIndex").toInt())];
        // An empty kind redraws every preview; otherwise only the previews of that kind are
        // redrawn.
        if (kind.isEmpty() || item.configuration->kind == kind)
            WidgetRenderer::update(*preview, entry(item, written));
    }
}

// A linear search by the stored index. It returns null when that item's preview failed to load or
// the page has not been built.
QQuickItem *WidgetGallery::preview(int index) const
{
    for (const auto &preview : m_previews) {
        if (preview->property("galleryIndex").toInt() == index)
            return preview.get();
    }
    return nullptr;
}

void WidgetGallery::choose(int index)
{
    // The index comes from QML, so an index outside m_items is ignored.
    if (index < 0 || index >= int(m_items.size()))
        return;
    const Item &item = m_items[size_t(index)];
    // Added on the gallery's screen. Without a window, null is passed, and the host then uses the
    // primary screen.
    m_host.add(item.configuration->kind, item.family, m_window ? m_window->screen() : nullptr);
}
