#include "OwnEnvironment.h"

namespace {
QList<OwnEnvironment::Variable> &variables()
{
    static QList<OwnEnvironment::Variable> changed;
    return changed;
}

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
    remember(name);
    qputenv(name, value);
}

void OwnEnvironment::unset(const char *name)
{
    remember(name);
    qunsetenv(name);
}

QList<OwnEnvironment::Variable> OwnEnvironment::changed()
{
    return variables();
}

QProcessEnvironment OwnEnvironment::forChildren()
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const Variable &variable : variables()) {
        const QString name = QString::fromLocal8Bit(variable.name);
        if (variable.started)
            environment.insert(name, QString::fromLocal8Bit(*variable.started));
        else
            environment.remove(name);
    }
    return environment;
}
