/*
 * Keeps one process-wide list of the variables changed through set or unset, each with the value
 * it had before its first change. set and unset record a variable first and only then change this
 * process's environment. handBack and forChildren only read that list, to rebuild the environment
 * as it was at start.
 */
#include "OwnEnvironment.h"

namespace {
QList<OwnEnvironment::Variable> &variables()
{
    static QList<OwnEnvironment::Variable> changed;
    return changed;
}

// Only the first change of a name is recorded, so later changes keep the value from start:
// unsetting a variable that held "a" and then setting it to "b" still hands back "a".
void remember(const char *name)
{
    for (const OwnEnvironment::Variable &variable : variables()) {
        if (variable.name == name)
            return;
    }
    variables().append({name, qEnvironmentVariableIsSet(name) ? std::optional(qgetenv(name)) : std::nullopt});
}
} // namespace

void OwnEnvironment::set(const char *name, const QByteArray &value)
{
    // Must come before qputenv, or the value recorded as the start value would be the new one.
    remember(name);
    qputenv(name, value);
}

void OwnEnvironment::unset(const char *name)
{
    remember(name);
    qunsetenv(name);
}

void OwnEnvironment::handBack(const std::function<void(const QByteArray &name, const QByteArray &value)> &set,
    const std::function<void(const QByteArray &name)> &unset)
{
    for (const Variable &variable : variables()) {
        if (variable.started)
            set(variable.name, *variable.started);
        else
            unset(variable.name);
    }
}

QProcessEnvironment OwnEnvironment::forChildren()
{
    // Starts from the current environment, which holds this process's own changes, and then undoes
    // each recorded change.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    handBack(
        [&](const QByteArray &name, const QByteArray &value) {
            environment.insert(QString::fromLocal8Bit(name), QString::fromLocal8Bit(value));
        },
        [&](const QByteArray &name) { environment.remove(QString::fromLocal8Bit(name)); });
    return environment;
}
