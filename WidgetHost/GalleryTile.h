#pragma once

#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

// One widget of the gallery as the keyboard and a screen reader meet it: a
// single button named for the widget, whose Press adds it as a click does.
// The live preview inside is a picture: its own buttons and links are not
// part of the accessibility tree, so a reader cannot press what does nothing.
// Return, Enter and Space add it; the arrows move to the neighbouring tile,
// Left and Right in reading order, Up and Down to the nearest in the row above
// or below. Give it an `Accessible.role` in QML so its parent lists it.
class GalleryTile : public QQuickItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString name READ name WRITE setName NOTIFY nameChanged)

public:
    explicit GalleryTile(QQuickItem *parent = nullptr);

    QString name() const { return m_name; }
    void setName(const QString &name);
    // Visible in a window that is.
    bool isShown() const;
    // The tile an arrow key moves to from this one, or null at the edge.
    GalleryTile *neighbour(Qt::Key key) const;

signals:
    void nameChanged();
    void activated();

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    QString m_name;
};
