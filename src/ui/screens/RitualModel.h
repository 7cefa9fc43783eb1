#pragma once

// The calm full-screen ritual of the check-out at the end of the work day and of the morning
// check-in: the mascot, the time, the texts of the kind, an optional line of praise and the
// buttons its caller gives. The ritual may stay up for hours: its clock (and the morning pose,
// which depends on the hour) follows the state's time, which the application clock moves on;
// the screen keeps no timer of its own.

#include "screens/ScreenContext.h"
#include "transitions/ScreenContent.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

class RitualModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The overlay makes one per screen.")
    Q_PROPERTY(bool checkIn READ checkIn CONSTANT)
    Q_PROPERTY(QString mascot READ mascot NOTIFY clockChanged)
    Q_PROPERTY(QString time READ time NOTIFY clockChanged)
    Q_PROPERTY(QString eyebrow READ eyebrow CONSTANT)
    Q_PROPERTY(QString title READ title CONSTANT)
    Q_PROPERTY(QString sub READ sub CONSTANT)
    Q_PROPERTY(QString praiseLine READ praiseLine CONSTANT) // empty: no praise
    Q_PROPERTY(QString primaryLabel READ primaryLabel CONSTANT)
    Q_PROPERTY(QString secondaryLabel READ secondaryLabel CONSTANT) // empty: no second button
    Q_PROPERTY(QString adjustLabel READ adjustLabel CONSTANT) // empty: no link
    // Whether a compositor blends the window with what lies behind it.
    Q_PROPERTY(bool translucent READ translucent CONSTANT)

public:
    RitualModel(Screen::Ritual screen, ScreenContext context, bool translucent, QObject *parent = nullptr);

    bool checkIn() const { return m_screen.kind == Screen::Ritual::Kind::CheckIn; }
    QString mascot() const { return m_mascot; }
    QString time() const { return m_time; }
    QString eyebrow() const;
    QString title() const;
    QString sub() const;
    QString praiseLine() const;
    QString primaryLabel() const;
    QString secondaryLabel() const;
    QString adjustLabel() const;
    bool translucent() const { return m_translucent; }

    Q_INVOKABLE void primary();
    Q_INVOKABLE void secondary();
    Q_INVOKABLE void adjust();

Q_SIGNALS:
    void clockChanged();

private:
    QString currentMascot() const;
    // Reads the clock again; notifies when what it shows changed.
    void followClock();
    QString ui(const QString &key, const QVariantList &arguments = {}) const;
    bool again() const { return !checkIn() && !m_screen.canExtend; }

    Screen::Ritual m_screen;
    ScreenContext m_context;
    bool m_translucent = false;
    QString m_mascot;
    QString m_time;
};
