import QtQuick
import Orvel.WidgetKit

// A widget button that runs a playback intent in the app ("toggle",
// "previous", "next"). Its face goes inside; it takes the face's size. A
// disabled button runs nothing, by pointer or by accessibility.
MouseArea {
    id: root

    property string action

    implicitWidth: childrenRect.width
    implicitHeight: childrenRect.height
    cursorShape: Qt.PointingHandCursor
    Accessible.role: Accessible.Button
    Accessible.onPressAction: {
        if (root.enabled)
            root.Widget.perform(root.action);
    }

    onClicked: root.Widget.perform(root.action)
}
