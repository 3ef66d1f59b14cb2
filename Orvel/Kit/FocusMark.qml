import QtQuick
import Orvel
import Orvel.Shared

// The keyboard's ring around the control it sits in, shown while that
// control has focus from the keyboard; every focusable view draws this one.
// It follows the control's shape: give the control's corner radius.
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

    // A control hidden or dimmed while it has the keyboard hands it on as Tab
    // would: the keyboard never stays on what cannot be seen or used. The ring
    // goes along only if it showed: a click leaves none behind.
    function handOn(control, withRing) {
        const next = control.nextItemInFocusChain(true);
        if (next && next !== control && next.visible && next.enabled) {
            if (withRing)
                KeyboardFocus.giveTo(next);
            else
                next.forceActiveFocus(Qt.OtherFocusReason);
        }
    }
    // Qt takes the keyboard from a dimmed control before it tells of the
    // dimming, leaving it on no control: noted as it goes, with its ring.
    property bool dimmedWithKeyboard: false
    property bool ringedLast: false

    // Dimmed with its control, after Qt moved the keyboard.
    onEnabledChanged: {
        if (enabled || !dimmedWithKeyboard || !parent)
            return;
        dimmedWithKeyboard = false;
        handOn(parent, ringedLast);
    }

    Connections {
        target: parent
        function onVisibleChanged() {
            const control = parent;
            if (control && !control.visible && control.activeFocus)
                handOn(control, control.visualFocus === true);
        }
        function onActiveFocusChanged() {
            const control = parent;
            if (!control)
                return;
            if (control.activeFocus)
                ringedLast = control.visualFocus === true;
            else if (!control.enabled)
                dimmedWithKeyboard = true;
        }
        function onVisualFocusChanged() {
            if (parent && parent.activeFocus)
                ringedLast = parent.visualFocus === true;
        }
    }
}
