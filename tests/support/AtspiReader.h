#pragma once

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusError>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusPendingCall>
#include <QDBusVariant>
#include <QList>
#include <QSet>
#include <QStringList>
#include <QTest>
#include <optional>
#include <string>

// A screen reader's side of the accessibility bus, as Orca walks it: the
// objects below the registry's root, their names, roles and states, and the
// reader's Press. Calls wait for their answer within a bound while the event
// loop runs, so an object in this very process can answer too.
namespace Atspi {

// An object on the bus: who holds it, and where.
struct Node {
    QString service;
    QString path;

    static Node of(const QDBusMessage &event) { return {event.service(), event.path()}; }
    friend bool operator==(const Node &, const Node &) = default;
    static Node root()
    {
        return {QStringLiteral("org.a11y.atspi.Registry"), QStringLiteral("/org/a11y/atspi/accessible/root")};
    }
};

// The states a reader asks after (AT-SPI's numbering).
enum class State { checked = 4, focusable = 11, focused = 12, showing = 25 };
// The roles the tests look for.
enum class Role : uint { dialog = 16, pushButton = 43, radioButton = 44, notification = 101 };

class Reader {
public:
    explicit Reader(QDBusConnection connection)
        : m_connection(std::move(connection))
    {
    }

    QDBusMessage ask(const Node &node, const QString &interface, const QString &method,
        const QVariantList &arguments = {}) const
    {
        auto call = QDBusMessage::createMethodCall(node.service, node.path, interface, method);
        call.setArguments(arguments);
        // A program that let one question go unanswered (one starting up or
        // handing over as it quits) is not asked again: each would cost the
        // whole wait, and a walk asks it many.
        if (m_silent.contains(node.service))
            return call.createErrorReply(QDBusError::NoReply, QStringLiteral("silent before"));
        // Qt's own blocking call can miss the reply on a busy machine and then
        // waits for ever, its bound unarmed: wait on the answer here instead.
        const QDBusPendingCall pending = m_connection.asyncCall(call, 5000);
        const bool answered = QTest::qWaitFor([&pending] { return pending.isFinished(); }, 6000);
        QDBusMessage reply = answered
            ? pending.reply()
            : call.createErrorReply(QDBusError::NoReply, QStringLiteral("no answer within the bound"));
        if (reply.type() == QDBusMessage::ErrorMessage
            && reply.errorName() == QLatin1String("org.freedesktop.DBus.Error.NoReply"))
            m_silent.insert(node.service);
        return reply;
    }
    // A text property of the object: "Name" or "Description".
    QString text(const Node &node, const char *property) const
    {
        const QDBusMessage reply
            = ask(node, QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"),
                {QStringLiteral("org.a11y.atspi.Accessible"), QString::fromLatin1(property)});
        return qvariant_cast<QDBusVariant>(reply.arguments().value(0)).variant().toString();
    }
    QString name(const Node &node) const { return text(node, "Name"); }
    uint role(const Node &node) const
    {
        return ask(node, QStringLiteral("org.a11y.atspi.Accessible"), QStringLiteral("GetRole"))
            .arguments()
            .value(0)
            .toUInt();
    }
    // The state's two words; empty when the object does not answer.
    QList<uint> states(const Node &node) const
    {
        QList<uint> words;
        const QDBusMessage reply
            = ask(node, QStringLiteral("org.a11y.atspi.Accessible"), QStringLiteral("GetState"));
        if (reply.type() == QDBusMessage::ReplyMessage)
            qvariant_cast<QDBusArgument>(reply.arguments().value(0)) >> words;
        return words;
    }
    bool has(const Node &node, State state) const
    {
        const QList<uint> words = states(node);
        const int bit = int(state);
        return words.size() > bit / 32 && (words[bit / 32] & (1u << (bit % 32)));
    }
    bool showing(const Node &node) const { return has(node, State::showing); }
    // Whether the node's program let a question go unanswered: what it then
    // seems not to show says nothing.
    bool silent(const Node &node) const { return m_silent.contains(node.service); }

    QList<Node> children(const Node &node) const
    {
        QList<Node> found;
        const QDBusMessage reply
            = ask(node, QStringLiteral("org.a11y.atspi.Accessible"), QStringLiteral("GetChildren"));
        if (reply.type() != QDBusMessage::ReplyMessage)
            return found;
        const QDBusArgument children = qvariant_cast<QDBusArgument>(reply.arguments().value(0));
        children.beginArray();
        while (!children.atEnd()) {
            Node child;
            QDBusObjectPath path;
            children.beginStructure();
            children >> child.service >> path;
            children.endStructure();
            child.path = path.path();
            if (child.path != QLatin1String("/org/a11y/atspi/null"))
                found << child;
        }
        children.endArray();
        return found;
    }
    // Every object below the node, each once: below the registry's root, each
    // application and all it holds.
    QList<Node> tree(const Node &from = Node::root()) const
    {
        QList<Node> found;
        QList<Node> open{from};
        QSet<QString> seen;
        while (!open.isEmpty()) {
            const Node node = open.takeLast();
            for (const Node &child : children(node)) {
                if (seen.contains(child.service + child.path))
                    continue;
                seen.insert(child.service + child.path);
                found << child;
                open << child;
            }
        }
        return found;
    }
    std::optional<Node> shownNamed(const QString &name, const Node &from = Node::root()) const
    {
        for (const Node &node : tree(from))
            if (this->name(node) == name && showing(node))
                return node;
        return std::nullopt;
    }
    // What the reader finds, for a failure's message: each name, "+" when showing.
    std::string heard(const Node &from = Node::root()) const
    {
        QStringList names;
        for (const Node &node : tree(from))
            names << name(node) + (showing(node) ? QStringLiteral("+") : QString());
        return names.join(QStringLiteral(", ")).toStdString();
    }

    // The names the object lists its actions under.
    QStringList actions(const Node &node) const
    {
        QStringList names;
        const QDBusMessage reply
            = ask(node, QStringLiteral("org.a11y.atspi.Action"), QStringLiteral("GetActions"));
        if (reply.type() != QDBusMessage::ReplyMessage)
            return names;
        const QDBusArgument actions = qvariant_cast<QDBusArgument>(reply.arguments().value(0));
        actions.beginArray();
        while (!actions.atEnd()) {
            QString name, description, keys;
            actions.beginStructure();
            actions >> name >> description >> keys;
            actions.endStructure();
            names << name;
        }
        actions.endArray();
        return names;
    }
    // The reader's Press, by the name the object lists it under; whether the object took it.
    bool press(const Node &node) const
    {
        const int index = int(actions(node).indexOf(QStringLiteral("Press")));
        return index >= 0
            && ask(node, QStringLiteral("org.a11y.atspi.Action"), QStringLiteral("DoAction"), {index}).type()
            == QDBusMessage::ReplyMessage;
    }

private:
    QDBusConnection m_connection;
    mutable QSet<QString> m_silent;
};

} // namespace Atspi
