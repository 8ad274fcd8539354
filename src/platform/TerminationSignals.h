#pragma once

#include <QObject>
#include <functional>

// SIGTERM, SIGINT and SIGHUP (a logout sends SIGTERM) reach the program as an ordinary
// event: the signal handler only writes a byte to a pipe, never waiting for it, and the event
// loop calls the action, so no Qt call ever runs inside the handler.
namespace TerminationSignals {

// Calls action in the event loop of context's thread for such signals from now on: once for
// all of those that came since it was last called.
void install(QObject* context, std::function<void()> action);

}  // namespace TerminationSignals
