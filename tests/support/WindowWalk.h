#pragma once

#include "AccessibleTree.h"
#include "FocusWalk.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QGuiApplication>
#include <QPointer>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <functional>
#include <gtest/gtest.h>
#include <string>

// A window walked as a keyboard user and a screen reader's user walk it: Tab
// and Shift+Tab round it, each control the keyboard reaches showing and
// ringed; Return, keypad Enter and Space press each button as a click does,
// once even held down, and so does a reader's Press; a sheet a press opens is walked the same way
// and gives the keyboard back to its opener when Escape closes it, and so
// does Orvel's question when a press puts it (answered by Escape and by
// Return on each button, each press of its opener asking it); a window handed
// the keyboard by a command has it on the control given, ringed; after each
// key the keyboard is on a control that shows, enabled and ringed; every
// control the reader hears has a name, every text on screen is heard as a
// name, description or value of its own.
//
// Pressing changes a window: the next control is pressed in the window as
// the last press left it while that control still shows there, and only
// otherwise is the window asked for afresh. Give the walk a function that
// shows the window in the state to walk, active.
//     WindowWalk::walk([&] { show(); return WindowWalk::Scene{view->window()}; });
namespace WindowWalk {

struct Scene {
    QPointer<QQuickWindow> window;
    // The control whose press opened the sheet walked, if one is.
    QPointer<QQuickItem> opener;
    // The control a keyboard command handed the keyboard to as the window
    // was shown ("Show player"): it has it, ringed.
    QPointer<QQuickItem> given = nullptr;
};
using Opener = std::function<Scene()>;

inline std::string describe(const QQuickItem *item)
{
    if (!item)
        return "nothing";
    QString text = item->property("text").toString();
    if (text.isEmpty())
        text = item->property("title").toString();
    return (
        QString::fromLatin1(item->metaObject()->className()) + " '" + item->objectName() + "' '" + text + "'")
        .toStdString();
}

// The popup item (a sheet, a dialog, a menu) the item stands in, if any.
inline QQuickItem *popupOf(QQuickItem *item)
{
    for (; item; item = item->parentItem())
        if (item->inherits("QQuickPopupItem"))
            return item;
    return nullptr;
}

// Seen: visible and not transparent up to the window, of some size, and
// overlapping the window.
inline bool showing(QQuickItem *item)
{
    if (!item || !item->window() || item->width() <= 0 || item->height() <= 0)
        return false;
    for (QQuickItem *above = item; above; above = above->parentItem())
        if (!above->isVisible() || above->opacity() <= 0)
            return false;
    const QRectF area = item->mapRectToScene(item->boundingRect());
    return QRectF(QPointF(), item->window()->size()).intersects(area);
}

// An editable text marks its focus with its caret and its own border.
inline bool isTextField(const QQuickItem *item)
{
    return item && (item->inherits("QQuickTextInput") || item->inherits("QQuickTextEdit"));
}

inline bool isButton(QQuickItem *item)
{
    return item && item->inherits("QQuickAbstractButton");
}

// What the window's keyboard is on, and that it shows: seen, ringed, the ring
// whole inside the window and every item that clips it.
inline void checkFocused(QQuickWindow *window, const std::string &when)
{
    QQuickItem *focused = window->activeFocusItem();
    if (!focused || focused == window->contentItem()) {
        ADD_FAILURE() << when << ": the keyboard is on nothing";
        return;
    }
    const std::string what = when + ": " + describe(focused);
    EXPECT_TRUE(showing(focused)) << what << " has the keyboard but is not showing";
    EXPECT_TRUE(focused->isEnabled()) << what << " has the keyboard but is dimmed";
    if (isTextField(focused))
        return;
    QQuickItem *ring = FocusWalk::ringOf(focused);
    if (!ring || !ring->isVisible()) {
        ADD_FAILURE() << what << " has the keyboard without its ring";
        return;
    }
    const QRectF drawn = ring->mapRectToScene(ring->boundingRect());
    EXPECT_TRUE(QRectF(QPointF(), window->size()).contains(drawn)) << what << " rings outside the window";
    for (QQuickItem *above = focused->parentItem(); above; above = above->parentItem())
        if (above->clip()) {
            EXPECT_TRUE(above->mapRectToScene(above->boundingRect()).contains(drawn))
                << what << " rings outside " << describe(above);
        }
}

// One press of Tab or Shift+Tab in the window, the control reached checked.
inline QQuickItem *tabStep(QQuickWindow *window, bool backwards, const std::string &what)
{
    QTest::keyClick(
        window, backwards ? Qt::Key_Backtab : Qt::Key_Tab, backwards ? Qt::ShiftModifier : Qt::NoModifier);
    QCoreApplication::processEvents();
    QQuickItem *focused = window->activeFocusItem();
    checkFocused(window, what);
    return focused;
}

// The controls Tab (or Shift+Tab) reaches, round to where it started, the
// first of them last. Empty, with a failure, when the keyboard lands on
// nothing or never comes round.
inline QList<QQuickItem *> round(QQuickWindow *window, bool backwards = false, int most = 300)
{
    QList<QQuickItem *> reached;
    QQuickItem *start = nullptr;
    for (int i = 0; i < most; ++i) {
        QQuickItem *focused
            = tabStep(window, backwards, (backwards ? "Shift+Tab " : "Tab ") + std::to_string(i + 1));
        if (!focused)
            return {};
        if (!start)
            start = focused;
        else if (focused == start)
            return reached;
        reached << focused;
    }
    ADD_FAILURE() << "the keyboard never came round in " << most << " presses";
    return {};
}

// Tab round the window, then Shift+Tab round it, the second the first
// backwards (both start one past where the keyboard was: compared as rings).
// The Tab round, in order.
inline QList<QQuickItem *> tabRound(QQuickWindow *window)
{
    const QList<QQuickItem *> forth = round(window);
    QList<QQuickItem *> back = round(window, true);
    std::reverse(back.begin(), back.end());
    if (!forth.isEmpty()) {
        const qsizetype at = back.indexOf(forth.first());
        if (at > 0)
            back = back.mid(at) + back.mid(0, at);
        EXPECT_EQ(back, forth) << "Shift+Tab does not go Tab's round backwards";
    }
    return forth;
}

// The accessibility interface of a control, or of the nearest item above it
// that has one.
inline QAccessibleInterface *accessibleOf(QQuickItem *item)
{
    return item ? QAccessible::queryAccessibleInterface(item) : nullptr;
}

inline bool isControlRole(QAccessible::Role role)
{
    switch (role) {
    case QAccessible::Button:
    case QAccessible::CheckBox:
    case QAccessible::RadioButton:
    case QAccessible::ComboBox:
    case QAccessible::EditableText:
    case QAccessible::Slider:
    case QAccessible::SpinBox:
    case QAccessible::Link:
    case QAccessible::PageTab:
    case QAccessible::PageTabList:
    case QAccessible::MenuItem:
        return true;
    default:
        return false;
    }
}

// The texts shown on screen: every Text item that shows some words and
// that the view did not hide from readers as a picture's part.
inline QList<QQuickItem *> shownTexts(QQuickItem *root)
{
    QList<QQuickItem *> found;
    if (root->inherits("QQuickText") && showing(root)
        && !root->property("text").toString().trimmed().isEmpty())
        found << root;
    for (QQuickItem *child : root->childItems())
        found << shownTexts(child);
    return found;
}

// Hidden from readers on purpose (Accessible.ignored), there or above.
inline bool ignoredByReaders(QQuickItem *item)
{
    for (; item; item = item->parentItem())
        for (QObject *child : item->children())
            if (child->inherits("QQuickAccessibleAttached") && child->property("ignored").toBool())
                return true;
    return false;
}

// A node's name. Qt names a button by its text only while a reader is
// running, which the offscreen platform never reports: read it as one would.
inline QString nameOf(QAccessibleInterface *node)
{
    const QString name = node->text(QAccessible::Name);
    if (!name.isEmpty() || !node->object() || !node->object()->inherits("QQuickAbstractButton"))
        return name;
    return node->object()->property("text").toString();
}

// What a reader hears of a window: every shown control named (a text field by
// the label shown beside it), every text on screen somewhere in what it hears.
inline void checkHeard(QQuickWindow *window, QQuickItem *root, const std::string &where)
{
    QList<QAccessibleInterface *> heard = AccessibleTree::onVisibleItems(AccessibleTree::shown(window));
    heard.removeIf([root](QAccessibleInterface *node) {
        auto *item = qobject_cast<QQuickItem *>(node->object());
        return item != root && !root->isAncestorOf(item);
    });
    QStringList spoken;
    for (QAccessibleInterface *node : heard)
        for (const QString &said :
            {nameOf(node), node->text(QAccessible::Description), node->text(QAccessible::Value)})
            spoken << said.trimmed();
    QStringList onScreen;
    for (QQuickItem *text : shownTexts(root))
        onScreen << text->property("text").toString();
    for (QAccessibleInterface *node : heard) {
        auto *item = qobject_cast<QQuickItem *>(node->object());
        if (!isControlRole(node->role()) || !showing(item))
            continue;
        const QString name = nameOf(node);
        EXPECT_FALSE(name.trimmed().isEmpty()) << where << ": " << describe(item) << " has no name";
        if (node->role() == QAccessible::EditableText) {
            EXPECT_TRUE(onScreen.contains(name))
                << where << ": the text field " << describe(item) << " is named '" << name.toStdString()
                << "', not by a label on screen";
        }
    }
    for (QQuickItem *text : shownTexts(root)) {
        if (ignoredByReaders(text))
            continue;
        const QString words = text->property("text").toString().trimmed();
        EXPECT_TRUE(spoken.contains(words))
            << where << ": '" << words.toStdString() << "' is shown but not heard";
    }
}

// The controls that hold a state, each found by its QML type or its name,
// and where it keeps the state: an on/off control, or one choice of several.
struct Holder {
    const char *type; // a QML type, or "" to find it by name
    const char *name; // its object name, or the name's start with a trailing '*'
    const char *state; // a property path from the control, "parent." and map keys allowed
    bool choice;
    bool turnsAtOnce = true; // the player's wait for Spotify's answer
};
inline const Holder holders[] = {{"FunctionButton", "", "isOn", false, false},
    {"SurfaceChoiceCard", "", "isOn", false}, {"", "switch", "parent.isOn", false},
    {"", "keepOpen", "selected", false}, {"ChoiceCard", "", "selected", true},
    {"SectionRow", "", "selected", true}, {"", "card-*", "modelData.selected", true},
    {"", "scopeButton", "modelData.selected", true}, {"", "styleChip", "modelData.selected", true},
    {"", "paletteChip", "modelData.selected", true}, {"", "iconChoice", "modelData.selected", true},
    {"", "glyph-*", "chosen", true}, {"", "segment-*", "chosen", true}};

inline const Holder *holderOf(QQuickItem *item)
{
    for (const Holder &holder : holders) {
        if (*holder.type) {
            for (const QMetaObject *type = item->metaObject(); type; type = type->superClass())
                if (QString::fromLatin1(type->className()).startsWith(QLatin1String(holder.type) + "_QML"))
                    return &holder;
            continue;
        }
        const QString name = QString::fromLatin1(holder.name);
        if (name.endsWith('*') ? item->objectName().startsWith(name.chopped(1)) : item->objectName() == name)
            return &holder;
    }
    return nullptr;
}

inline bool stateOf(QQuickItem *item, const Holder &holder)
{
    QObject *object = item;
    QVariant value;
    for (const QString &step : QString::fromLatin1(holder.state).split('.')) {
        if (step == QLatin1String("parent")) {
            object = item->parentItem();
            continue;
        }
        value = value.isValid() ? value.toMap().value(step) : object->property(step.toLatin1());
    }
    return value.toBool();
}

// What a reader is told of each on/off control and each choice: a check box
// or a radio button, checked as it stands from the first moment, never a
// word; an on/off control's Toggle turns it and its checked state follows.
inline void checkStates(QQuickWindow *window, QQuickItem *root, const std::string &where)
{
    static const QStringList words{"On", "Off", "Selected", "Not selected", "Enabled", "Disabled"};
    for (QAccessibleInterface *node : AccessibleTree::onVisibleItems(AccessibleTree::shown(window))) {
        auto *item = qobject_cast<QQuickItem *>(node->object());
        if (!item || (item != root && !root->isAncestorOf(item)) || !showing(item))
            continue;
        const std::string what = where + ", " + describe(item);
        for (const QAccessible::Text text : {QAccessible::Description, QAccessible::Value})
            EXPECT_FALSE(words.contains(node->text(text))) << what << " says its state as a word";
        EXPECT_FALSE(words.contains(nameOf(node))) << what << " is a state's word heard on its own";
        const Holder *holder = holderOf(item);
        if (!holder)
            continue;
        const bool on = stateOf(item, *holder);
        EXPECT_EQ(node->role(), holder->choice ? QAccessible::RadioButton : QAccessible::CheckBox)
            << what << " is told as another kind of control";
        EXPECT_EQ(node->state().checked, on) << what << " tells another state than its own";
        QAccessibleActionInterface *actions = node->actionInterface();
        if (holder->choice || !item->isEnabled() || !actions)
            continue;
        EXPECT_TRUE(actions->actionNames().contains(QAccessibleActionInterface::toggleAction()))
            << what << " offers no Toggle";
        if (!holder->turnsAtOnce)
            continue;
        // Turned and back, as a reader's Toggle turns it.
        for (const bool turned : {!on, on}) {
            actions->doAction(QAccessibleActionInterface::toggleAction());
            QCoreApplication::processEvents();
            EXPECT_EQ(stateOf(item, *holder), turned) << what << ": Toggle did not turn it";
            EXPECT_EQ(node->state().checked, turned) << what << ": the checked state did not follow";
        }
    }
}

struct Options {
    // Whether a control is pressed by Return, keypad Enter, Space and a
    // reader's Press; by default every button is.
    std::function<bool(QQuickItem *)> pressable = isButton;
    // What shows the press happened: the control's clicked() by default.
    const char *pressedSignal = "clicked()";
    // The controls whose press puts Orvel's question: each press of one must
    // put it, and the window must have one.
    std::function<bool(QQuickItem *)> asks = nullptr;
    // Runs the work the app left pending (its clock), as an answer does.
    std::function<void()> settle = nullptr;
    // Whether controls are pressed at all; without, only the Tab rounds and
    // what a reader hears are walked (a look's rings, say).
    bool presses = true;
};

// A button whose label is one of `labels`, whole.
inline std::function<bool(QQuickItem *)> labelled(const QStringList &labels)
{
    return [labels](QQuickItem *item) {
        return isButton(item) && labels.contains(item->property("text").toString());
    };
}

inline const char *keyName(Qt::Key key)
{
    return key == Qt::Key_Return ? "Return" : key == Qt::Key_Enter ? "keypad Enter" : "Space";
}

// Where the keyboard must be after a press that closed the sheet `scene`
// stood in: back on its opener, ringed.
inline void checkGivenBack(const Scene &scene, const std::string &when)
{
    if (!scene.opener) {
        ADD_FAILURE() << when << ": the sheet's opener is gone";
        return;
    }
    EXPECT_EQ(scene.window->activeFocusItem(), scene.opener.data())
        << when << ": the keyboard is on " << describe(scene.window->activeFocusItem())
        << ", not on the opener " << describe(scene.opener);
    checkFocused(scene.window, when);
}

// Answers by key Orvel's question (a modal dialog run while a press is
// handled) once it has the keyboard, as a window manager gives it.
struct Answering {
    QTimer timer;
    bool answered = false;
    explicit Answering(const QList<Qt::Key> &answer)
    {
        QObject::connect(&timer, &QTimer::timeout, [this, answer] {
            QWindow *question = QGuiApplication::modalWindow();
            if (!question || !question->isVisible())
                return;
            if (!question->isActive())
                return question->requestActivate();
            answered = true;
            for (const Qt::Key typed : answer)
                QTest::keyClick(question, typed);
        });
        timer.start(0);
    }
    // Whether one was answered, the keyboard then given back to `window`.
    bool back(QQuickWindow *window)
    {
        timer.stop();
        if (answered) {
            EXPECT_TRUE(QTest::qWaitFor([window] { return QGuiApplication::focusWindow() == window; }, 2000))
                << "the keyboard did not come back from the question";
        }
        QCoreApplication::processEvents();
        return answered;
    }
};

// Presses a key as the keyboard does, then lets what it queued run (no
// time passes: only posted work). Return, keypad Enter and Space are held
// long enough to repeat twice, which X tells as presses only: one press all
// the same. A question the press puts is answered by Escape after Return, by
// Return on its first button after keypad Enter, on its second after Space.
inline bool key(QQuickWindow *window, Qt::Key key)
{
    Answering answering(key == Qt::Key_Return ? QList{Qt::Key_Escape}
            : key == Qt::Key_Enter            ? QList{Qt::Key_Return}
                                              : QList{Qt::Key_Tab, Qt::Key_Return});
    const Qt::KeyboardModifiers modifiers = key == Qt::Key_Backtab ? Qt::ShiftModifier
        : key == Qt::Key_Enter                                     ? Qt::KeypadModifier
                                                                   : Qt::NoModifier;
    if (key != Qt::Key_Return && key != Qt::Key_Enter && key != Qt::Key_Space) {
        QTest::keyClick(window, key, modifiers);
    } else {
        const QString text = key == Qt::Key_Space ? QStringLiteral(" ") : QStringLiteral("\r");
        for (int press = 0; press < 3; ++press)
            QTest::simulateEvent(window, true, key, modifiers, text, press > 0);
        QTest::simulateEvent(window, false, key, modifiers, text, false);
    }
    QCoreApplication::processEvents();
    return answering.back(window);
}

// Whether a control reached before can be pressed again where it stands:
// the window as it was left, the control still showing in the sheet walked
// (or the window, with no sheet open).
inline bool stillThere(const Scene &scene, QQuickItem *control, QQuickItem *sheet)
{
    if (!scene.window || !control || !scene.window->isActive() || !showing(control) || !control->isEnabled())
        return false;
    return popupOf(scene.window->activeFocusItem()) == sheet && popupOf(control) == sheet;
}

inline void walk(
    const Opener &open, const Options &options = {}, const std::string &where = "window", int depth = 0);

// Walks the sheet the press of the `index`th control opens, then checks that
// Escape closes it and gives the keyboard back.
inline void walkSheet(const Opener &reachOpener, const Options &options, const std::string &where, int depth)
{
    const Opener sheet = [reachOpener] {
        Scene scene = reachOpener();
        key(scene.window, Qt::Key_Space);
        return Scene{scene.window, scene.opener};
    };
    walk(sheet, options, where, depth + 1);
    const Scene scene = sheet();
    key(scene.window, Qt::Key_Escape);
    EXPECT_EQ(popupOf(scene.window->activeFocusItem()), nullptr) << where << ": Escape left the sheet open";
    checkGivenBack(scene, where + ", Escape");
}

inline void walkShown(const Opener &open, const Options &options, const std::string &where, int depth);

// Walks the window `open` shows: its Tab round, what a reader hears, and
// every press of every control, with the sheets those open. A press that
// leaves the control showing is followed by the next one in the same
// window; only where a press took it away is the window shown afresh. A
// window that does not show fails the walk, which ends there.
void walk(const Opener &open, const Options &options, const std::string &where, int depth)
{
    struct NotShown { };
    const Opener shown = [&] {
        const Scene scene = open();
        if (!scene.window)
            throw NotShown();
        return scene;
    };
    try {
        walkShown(shown, options, where, depth);
    } catch (const NotShown &) {
        ADD_FAILURE() << where << ": the window did not show";
    }
}

void walkShown(const Opener &open, const Options &options, const std::string &where, int depth)
{
    // As under a screen reader: controls name themselves only then.
    const AccessibleTree::Reading reading;
    Scene scene = open();
    if (scene.given) {
        EXPECT_EQ(scene.window->activeFocusItem(), scene.given.data())
            << where << ": the keyboard is on " << describe(scene.window->activeFocusItem()) << ", not on "
            << describe(scene.given);
        checkFocused(scene.window, where + ", handed the keyboard");
    }
    QQuickItem *const sheet = popupOf(scene.window->activeFocusItem());
    if (depth > 0 && !sheet) {
        ADD_FAILURE() << where << ": the sheet took no keyboard";
        return;
    }
    checkHeard(scene.window, sheet ? sheet : scene.window->contentItem(), where);
    checkStates(scene.window, sheet ? sheet : scene.window->contentItem(), where);
    QList<QPointer<QQuickItem>> controls;
    for (QQuickItem *control : tabRound(scene.window))
        controls << control;
    if (!options.presses)
        return;
    QPointer<QQuickItem> sheetNow = sheet;
    // The `index`th control of the round, focused as Tab focuses it; `afresh`, in the window shown anew.
    const auto focusControl = [&](qsizetype index, bool afresh = false) -> QQuickItem * {
        QQuickItem *control = controls.value(index);
        if (!afresh && stillThere(scene, control, sheetNow)) {
            control->forceActiveFocus(Qt::TabFocusReason);
            return control;
        }
        scene = open();
        sheetNow = popupOf(scene.window->activeFocusItem());
        // Shown afresh: the round's controls are new ones, reached again by Tab.
        const QList<QQuickItem *> fresh = round(scene.window);
        for (qsizetype at = 0; at < controls.size(); ++at)
            controls[at] = fresh.value(at);
        control = controls.value(index);
        if (control)
            control->forceActiveFocus(Qt::TabFocusReason);
        return control;
    };
    if (options.asks && depth == 0 && std::none_of(controls.cbegin(), controls.cend(), options.asks))
        ADD_FAILURE() << where << ": no control puts the question";
    for (qsizetype index = 0; index < controls.size(); ++index) {
        QPointer<QQuickItem> control = focusControl(index);
        const std::string what = where + ", " + describe(control);
        if (!control || !options.pressable(control))
            continue;
        for (const Qt::Key pressKey : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Space}) {
            // An answer changes the app (consent given or refused): each press that asks starts afresh.
            const bool asker = options.asks && control && options.asks(control);
            if (!control || !scene.window || scene.window->activeFocusItem() != control
                || (asker && pressKey != Qt::Key_Return))
                control = focusControl(index, asker);
            if (!control)
                break;
            QQuickItem *const before = popupOf(control);
            QSignalSpy pressed(control.data(), QByteArray("2") + options.pressedSignal);
            const bool asked = key(scene.window, pressKey);
            const std::string when
                = what + ", " + keyName(pressKey) + (asked ? ", the question answered" : "");
            EXPECT_EQ(pressed.count(), 1) << when << " did not press it";
            EXPECT_TRUE(asked || !asker) << when << " put no question";
            // The question's opener takes the keyboard back once it can: once the answer's work is
            // done it shows enabled and has it, unless the answer took it away (a refusal shows "Ask Again").
            if (asked && control) {
                if (options.settle)
                    options.settle();
                QCoreApplication::processEvents();
                EXPECT_TRUE(control->isEnabled() || !showing(control)) << when << ": the opener stays dimmed";
                if (showing(control)) {
                    EXPECT_EQ(scene.window->activeFocusItem(), control.data())
                        << when << ": the keyboard is on " << describe(scene.window->activeFocusItem());
                }
            }
            QQuickItem *const after = popupOf(scene.window->activeFocusItem());
            if (after && after != before) {
                // A sheet opened: walked once, from the first key; its own sheets only closed.
                if (pressKey == Qt::Key_Return && depth == 0)
                    walkSheet(
                        [&] {
                            QQuickItem *opener = focusControl(index);
                            return Scene{scene.window, opener};
                        },
                        options, when, depth);
                else
                    key(scene.window, Qt::Key_Escape);
                continue;
            }
            // A press that showed another window (and gave it the keyboard) is its own.
            if (!scene.window->isActive())
                continue;
            if (depth > 0 && !after && scene.window->activeFocusItem() != control) {
                checkGivenBack(scene, when + " closed the sheet");
                continue;
            }
            checkFocused(scene.window, when);
        }
    }
    // A reader's Press acts as a click, on every control that offers it.
    // The nodes are found once; a window shown afresh has them at the same
    // places in its tree.
    scene = open();
    sheetNow = popupOf(scene.window->activeFocusItem());
    QList<qsizetype> offered;
    QList<QPointer<QQuickItem>> pressable;
    const QList<QAccessibleInterface *> nodes = AccessibleTree::all(scene.window);
    for (qsizetype at = 0; at < nodes.size(); ++at) {
        QAccessibleActionInterface *actions = nodes[at]->actionInterface();
        auto *item = qobject_cast<QQuickItem *>(nodes[at]->object());
        if (actions && item && showing(item) && options.pressable(item)
            && actions->actionNames().contains(QAccessibleActionInterface::pressAction())
            && (!sheet || popupOf(item) != nullptr)) {
            offered << at;
            pressable << item;
        }
    }
    for (qsizetype index = 0; index < pressable.size(); ++index) {
        QPointer<QQuickItem> item = pressable.value(index);
        if (!stillThere(scene, item, sheetNow)) {
            scene = open();
            sheetNow = popupOf(scene.window->activeFocusItem());
            const QList<QAccessibleInterface *> fresh = AccessibleTree::all(scene.window);
            for (qsizetype at = 0; at < pressable.size(); ++at) {
                QAccessibleInterface *node = fresh.value(offered[at]);
                pressable[at] = node ? qobject_cast<QQuickItem *>(node->object()) : nullptr;
            }
            item = pressable.value(index);
        }
        QAccessibleInterface *node = accessibleOf(item);
        QAccessibleActionInterface *actions = node ? node->actionInterface() : nullptr;
        if (!actions) {
            ADD_FAILURE() << where << ": a control a reader could press is gone when shown afresh";
            continue;
        }
        QSignalSpy pressed(item, QByteArray("2") + options.pressedSignal);
        const QVariant checked = item->property("checked");
        Answering answering({Qt::Key_Escape});
        actions->doAction(QAccessibleActionInterface::pressAction());
        QCoreApplication::processEvents();
        answering.back(scene.window);
        // A switch may ask its owner instead of clicking: flipped is pressed.
        const bool flipped
            = item && item->property("checkable").toBool() && item->property("checked") != checked;
        EXPECT_EQ(pressed.count() == 1 || flipped, item && item->isEnabled())
            << where << ", " << describe(item) << ": a reader's Press did not act as a click";
        // A sheet it opened closes as a reader closes it, leaving the window as it was.
        if (scene.window && popupOf(scene.window->activeFocusItem()) != sheetNow)
            key(scene.window, Qt::Key_Escape);
    }
}

} // namespace WindowWalk
