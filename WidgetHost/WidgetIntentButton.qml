import QtQuick
import Orvel.Shared
import Orvel.WidgetKit

// A widget button that runs a playback intent in the app ("toggle",
// "previous", "next"). Its face goes inside; it takes the face's size. A
// button not offered runs nothing, and still takes its taps, so that they
// do not open the app as a tap beside it would.
MouseArea {
    id: root

    property string action
    property bool offered: true

    function run() {
        if (root.offered)
            root.Widget.perform(root.action);
    }

    implicitWidth: childrenRect.width
    implicitHeight: childrenRect.height
    cursorShape: offered ? Qt.PointingHandCursor : Qt.ArrowCursor
    Accessible.role: Accessible.Button
    Accessible.onPressAction: if (ReaderPress.allows(root)) root.run()

    onClicked: root.run()
}
