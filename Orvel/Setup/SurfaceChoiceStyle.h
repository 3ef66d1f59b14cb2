/*
 * Exposes to QML the sizes, fonts and texts of a surface choice card, all derived from three
 * settable inputs: kind, compact and on. Every derived property is computed again on read, from
 * metrics(compact) or from the kind's English key. One changed signal covers all of them, so
 * writing any input refreshes every binding. The static functions take their inputs as arguments
 * and work without an instance.
 */
#pragma once

#include "PanelModel.h"

#include <QFont>
#include <QObject>
#include <QtQml/qqmlregistration.h>

// The surface choice card, full or compact: its numbers, its texts by kind
// and what it tells assistive technology. Also the effects picker's spacing.
class SurfaceChoiceStyle : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString kind READ kindName WRITE setKindName NOTIFY changed)
    Q_PROPERTY(bool compact READ compact WRITE setCompact NOTIFY changed)
    Q_PROPERTY(bool isOn READ isOn WRITE setOn NOTIFY changed)

    Q_PROPERTY(qreal illustrationHeight READ illustrationHeight NOTIFY changed)
    Q_PROPERTY(qreal spacing READ spacing NOTIFY changed)
    Q_PROPERTY(qreal padding READ padding NOTIFY changed)
    Q_PROPERTY(QFont titleFont READ titleFont NOTIFY changed)
    Q_PROPERTY(QFont captionFont READ captionFont NOTIFY changed)
    Q_PROPERTY(QFont stateFont READ stateFont CONSTANT)
    Q_PROPERTY(qreal captionMinimumHeight READ captionMinimumHeight NOTIFY changed)
    Q_PROPERTY(QString title READ title NOTIFY changed)
    Q_PROPERTY(QString caption READ caption NOTIFY changed)
    Q_PROPERTY(QString stateText READ stateText NOTIFY changed)
    Q_PROPERTY(QString accessibleHint READ accessibleHint CONSTANT)
    Q_PROPERTY(qreal pickerSpacing READ pickerSpacing NOTIFY changed)

public:
    // Metrics holds one card size. metrics() returns the full or the compact set, and operator==
    // lets two sets be compared whole.
    struct Metrics {
        double illustrationHeight;
        double spacing;
        double padding;
        double titleSize;
        double captionSize;
        double captionMinimumHeight;
        friend bool operator==(const Metrics &, const Metrics &) = default;
    };
    static Metrics metrics(bool compact);
    // English keys.
    static QString title(SurfaceKind kind);
    static QString caption(SurfaceKind kind);
    static QString stateText(bool on) { return on ? QStringLiteral("On") : QStringLiteral("Off"); }
    static double pickerSpacing(bool compact) { return compact ? 10 : 14; }

    explicit SurfaceChoiceStyle(QObject *parent = nullptr);

    // The kind is read back as its raw value, the same form that setKindName parses.
    QString kindName() const { return toRawValue(m_kind); }
    void setKindName(const QString &name);
    bool compact() const { return m_compact; }
    void setCompact(bool compact);
    bool isOn() const { return m_on; }
    void setOn(bool on);

    // Each metric getter calls metrics() anew, so switching compact changes all of them on the
    // next read.
    qreal illustrationHeight() const { return metrics(m_compact).illustrationHeight; }
    qreal spacing() const { return metrics(m_compact).spacing; }
    qreal padding() const { return metrics(m_compact).padding; }
    QFont titleFont() const;
    QFont captionFont() const;
    QFont stateFont() const;
    qreal captionMinimumHeight() const { return metrics(m_compact).captionMinimumHeight; }
    QString title() const;
    QString caption() const;
    QString stateText() const;
    QString accessibleHint() const;
    // The instance form picks the static spacing by the stored compact flag.
    qreal pickerSpacing() const { return pickerSpacing(m_compact); }

signals:
    // This is the only notify signal for every property that is not constant, so any input change
    // makes QML read all of them again.
    void changed();

private:
    // The default kind matches the fallback setKindName uses for unknown names.
    SurfaceKind m_kind = SurfaceKind::notch;
    bool m_compact = false;
    bool m_on = false;
};
