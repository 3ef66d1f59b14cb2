/*
 * Checks the five XDG base directory variables and unsets each one that holds a relative path,
 * logging a warning for it. Empty and absolute values are left alone. Returns the names that were
 * dropped.
 */
#include "XdgBaseDirectories.h"

#include "KeptFiles.h"
#include "OwnEnvironment.h"

#include <QDir>

QStringList XdgBaseDirectories::ignoreRelative()
{
    QStringList ignored;
    for (const char *name :
        {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_STATE_HOME", "XDG_CACHE_HOME", "XDG_RUNTIME_DIR"}) {
        const QString value = qEnvironmentVariable(name);
        // An unset or empty variable does not count as relative, so it is neither unset nor
        // reported.
        if (value.isEmpty() || QDir::isAbsolutePath(value))
            continue;
        OwnEnvironment::unset(name);
        ignored.append(QString::fromLatin1(name));
        qCWarning(lcKeptFiles).noquote() << QStringLiteral("%1 is a relative path (%2) and is ignored.")
                                                .arg(QString::fromLatin1(name), value);
    }
    return ignored;
}
