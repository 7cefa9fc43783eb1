#pragma once

// When the note of the last replan shows: from the replan until six seconds after it, each
// surface on its own clock. Shared by every line that shows the note (the day window's header,
// the wide sidebar's planner line), so they hide it at the same moment.

#include "state/AppState.h"

#include <QDateTime>
#include <QObject>
#include <QTimer>

class ReplanNoteWatch : public QObject
{
    Q_OBJECT

public:
    static constexpr qint64 shownMs = 6000;

    explicit ReplanNoteWatch(QObject *parent = nullptr);

    // How long a note made at `at` still shows at `now`: never more than the six seconds, so a
    // wall clock set back keeps no note up longer, and nothing once they are over.
    static qint64 msLeft(const QDateTime &at, const QDateTime &now);

    // Takes the state's current note (or none) with its text, the wall clock's time at the call.
    void update(const AppState::OptionalNote &note, const QString &text, const QDateTime &now);

    bool shown() const { return m_shown; }
    const QString &text() const { return m_text; }

Q_SIGNALS:
    // Whether the note shows, or its text, changed.
    void changed();

private:
    void hide();
    void apply(bool shown, const QString &text);

    QDateTime m_noteAt;
    QDateTime m_hiddenAt;
    QString m_text;
    bool m_shown = false;
    QTimer m_timer;
};
