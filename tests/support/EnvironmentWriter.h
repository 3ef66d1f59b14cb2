#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>
#include <optional>

// A stand-in for a program Orvel starts (a link's handler, Spotify) that
// writes the environment it was started with to a file, whole and at once,
// so a test reads back what the program was given.
class EnvironmentWriter {
public:
    // Writes the program at `program`; it leaves its environment in `written`.
    EnvironmentWriter(const QString &program, const QString &written)
        : m_program(program)
        , m_written(written)
    {
        QFile file(program);
        const QByteArray to = written.toUtf8();
        m_made = file.open(QIODevice::WriteOnly)
            && file.write(
                   "#!/bin/sh\n/usr/bin/env > '" + to + ".part' && /bin/mv '" + to + ".part' '" + to + "'\n")
                > 0
            && file.setPermissions(file.permissions() | QFileDevice::ExeUser);
    }

    bool made() const { return m_made; }
    QString program() const { return m_program; }
    // Whether it ran since it was made or last forgotten.
    bool started() const { return QFile::exists(m_written); }
    void forget() const { QFile::remove(m_written); }
    // The variable as the program was started with it; nothing when it was unset.
    std::optional<QByteArray> variable(const QByteArray &name) const
    {
        QFile file(m_written);
        if (!file.open(QIODevice::ReadOnly))
            return std::nullopt;
        for (const QByteArray &line : file.readAll().split('\n')) {
            if (line.startsWith(name + '='))
                return line.mid(name.size() + 1);
        }
        return std::nullopt;
    }

private:
    QString m_program;
    QString m_written;
    bool m_made = false;
};
