#pragma once

class QCoreApplication;

// SIGTERM, SIGINT and SIGHUP end the event loop in order, like a quit from the session, so the
// shutdown work (saving the state) still runs.
void installTerminationHandlers(QCoreApplication &app);
