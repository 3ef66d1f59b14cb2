import QtQuick
import QtQuick.Templates as T

// What a reader hears a popup called as the keyboard comes into it. Qt hands
// a popup's own name to the item a reader meets only as a reader starts: that
// item takes the name itself.
//     T.Popup { id: sheet; PopupName { popup: sheet; name: sheet.title } }
Binding {
    required property T.Popup popup
    property string name

    target: popup.contentItem?.parent?.Accessible ?? null
    property: "name"
    value: name
}
