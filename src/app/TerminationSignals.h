#pragma once

class QCoreApplication;

// SIGTERM, SIGINT and SIGHUP end the event loop in order, like a quit from the session, so the
// shutdown work (saving the state) still runs.
//
// Caught from the first moment the program is visible to others (its name on the session bus),
// before the application exists: a signal that comes while it starts ends it in order once its
// event loop runs.
void catchTerminationSignals();
// Ends the event loop of `app` for a caught signal, also one that came before; catches the
// signals first when that has not happened yet.
void installTerminationHandlers(QCoreApplication &app);
