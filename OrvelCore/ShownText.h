#pragma once

#include <QString>

// A text from outside (a title, an artist, an album, a show, a shortcut's
// name) as a line of a view shows it. The stored text and the log keep it whole.
struct ShownText {
    ShownText() = delete;

    // The most characters a line of any view shows or scrolls through: more
    // than the widest display holds in the smallest type, so laying out a
    // title costs the same however long it is.
    static constexpr int lineCharacters = 600;

    // Each line break (CR LF as one, vertical tab and form feed too) a space.
    static QString oneLine(const QString &text);
    // At most that many user-perceived characters, the last of them an
    // ellipsis when the text is longer; none is ever split.
    static QString shortened(const QString &text, int characters);
    // On one line and cut to lineCharacters.
    static QString line(const QString &text) { return oneLine(shortened(text, lineCharacters)); }
};
