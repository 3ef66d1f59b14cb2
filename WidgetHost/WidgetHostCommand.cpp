/*
 * Turns the command line into one action and carries it out: listing, adding and removing placed
 * widgets, or drawing one widget to a PNG. chooseOwnEnvironment reads the raw argv, so it can run
 * before a Qt application exists, and sets the platform and scale variables that Qt reads when one
 * is made. parse then builds a WidgetHostCommand from the parsed options and refuses bad
 * combinations with a reason. execute runs that command against the loaded configurations, writing
 * results to out and problems to err, and returns the exit status. Every edit of the list goes
 * through changePlacements, which holds the list's lock from the read through the write and the
 * autostart update.
 */
#include "WidgetHostCommand.h"

#include "LoginItem.h"
#include "OwnEnvironment.h"
#include "PrivateFiles.h"
#include "WidgetPlacements.h"
#include "WidgetRenderer.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QPluginLoader>
#include <QQmlEngine>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>

namespace {
// The word the command line and its messages use for a family. The switch covers the three
// families, so the empty string after it comes only from a value outside them.
QString shortName(WidgetFamily family)
{
    switch (family) {
    case WidgetFamily::systemSmall:
        return QStringLiteral("small");
    case WidgetFamily::systemMedium:
        return QStringLiteral("medium");
    case WidgetFamily::systemLarge:
        return QStringLiteral("large");
    }
    return {};
}

// Joins family words as prose. For example [small, medium, large] gives "small, medium and large",
// [large] gives "large" and an empty list gives "".
QString familyList(const QList<WidgetFamily> &families)
{
    QStringList names;
    for (const WidgetFamily family : families)
        names.append(shortName(family));
    // With no names or one name, joining with nothing gives "" or that one name, with no "and".
    if (names.size() < 2)
        return names.join(QString());
    const QString last = names.takeLast();
    return names.join(QStringLiteral(", ")) + QStringLiteral(" and ") + last;
}

// The first configuration whose kind matches exactly, compared case-sensitively. The pointer
// points into `widgets`, so it is good only while that list stays unchanged.
const WidgetConfiguration *findKind(const QList<WidgetConfiguration> &widgets, const QString &kind)
{
    const auto found = std::find_if(widgets.begin(), widgets.end(),
        [&](const WidgetConfiguration &configuration) { return configuration.kind == kind; });
    return found != widgets.end() ? &*found : nullptr;
}

// The kinds in the list's own order, used to tell the user which kinds exist when a kind is not
// found.
QString knownKinds(const QList<WidgetConfiguration> &widgets)
{
    QStringList kinds;
    for (const WidgetConfiguration &configuration : widgets)
        kinds.append(configuration.kind);
    return kinds.join(QStringLiteral(", "));
}

// Parses "X,Y" and allows spaces around each number, so " 40, -12" gives (40,-12). "40" or "1,2,3"
// splits into the wrong number of parts and gives nothing, as does a non-number or a value beyond
// coordinateLimit in either direction.
std::optional<QPoint> pointNamed(const QString &text)
{
    const QStringList parts = text.split(u',');
    if (parts.size() != 2)
        return std::nullopt;
    bool xOk = false;
    bool yOk = false;
    const int x = parts[0].trimmed().toInt(&xOk);
    const int y = parts[1].trimmed().toInt(&yOk);
    const auto within = [](int v) { return std::abs(v) <= WidgetPlacementFile::coordinateLimit; };
    if (!xOk || !yOk || !within(x) || !within(y))
        return std::nullopt;
    return QPoint(x, y);
}

// Changes the list with its lock held throughout. `edit` changes the
// placements and gives what to say once they are kept, or nothing (having
// said why) to leave the file as it is. The exit status: the list is the
// command's result, so 0 once it is saved, whatever becomes of the autostart entry.
int changePlacements(const WidgetHostCommand &command, QTextStream &out, QTextStream &err,
    const std::function<std::optional<QString>(QList<WidgetPlacement> &)> &edit)
{
    const QString &path = command.placementPath;
    // The lock is held in an optional so that it can be taken inside the try and still be held
    // after it, through the edit, the write and the autostart update, until the function returns.
    std::optional<WidgetListLock> lock;
    WidgetList list;
    try {
        lock.emplace(path);
        QString report;
        // The list is read with the lock held, so no other command can change it between this read
        // and the write below. Whatever check reports goes to err first, even when the edit later
        // succeeds.
        list = WidgetPlacementFile::check(path, &report, WidgetPlacementFile::quietSeconds);
        if (!report.isEmpty())
            err << report << '\n';
    } catch (const FileError &error) {
        err << QStringLiteral("Could not save the widget list %1: %2\n").arg(path, error.description);
        return 1;
    }
    // Never written over: the user may get it back.
    if (list.status == KeptRead::Status::unopenable)
        return 1;
    // The edit may print its own refusal to err and give nothing; the file is then not written and
    // the status is 1.
    const std::optional<QString> done = edit(list.placements);
    if (!done)
        return 1;
    try {
        // A failed write prints only the save error: the edit's success message below is printed
        // only after the write has gone through.
        WidgetPlacementFile::write(path, list.placements, list);
    } catch (const FileError &error) {
        err << QStringLiteral("Could not save the widget list %1: %2\n").arg(path, error.description);
        return 1;
    }
    out << *done;
    // The autostart entry follows the list just saved. A warning or a thrown error here is printed
    // but leaves the status at 0.
    try {
        const QString warning
            = WidgetHostAutostart::follow(list.placements, command.program, command.autostartPath);
        if (!warning.isEmpty())
            err << QStringLiteral("Warning: the autostart entry %1\n").arg(warning);
    } catch (const std::exception &error) {
        err << QStringLiteral("Warning: the widget list is saved, but the autostart entry could not be "
                              "changed: %1\n")
                   .arg(QString::fromUtf8(error.what()));
    }
    return 0;
}

// The kind's configuration when it comes in that family; otherwise says why and gives none.
const WidgetConfiguration *findKindInFamily(
    const QList<WidgetConfiguration> &widgets, const QString &kind, WidgetFamily family, QTextStream &err)
{
    const WidgetConfiguration *configuration = findKind(widgets, kind);
    if (!configuration) {
        err << QStringLiteral("No widget of kind %1; the kinds are %2.\n").arg(kind, knownKinds(widgets));
        return nullptr;
    }
    // A known kind that lacks the family gets, for example, "... comes in small and medium, not
    // large."
    if (!configuration->supports(family)) {
        err << QStringLiteral("%1 (%2) comes in %3, not %4.\n")
                   .arg(configuration->displayName, kind, familyList(configuration->families),
                       shortName(family));
        return nullptr;
    }
    return configuration;
}
// The value after `name` (or after `name=`) on the raw command line, or nothing.
std::optional<QByteArray> rawOption(int argc, char **argv, const char *name)
{
    // Both "--scale 2" and "--scale=2" are accepted, and the first match wins. A bare name as the
    // last argument gives an empty array that still counts as present, so has_value() tells only
    // whether the option was given.
    const QByteArray prefix = QByteArray(name) + '=';
    for (int i = 1; i < argc; ++i) {
        const QByteArray argument(argv[i]);
        if (argument == name)
            return i + 1 < argc ? QByteArray(argv[i + 1]) : QByteArray();
        if (argument.startsWith(prefix))
            return argument.mid(prefix.size());
    }
    return std::nullopt;
}
} // namespace

// Looks beside the program first, then in the folder that ORVEL_WIDGET_PLUGIN_DIR_FROM_PROGRAM
// names relative to the program's folder. cleanPath folds the relative steps, so the path in error
// messages is a plain one.
QStringList WidgetPluginLoader::candidates(const QString &programDirectory)
{
    return {programDirectory + u'/' + fileName,
        QDir::cleanPath(
            programDirectory + QStringLiteral("/" ORVEL_WIDGET_PLUGIN_DIR_FROM_PROGRAM "/") + fileName)};
}

// Tries the paths in order and gives the first one that loads as a WidgetBundle. Each failure adds
// a reason, so when none loads the error reads like "a: not there; b: not a widget bundle".
// Destroying the QPluginLoader does not unload the plugin, so the returned instance lives on after
// the loader is gone.
WidgetBundle *WidgetPluginLoader::load(const QStringList &paths, QString *error)
{
    QStringList reasons;
    for (const QString &path : paths) {
        if (!QFileInfo::exists(path)) {
            reasons.append(path + QStringLiteral(": not there"));
            continue;
        }
        QPluginLoader loader(path);
        // A null result covers both a plugin that failed to load and a root object of another
        // type. An empty errorString is then reported as "not a widget bundle".
        if (auto *bundle = qobject_cast<WidgetBundle *>(loader.instance()))
            return bundle;
        reasons.append(path + QStringLiteral(": ")
            + (loader.errorString().isEmpty() ? QStringLiteral("not a widget bundle")
                                              : loader.errorString()));
    }
    if (error)
        *error = reasons.join(QStringLiteral("; "));
    return nullptr;
}

// Accepts either the short word, such as "small", or the family's raw value from toRawValue. The
// comparison is case-sensitive, and anything else gives nothing.
std::optional<WidgetFamily> WidgetHostCommand::familyNamed(const QString &name)
{
    for (const WidgetFamily family :
        {WidgetFamily::systemSmall, WidgetFamily::systemMedium, WidgetFamily::systemLarge}) {
        if (name == shortName(family) || name == toRawValue(family))
            return family;
    }
    return std::nullopt;
}

std::optional<double> WidgetHostCommand::scaleNamed(const QString &text)
{
    bool ok = false;
    const double scale = text.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(scale) || scale < minScale || scale > maxScale)
        return std::nullopt;
    return scale;
}

// One message shared by parse and chooseOwnEnvironment, so both refusals read the same.
QString WidgetHostCommand::scaleRefusal()
{
    return QStringLiteral("--scale takes a number from %1 to %2").arg(minScale).arg(maxScale);
}

bool WidgetHostCommand::chooseOwnEnvironment(int argc, char **argv, QString *error)
{
    // Only running the host shows windows: the commands draw and edit files,
    // without a display. Running takes X11 as the app does (XWayland on a
    // Wayland session), since a Wayland client cannot place its own windows.
    bool runs = true;
    // runs stays true only when none of these options appears at all. So plain running and
    // --gallery keep a display platform, while --scale and --plugin alone do not count as
    // commands.
    for (const char *command : {"--add", "--remove", "--list", "--render", "--help", "-h"})
        runs = runs && !rawOption(argc, argv, command);
    // Placing a widget asks the screen for its work area when there is one.
    const bool adds = rawOption(argc, argv, "--add").has_value();
    // A platform the user has already set is left as it is. Otherwise: --add with DISPLAY gets
    // "xcb;offscreen", so Qt falls back to offscreen when X cannot start; any other command gets
    // "offscreen"; running with DISPLAY gets "xcb"; running without DISPLAY is left to Qt's
    // default.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        const bool display = !qEnvironmentVariableIsEmpty("DISPLAY");
        if (adds && display)
            OwnEnvironment::set("QT_QPA_PLATFORM", "xcb;offscreen");
        else if (!runs)
            OwnEnvironment::set("QT_QPA_PLATFORM", "offscreen");
        else if (display)
            OwnEnvironment::set("QT_QPA_PLATFORM", "xcb");
    }
    // Checked before anything is drawn at that scale.
    if (const auto scale = rawOption(argc, argv, "--scale")) {
        if (!scaleNamed(QString::fromLocal8Bit(*scale))) {
            if (error)
                *error = scaleRefusal();
            return false;
        }
        // The raw text is passed on as given, so "--scale=2" sets QT_SCALE_FACTOR to "2".
        OwnEnvironment::set("QT_SCALE_FACTOR", *scale);
    }
    return true;
}

// The text that --help prints; the options parse accepts are listed here, since the options
// themselves carry no descriptions.
QString WidgetHostCommand::usage()
{
    return QStringLiteral(
        "Usage: orvel-widget-host [command]\n"
        "Without a command, shows the placed widgets on the desktop.\n"
        "\n"
        "  --gallery                           shows the widgets there are, to add them\n"
        "  --list                              the placed widgets and the kinds of widgets\n"
        "  --add KIND --family F [--at X,Y] [--screen NAME]\n"
        "                                      places a widget (F: small, medium or large)\n"
        "  --remove N                          removes the widget numbered N by --list\n"
        "  --render KIND --family F --mode M [--placeholder] --out FILE.png\n"
        "                                      draws a widget (M: fullColor, accented or vibrant)\n"
        "  --scale S                           draws pictures S times larger\n"
        "  --plugin PATH                       loads the widgets from PATH\n");
}

std::optional<WidgetHostCommand> WidgetHostCommand::parse(const QStringList &arguments, QString *error)
{
    QCommandLineParser parser;
    const QCommandLineOption add(QStringLiteral("add"), QString(), QStringLiteral("KIND"));
    const QCommandLineOption remove(QStringLiteral("remove"), QString(), QStringLiteral("N"));
    const QCommandLineOption list(QStringLiteral("list"));
    const QCommandLineOption gallery(QStringLiteral("gallery"));
    const QCommandLineOption render(QStringLiteral("render"), QString(), QStringLiteral("KIND"));
    const QCommandLineOption family(QStringLiteral("family"), QString(), QStringLiteral("F"));
    const QCommandLineOption mode(QStringLiteral("mode"), QString(), QStringLiteral("M"));
    const QCommandLineOption at(QStringLiteral("at"), QString(), QStringLiteral("X,Y"));
    const QCommandLineOption screen(QStringLiteral("screen"), QString(), QStringLiteral("NAME"));
    const QCommandLineOption placeholder(QStringLiteral("placeholder"));
    const QCommandLineOption out(QStringLiteral("out"), QString(), QStringLiteral("FILE"));
    const QCommandLineOption plugin(QStringLiteral("plugin"), QString(), QStringLiteral("PATH"));
    const QCommandLineOption scale(QStringLiteral("scale"), QString(), QStringLiteral("S"));
    const QCommandLineOption help(QStringList{QStringLiteral("h"), QStringLiteral("help")});
    parser.addOptions({add, remove, list, gallery, render, family, mode, at, screen, placeholder, out, plugin,
        scale, help});
    const auto fail = [error](const QString &reason) -> std::optional<WidgetHostCommand> {
        if (error)
            *error = reason;
        return std::nullopt;
    };
    // Unknown options and options missing their value fail here with the parser's own text.
    if (!parser.parse(arguments))
        return fail(parser.errorText());
    if (!parser.positionalArguments().isEmpty())
        return fail(QStringLiteral("unexpected argument: ") + parser.positionalArguments().first());

    WidgetHostCommand command;
    command.plugin = parser.value(plugin);
    command.placementPath = WidgetPlacementFile::standardPath();
    command.autostartPath = WidgetHostAutostart::standardPath();
    // When no QCoreApplication exists yet, program is left empty.
    command.program = QCoreApplication::instance() ? QCoreApplication::applicationFilePath() : QString();
    // At most one action may be given. With none, the command keeps its default action, which
    // execute treats as running the host.
    const int actions = int(parser.isSet(add)) + int(parser.isSet(remove)) + int(parser.isSet(list))
        + int(parser.isSet(render)) + int(parser.isSet(help)) + int(parser.isSet(gallery));
    if (actions > 1)
        return fail(QStringLiteral("give one of --gallery, --add, --remove, --list, --render"));
    // Help is answered before any other option is checked, so "--help --scale 99" still prints the
    // usage.
    if (parser.isSet(help)) {
        command.action = Action::help;
        return command;
    }
    // --scale and --family are checked whatever the action. A valid family given to an action that
    // does not use it is simply kept.
    if (parser.isSet(scale) && !scaleNamed(parser.value(scale)))
        return fail(scaleRefusal());
    if (parser.isSet(family)) {
        command.family = familyNamed(parser.value(family));
        if (!command.family)
            return fail(QStringLiteral("no family \"%1\": small, medium or large").arg(parser.value(family)));
    }
    if (parser.isSet(gallery)) {
        command.action = Action::gallery;
    } else if (parser.isSet(list)) {
        command.action = Action::list;
    } else if (parser.isSet(remove)) {
        command.action = Action::remove;
        bool ok = false;
        // "3" is accepted, while "0", "-1" and "x" are refused here. Whether the number exceeds
        // the list's size can only be checked in execute, against the list as read under the lock.
        command.index = parser.value(remove).toInt(&ok);
        if (!ok || command.index < 1)
            return fail(QStringLiteral("--remove takes the number --list shows"));
    } else if (parser.isSet(add)) {
        command.action = Action::add;
        command.kind = parser.value(add);
        if (!command.family)
            return fail(QStringLiteral("--add needs --family small, medium or large"));
        // --at is optional; without it execute picks the next free place.
        if (parser.isSet(at)) {
            command.at = pointNamed(parser.value(at));
            if (!command.at)
                return fail(QStringLiteral("--at takes X,Y in points, each from -%1 to %1")
                                .arg(WidgetPlacementFile::coordinateLimit));
        }
        // Empty when --screen is not given, which --list shows as the primary screen.
        command.screen = parser.value(screen);
    } else if (parser.isSet(render)) {
        command.action = Action::render;
        command.kind = parser.value(render);
        if (!command.family)
            return fail(QStringLiteral("--render needs --family small, medium or large"));
        // The mode must match a raw value of WidgetRenderingMode exactly.
        const auto parsedMode = fromRawValue<WidgetRenderingMode>(parser.value(mode));
        if (!parsedMode)
            return fail(QStringLiteral("--render needs --mode fullColor, accented or vibrant"));
        command.mode = *parsedMode;
        command.placeholder = parser.isSet(placeholder);
        command.output = parser.value(out);
        if (command.output.isEmpty())
            return fail(QStringLiteral("--render needs --out FILE.png"));
    }
    return command;
}

int WidgetHostCommand::execute(
    const QList<WidgetConfiguration> &widgets, QTextStream &out, QTextStream &err) const
{
    // What saves killed midway left beside the autostart entry; the list's
    // own go when it is checked (or, for --list, just below).
    if (action == Action::list || action == Action::add || action == Action::remove)
        PrivateFiles::removeLeftovers(autostartPath);
    // Running the host and the gallery have no work here and give 0.
    switch (action) {
    case Action::run:
    case Action::gallery:
        return 0;
    case Action::help:
        out << usage();
        return 0;
    case Action::list: {
        // The first read takes no lock. Only a list that is not usable is read again by check,
        // which may set the file aside, and that second read holds the lock unless the file cannot
        // be opened at all.
        PrivateFiles::removeLeftovers(placementPath);
        WidgetList list = WidgetPlacementFile::read(placementPath);
        if (!list.usable()) {
            try {
                // Set aside with the lock held, so that two commands do not both move it.
                std::optional<WidgetListLock> lock;
                if (list.status != KeptRead::Status::unopenable)
                    lock.emplace(placementPath);
                QString report;
                list = WidgetPlacementFile::check(placementPath, &report, WidgetPlacementFile::quietSeconds);
                if (!report.isEmpty())
                    err << report << '\n';
            } catch (const FileError &error) {
                err << QStringLiteral("Could not read the widget list %1: %2\n")
                           .arg(placementPath, error.description);
                return 1;
            }
            // A list that cannot be opened is left alone and is not listed as empty.
            if (list.status == KeptRead::Status::unopenable)
                return 1;
        }
        const QList<WidgetPlacement> &placements = list.placements;
        out << (placements.isEmpty() ? QStringLiteral("No widgets placed.\n")
                                     : QStringLiteral("Placed widgets:\n"));
        // Numbered from 1, the same numbers --remove takes.
        for (qsizetype i = 0; i < placements.size(); ++i) {
            const WidgetPlacement &placement = placements[i];
            // A placed kind that the loaded widgets lack is shown as "unknown" and not dropped, so
            // the numbering still matches the file.
            const WidgetConfiguration *configuration = findKind(widgets, placement.kind);
            out << QStringLiteral("  %1. %2 (%3), %4, %5 at %6,%7\n")
                       .arg(i + 1)
                       .arg(configuration ? configuration->displayName : QStringLiteral("unknown"),
                           placement.kind, shortName(placement.family),
                           placement.screen.isEmpty() ? QStringLiteral("primary screen")
                                                      : QStringLiteral("screen ") + placement.screen)
                       .arg(placement.position.x())
                       .arg(placement.position.y());
        }
        out << "Widgets:\n";
        for (const WidgetConfiguration &configuration : widgets) {
            out << QStringLiteral("  %1: %2 %3 Families: %4.\n")
                       .arg(configuration.kind, configuration.displayName + u'.', configuration.description,
                           familyList(configuration.families));
        }
        return 0;
    }
    case Action::add: {
        const WidgetConfiguration *configuration = findKindInFamily(widgets, kind, *family, err);
        if (!configuration)
            return 1;
        return changePlacements(*this, out, err, [&](QList<WidgetPlacement> &placements) {
            const QSize size = WidgetMetrics::size(*family);
            // With --at and a known work area, the point is clamped so the widget fits inside the
            // area. With --at and no area, the point is kept as given. Without --at, nextPosition
            // picks a free place among the existing placements on that screen.
            const QPoint position = at ? (area ? WidgetPlacementFile::clamped(*at, size, *area) : *at)
                                       : WidgetPlacementFile::nextPosition(placements, screen, *family, area);
            // Appended last, so its number in --list is the list's new size, which is the number
            // printed.
            placements.append(WidgetPlacement{kind, *family, screen, position});
            return std::optional(QStringLiteral("Placed %1 (%2) as widget %3 at %4,%5.\n")
                                     .arg(configuration->displayName, shortName(*family))
                                     .arg(placements.size())
                                     .arg(position.x())
                                     .arg(position.y()));
        });
    }
    case Action::remove:
        return changePlacements(
            *this, out, err, [&](QList<WidgetPlacement> &placements) -> std::optional<QString> {
                // Checked against the list as read under the lock. For example, index 3 with two
                // widgets placed is refused, and the file is left as it was.
                if (index > placements.size()) {
                    err << QStringLiteral("There is no widget %1; --list shows %2.\n")
                               .arg(index)
                               .arg(placements.size());
                    return std::nullopt;
                }
                // --list numbers from 1, so widget N is at position N-1.
                const WidgetPlacement removed = placements.takeAt(index - 1);
                return QStringLiteral("Removed widget %1 (%2).\n").arg(index).arg(removed.kind);
            });
    case Action::render: {
        const WidgetConfiguration *configuration = findKindInFamily(widgets, kind, *family, err);
        if (!configuration)
            return 1;
        // --placeholder draws the kind's placeholder entry; otherwise its snapshot entry is drawn.
        const WidgetEntry entry = placeholder ? configuration->placeholder() : configuration->snapshot();
        // Each render gets an engine of its own, with the renderer's modules registered before any
        // drawing.
        QQmlEngine engine;
        WidgetRenderer::registerModules(engine);
        QString error;
        const QImage picture
            = WidgetRenderer::render(engine, *configuration, entry, {*family, mode, false}, &error);
        // A null picture means the drawing failed, and render has filled in error.
        if (picture.isNull()) {
            err << QStringLiteral("The widget could not be drawn: %1\n").arg(error);
            return 1;
        }
        if (!picture.save(output, "PNG")) {
            err << QStringLiteral("Cannot write %1\n").arg(output);
            return 1;
        }
        return 0;
    }
    }
    // Reached only by an action value outside the cases handled above.
    return 0;
}
