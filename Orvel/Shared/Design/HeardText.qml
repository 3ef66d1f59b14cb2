import QtQuick

// Words on screen: drawn as plain text, as a title or name from outside is
// never markup, and heard by a screen reader as what they say.
Text {
    textFormat: Text.PlainText
    Accessible.role: Accessible.StaticText
    Accessible.name: text
}
