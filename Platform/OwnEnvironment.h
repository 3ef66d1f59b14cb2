#pragma once

#include <QByteArray>
#include <QList>
#include <QProcessEnvironment>
#include <functional>
#include <optional>

// The variables a program changes in its own environment at start, for
// itself alone (Qt's platform and drawing choices, XDG folders the rules say
// to ignore). What it starts (links, desktop entries, Spotify) is given them
// as the program itself was started with them, as the desktop's own launcher
// would: a variable set here is unset for it, a value the user had set stays.
// Changed in main, before any thread runs; read on any thread afterwards.
struct OwnEnvironment {
    struct Variable {
        QByteArray name;
        // Its value at start; nothing when it was not set.
        std::optional<QByteArray> started;
    };

    // Sets the variable for this process and remembers how it was started.
    static void set(const char *name, const QByteArray &value);
    static void unset(const char *name);
    // Gives a process it starts each changed variable back as it was
    // started: its value then, else unset.
    static void handBack(const std::function<void(const QByteArray &name, const QByteArray &value)> &set,
        const std::function<void(const QByteArray &name)> &unset);
    // This process's environment as it was started, for a process it starts.
    static QProcessEnvironment forChildren();
};
