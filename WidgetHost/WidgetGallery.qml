import QtQuick
import Orvel.Shared
import Orvel.WidgetKit

// The gallery's page: one section per kind of widget, its name and
// description above a preview of each family. The previews are put into the
// slots named "slot" from C++; a click on one, or Return, Enter or Space on the
// focused one, asks to add it.
Rectangle {
    id: root

    // [{name, description, items: [{index, width, height, label}]}]
    required property var kinds
    required property string hint
    // The keyboard's ring, in the accent of the skin the widgets show.
    required property color accent
    required property real cornerRadius

    signal chosen(int index)

    // Scrolls the page so the item and its ring are in view.
    function reveal(item) {
        const margin = 8;
        const top = item.mapToItem(flick.contentItem, 0, 0).y - margin;
        const bottom = top + item.height + 2 * margin;
        if (top < flick.contentY)
            flick.contentY = Math.max(0, top);
        else if (bottom > flick.contentY + flick.height)
            flick.contentY = Math.min(flick.contentHeight - flick.height, bottom - flick.height);
    }

    color: "#1c1c1e"
    implicitWidth: 40 + 364 * 2 + 24
    implicitHeight: Math.min(column.implicitHeight + 40, 900)

    // Before a tile has the keys, an arrow gives them to the first.
    focus: true
    Keys.onPressed: event => {
        if ([Qt.Key_Down, Qt.Key_Right, Qt.Key_Up, Qt.Key_Left].includes(event.key)) {
            const first = column.nextItemInFocusChain(true);
            if (first)
                first.forceActiveFocus(Qt.TabFocusReason);
            event.accepted = true;
        }
    }

    Flickable {
        id: flick

        anchors.fill: parent
        contentHeight: column.implicitHeight + 40
        boundsBehavior: Flickable.StopAtBounds
        clip: true

        Column {
            id: column

            x: 20
            y: 20
            width: root.width - 40
            spacing: 24

            HeardText {
                text: root.hint
                color: "#a1a1a6"
                font: Typography.role("body")
                wrapMode: Text.Wrap
                width: parent.width
            }

            Repeater {
                model: root.kinds

                Column {
                    required property var modelData

                    width: column.width
                    spacing: 6

                    Text {
                        text: parent.modelData.name
                        textFormat: Text.PlainText
                        Accessible.role: Accessible.Heading
                        Accessible.name: text
                        color: "white"
                        font: Typography.role("headline")
                    }
                    HeardText {
                        text: parent.modelData.description
                        color: "#a1a1a6"
                        font: Typography.role("body")
                        wrapMode: Text.Wrap
                        width: parent.width
                    }
                    Flow {
                        width: parent.width
                        spacing: 24
                        topPadding: 6

                        Repeater {
                            model: parent.parent.modelData.items

                            GalleryTile {
                                id: cell

                                required property var modelData

                                objectName: "cell"
                                name: modelData.label
                                width: modelData.width
                                height: modelData.height
                                activeFocusOnTab: true
                                Accessible.role: Accessible.Button
                                Accessible.name: name
                                onPressed: root.chosen(cell.modelData.index)
                                onActiveFocusChanged: if (activeFocus) root.reveal(cell)

                                // The preview: a picture, the tile speaks for it.
                                Item {
                                    objectName: "slot"
                                    property int index: cell.modelData.index
                                    anchors.fill: parent
                                    Accessible.ignored: true
                                }
                                // Over the preview: the widget's own taps do nothing here.
                                MouseArea {
                                    id: area

                                    anchors.fill: parent
                                    hoverEnabled: true
                                    cursorShape: Qt.PointingHandCursor
                                    onClicked: cell.pressed()
                                }
                                Rectangle {
                                    anchors.fill: parent
                                    anchors.margins: -4
                                    radius: 26
                                    color: "transparent"
                                    border.width: 2
                                    border.color: "#0a84ff"
                                    visible: area.containsMouse && !cell.activeFocus
                                }
                                // The keyboard's ring, as the app draws it: 3 outside the widget's corners.
                                Rectangle {
                                    objectName: "focusMark"
                                    anchors.fill: parent
                                    anchors.margins: -3
                                    radius: root.cornerRadius + 3
                                    color: "transparent"
                                    border.width: 2
                                    border.color: root.accent
                                    visible: cell.activeFocus
                                }
                            }
                        }
                    }
                }
            }
        }
    }
}
