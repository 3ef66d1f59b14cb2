import QtQuick
import QtQuick.Templates as T

// The base of the program's own buttons. Qt Quick's buttons take a reader's
// Press without clicking; here Press is the click, as Space is. A dimmed
// button, a hidden one, or one whose window is out of sight, takes no click
// and no Press.
T.AbstractButton {
    Accessible.onPressAction: if (enabled && visible && Window.window && Window.window.visible) clicked()
}
