import QtQuick
import Orvel
import Orvel.Shared

// The keyboard's ring around the control it sits in, shown while that
// control has focus from the keyboard; every focusable view draws this one.
// It follows the control's shape: give the control's corner radius. It only
// draws: where the keyboard goes when its control is hidden, dimmed or removed
// is the window's KeepsKeyboard.
Rectangle {
    // The corner of the control it rings; the ring stands 3 outside it.
    property real shapeRadius: 3

    objectName: "focusMark"
    anchors.fill: parent
    anchors.margins: -3
    radius: shapeRadius + 3
    color: "transparent"
    border.width: 2
    border.color: Skinned.palette.accent
    visible: parent && parent.visualFocus === true
    Accessible.ignored: true
}
