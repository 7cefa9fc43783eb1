#pragma once

// The resume card: which coding agents still run long and which hand-offs the agents saved at
// the last end of work, collapsed to one line each or expanded with the actions carry on (in a
// terminal) and done. Everything an agent wrote reaches the view as plain text.
//
// It reads the coordinator and starts no scan of its own: the hand-off flow keeps the
// coordinator current. While its card is not shown (`active` off) it follows no signal; once
// shown it renews on the coordinator's changes, and its owner renews it on each tick of the
// program's clock (every 30 s), so it wakes the program no more often than the clock does.

#include "handoffs/FeierabendHandoffs.h"
#include "handoffs/Handoff.h"
#include "handoffs/HandoffViewModels.h"
#include "model/DaySettings.h"

#include <QMetaObject>
#include <QObject>
#include <QVariantList>
#include <QtQmlIntegration>

#include <functional>

class QJSEngine;
class QQmlEngine;
class QSettings;

class ResumeCardModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the composition root")
    Q_PROPERTY(bool shown READ shown NOTIFY changed)
    Q_PROPERTY(bool expanded READ expanded WRITE setExpanded NOTIFY changed)
    Q_PROPERTY(QString subtitle READ subtitle NOTIFY changed)
    Q_PROPERTY(bool locked READ locked NOTIFY changed)
    // Collapsed: each line has id, project, source, progress (-1: none), running, progressText.
    Q_PROPERTY(QVariantList lines READ lines NOTIFY changed)
    Q_PROPERTY(QString linesMore READ linesMore NOTIFY changed)
    // Expanded: each run as the Feierabend screen has it (id, headline, detail, progress -1 when
    // none), with the card's project (or the agent without one), source and goal.
    Q_PROPERTY(QVariantList running READ running NOTIFY changed)
    // "free", "hardMode", "joker" or "emergency", and the lock row's text and button.
    Q_PROPERTY(QString lockKind READ lockKind NOTIFY changed)
    Q_PROPERTY(QString lockText READ lockText NOTIFY changed)
    Q_PROPERTY(QString lockButton READ lockButton NOTIFY changed)
    // Each: path, project, progress (-1: none), corner (percent or time), stoppedAt, next.
    Q_PROPERTY(QVariantList saved READ saved NOTIFY changed)
    Q_PROPERTY(QString savedMore READ savedMore NOTIFY changed)
    // On while the card's window is on screen: only then it follows the coordinator.
    Q_PROPERTY(bool active READ active WRITE setActive NOTIFY activeChanged)

public:
    struct Inputs
    {
        HandoffViewContext view;
        bool compact = false;
        QSettings *defaults = nullptr;
        QString expandedKey; // where the expanded flag is kept
        std::function<DaySettings()> settings; // the settings in force today
        std::function<FeierabendHandoffs::Release()> release;
        std::function<void()> reopenFeierabend;
    };

    explicit ResumeCardModel(Inputs inputs, QObject *parent = nullptr);

    bool shown() const { return m_shown; }
    bool expanded() const { return m_expanded; }
    void setExpanded(bool expanded);
    QString subtitle() const { return m_subtitle; }
    bool locked() const { return m_release.kind != FeierabendHandoffs::Release::Kind::Free; }
    QVariantList lines() const { return m_lines; }
    QString linesMore() const { return m_linesMore; }
    QVariantList running() const { return m_running; }
    QString lockKind() const;
    QString lockText() const { return m_lockText; }
    QString lockButton() const { return m_lockButton; }
    QVariantList saved() const { return m_saved; }
    QString savedMore() const { return m_savedMore; }
    bool active() const { return m_active; }
    void setActive(bool active);

    // Renews everything from the coordinator.
    Q_INVOKABLE void update();
    // Hands the document to the agent in a terminal; closes it only once the terminal came up.
    // Refused while the tools are locked after work.
    Q_INVOKABLE void continueHandoff(const QString &path);
    // Closes the document without resuming it.
    Q_INVOKABLE void done(const QString &path);
    Q_INVOKABLE void reopenFeierabend();

Q_SIGNALS:
    void changed();
    void activeChanged();

private:
    QString ui(const QString &key, const QVariantList &arguments = {}) const;
    const Handoff *savedHandoff(const QString &path) const;

    Inputs m_inputs;
    bool m_expanded = false;
    bool m_shown = false;
    FeierabendHandoffs::Release m_release;
    QString m_subtitle;
    QVariantList m_lines;
    QString m_linesMore;
    QVariantList m_running;
    QString m_lockText;
    QString m_lockButton;
    QVariantList m_saved;
    QString m_savedMore;
    QList<Handoff> m_savedHandoffs;
    bool m_active = false;
    QList<QMetaObject::Connection> m_follow;
};

// The two placements of the card, the day window's aside and the sidebar's wide view, as the
// QML singleton `ResumeCards`. The composition root hands them over; without it (a view shown on
// its own) both are empty and the card takes no space.
class ResumeCards : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(ResumeCardModel *day READ day CONSTANT)
    Q_PROPERTY(ResumeCardModel *sidebar READ sidebar CONSTANT)

public:
    // No default constructor: for a singleton that has one, QML makes its own (empty) object and
    // never calls `create`, so the cards would never reach the views.
    ResumeCards(ResumeCardModel *day, ResumeCardModel *sidebar, QObject *parent = nullptr);

    ResumeCardModel *day() const { return m_day; }
    ResumeCardModel *sidebar() const { return m_sidebar; }

    static ResumeCards *create(QQmlEngine *, QJSEngine *engine);

private:
    ResumeCardModel *m_day;
    ResumeCardModel *m_sidebar;
};
