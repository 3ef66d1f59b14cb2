/*
 * Exposes the option card's look to QML as one object. The four writable properties feed the
 * derived fonts, padding and accessible name, and all properties but spacing share the single
 * changed signal, so a write to any of them makes QML re-read every binding. The static size and
 * name functions give the same values without an instance.
 */
#pragma once

#include <QFont>
#include <QObject>
#include <QtQml/qqmlregistration.h>

// The selectable card of option lists, regular or compact, and what it
// tells assistive technology: one element, "title, detail".
class ChoiceCardStyle : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool compact READ compact WRITE setCompact NOTIFY changed)
    Q_PROPERTY(bool selected READ selected WRITE setSelected NOTIFY changed)
    Q_PROPERTY(QString title READ title WRITE setTitle NOTIFY changed)
    Q_PROPERTY(QString detail READ detail WRITE setDetail NOTIFY changed)

    Q_PROPERTY(QFont titleFont READ titleFont NOTIFY changed)
    Q_PROPERTY(QFont detailFont READ detailFont NOTIFY changed)
    Q_PROPERTY(qreal padding READ padding NOTIFY changed)
    Q_PROPERTY(qreal spacing READ spacing CONSTANT)
    Q_PROPERTY(QString accessibleName READ accessibleName NOTIFY changed)

public:
    static constexpr double spacingValue = 6;

    // Compact lowers each size: title 14 to 13, detail 12 to 11, padding 14 to 12.
    static double titleSize(bool compact) { return compact ? 13 : 14; }
    static double detailSize(bool compact) { return compact ? 11 : 12; }
    static double padding(bool compact) { return compact ? 12 : 14; }
    // The two texts as given, joined by a comma and a blank.
    static QString accessibleName(const QString &title, const QString &detail);

    explicit ChoiceCardStyle(QObject *parent = nullptr);

    bool compact() const { return m_compact; }
    void setCompact(bool compact);
    // Selected is stored and notified but feeds none of the derived values in this class.
    bool selected() const { return m_selected; }
    void setSelected(bool selected);
    QString title() const { return m_title; }
    void setTitle(const QString &title);
    QString detail() const { return m_detail; }
    void setDetail(const QString &detail);

    QFont titleFont() const;
    QFont detailFont() const;
    qreal padding() const { return padding(m_compact); }
    // A fixed value, hence declared CONSTANT rather than tied to changed.
    qreal spacing() const { return spacingValue; }
    // For title "Wi-Fi" and detail "On" this reads "Wi-Fi, On"; an empty detail still leaves the
    // comma and blank at the end.
    QString accessibleName() const { return accessibleName(m_title, m_detail); }

signals:
    void changed();

private:
    template<class T>
    void assign(T &field, const T &value);

    bool m_compact = false;
    bool m_selected = false;
    QString m_title;
    QString m_detail;
};
