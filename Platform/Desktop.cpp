/*
 * Sends PlainDesktop's keyboard and raise requests straight to Qt's window calls.
 */
#include "Desktop.h"

#include <QWindow>

Desktop::~Desktop() = default;

void PlainDesktop::giveKeyboard(QWindow &window)
{
    window.requestActivate();
}

void PlainDesktop::raise(QWindow &window)
{
    window.raise();
}
