#pragma once

// What the two hand-off windows show, read from the coordinator.
//
// `HandoffBeforeModel`: the coming break (time, minutes left, the block's title) and one row per
// session asked for a hand-off, writing or written. While its window is shown (`active`) it asks
// the coordinator for a refresh every two seconds, which costs nothing when the folder did not
// change, and renews the minutes every thirty seconds; while hidden it keeps no timer running.
//
// `HandoffResumeModel`: the open hand-offs written since a moment, taken once per showing, the
// one picked, and the two actions on it (carry on in a terminal, open the document).

#include "handoffs/Handoff.h"

#include <QDateTime>
#include <QObject>
#include <QTimeZone>
#include <QTimer>
#include <QVariantList>
#include <QtQmlIntegration>

#include <functional>

class HandoffCoordinator;
class Texts;

struct HandoffViewContext
{
    HandoffCoordinator *coordinator = nullptr;
    const Texts *texts = nullptr;
    std::function<QDateTime()> now = [] { return QDateTime::currentDateTimeUtc(); };
    std::function<QTimeZone()> zone = [] { return QTimeZone::systemTimeZone(); };

    // A text of the table "Handoffs".
    QString LH(const QString &key, const QVariantList &arguments = {}) const;
    // A point in time as a time of day in the user's zone, in the short form of the language.
    QString time(const QDateTime &moment) const;
};

class HandoffBeforeModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the hand-off windows")
    Q_PROPERTY(bool hasMarker READ hasMarker NOTIFY changed)
    Q_PROPERTY(QString eyebrow READ eyebrow NOTIFY changed)
    Q_PROPERTY(QVariantList sessions READ sessions NOTIFY changed)
    Q_PROPERTY(bool active READ active NOTIFY activeChanged)

public:
    static constexpr int refreshMs = 2000;
    static constexpr int eyebrowMs = 30000;

    explicit HandoffBeforeModel(HandoffViewContext context, QObject *parent = nullptr);

    bool hasMarker() const;
    QString eyebrow() const { return m_eyebrow; }
    // Each: sessionID, title, branch (empty: none), written, path, hasPath.
    QVariantList sessions() const { return m_sessions; }
    bool active() const { return m_refresh.isActive(); }
    // Shown or hidden: the timers run only while shown.
    void setActive(bool active);

    // Whole minutes from `now` to the break's start, rounded up and never below 0.
    static qint64 minutesUntil(const QDateTime &startsAt, const QDateTime &now);

Q_SIGNALS:
    void changed();
    void activeChanged();

private:
    void update();
    void updateEyebrow();

    HandoffViewContext m_context;
    QString m_eyebrow;
    QVariantList m_sessions;
    QTimer m_refresh;
    QTimer m_minutes;
};

class HandoffResumeModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the hand-off windows")
    Q_PROPERTY(QString eyebrow READ eyebrow NOTIFY changed)
    // Each: path, title, meta, stand, nextSteps, selected.
    Q_PROPERTY(QVariantList handoffs READ handoffs NOTIFY changed)
    Q_PROPERTY(int selectedIndex READ selectedIndex NOTIFY changed)

public:
    explicit HandoffResumeModel(HandoffViewContext context, QObject *parent = nullptr);

    // Takes the open hand-offs created at or after `since` and selects the first.
    void load(const QDateTime &since);

    QString eyebrow() const { return m_eyebrow; }
    QVariantList handoffs() const;
    int selectedIndex() const;
    const QList<Handoff> &offered() const { return m_handoffs; }

    Q_INVOKABLE void select(const QString &path);
    // Hands the selected hand-off to the agent in a new terminal; each press opens another.
    Q_INVOKABLE void continueSelected();
    // Opens the selected document with its default application.
    Q_INVOKABLE void openSelected();

    // What opens a document; the desktop's default application unless a test replaces it.
    std::function<void(const QString &path)> openDocument;

Q_SIGNALS:
    void changed();

private:
    HandoffViewContext m_context;
    QString m_eyebrow;
    QList<Handoff> m_handoffs;
    QString m_selectedPath;
};
