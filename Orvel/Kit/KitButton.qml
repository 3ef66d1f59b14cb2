import QtQuick
import QtQuick.Templates as T
import Orvel

// The base of the program's own buttons. Qt Quick's buttons take a reader's
// Press without clicking; here Press is the click, as Space is. A dimmed
// button, a hidden one, or one whose window is out of sight, takes no click
// and no Press.
T.AbstractButton {
    id: button
    Accessible.onPressAction: if (ReaderPress.allows(button)) clicked()
}
