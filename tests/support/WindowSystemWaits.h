#pragma once

// How long a test waits for the window system, or for a window's scene: the X server, the
// window manager and the programs under test share the machine with the tests beside them, and
// on two busy cores a window was placed, shown or activated later than QtTest's 5 s. So every
// QTRY of a test that includes this waits up to half a minute for what it checks, as do its
// waits for a window to be exposed or active; one that holds already ends at once.

#include <QTest>

constexpr int windowSystemWaitMs = 30'000;
#undef QTRY_VERIFY
#undef QTRY_VERIFY2
#undef QTRY_COMPARE
#define QTRY_VERIFY(expr) QTRY_VERIFY_WITH_TIMEOUT(expr, windowSystemWaitMs)
#define QTRY_VERIFY2(expr, messageExpression) QTRY_VERIFY2_WITH_TIMEOUT(expr, messageExpression, windowSystemWaitMs)
#define QTRY_COMPARE(expr, expected) QTRY_COMPARE_WITH_TIMEOUT(expr, expected, windowSystemWaitMs)
