import QtQuick
import QtQuick.Templates as T
import Orvel
import Orvel.Shared

// The base of the program's own buttons. Qt Quick's buttons take a reader's
// Press without clicking; here Press is the click, as Space is. A dimmed
// button, a hidden one, or one whose window is out of sight, takes no click
// and no Press.
T.AbstractButton {
    id: kitButton

    Accessible.onPressAction: if (ReaderPress.allows(kitButton)) clicked()

    // Return and keypad Enter press the focused button as Space does, as on
    // GNOME and KDE; a dialog's default never takes them from it.
    Keys.onReturnPressed: event => event.accepted = FocusedButton.press(kitButton, event)
    Keys.onEnterPressed: event => event.accepted = FocusedButton.press(kitButton, event)
}
