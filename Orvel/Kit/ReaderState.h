#pragma once

#include <QObject>
#include <QtQml/qqmlregistration.h>

// What a reader is told of a control that holds a state, one rule for every
// skin: an on/off control is a check box and a choice among others a radio
// button, checked as the control stands from the first moment, its change
// heard, and its Toggle asks as its Press does (the owner decides). Qt Quick's
// buttons would tell their own class's role and their own never-checked
// state. The state is never a word of the description.
//     KitButton { ReaderState.kind: ReaderState.OnOff; ReaderState.checked: root.isOn }
class ReaderState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_ATTACHED(ReaderState)
    QML_UNCREATABLE("ReaderState is attached to a control.")
    Q_PROPERTY(Kind kind READ kind WRITE setKind NOTIFY changed)
    Q_PROPERTY(bool checked READ checked WRITE setChecked NOTIFY changed)

public:
    enum Kind { Plain, OnOff, Choice };
    Q_ENUM(Kind)

    explicit ReaderState(QObject *control);
    static ReaderState *qmlAttachedProperties(QObject *control) { return new ReaderState(control); }

    Kind kind() const { return m_kind; }
    void setKind(Kind kind);
    bool checked() const { return m_checked; }
    void setChecked(bool checked);

signals:
    void changed();

private:
    Kind m_kind = Plain;
    bool m_checked = false;
};
