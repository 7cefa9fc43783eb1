#pragma once

// The routine editor's draft: a copy of the stored routine taken when the editor opens, edited
// field by field and saved whole. Saving lays the form's fields onto the routine as stored then,
// so a switch flipped in the row while the editor was open stays flipped.

#include "model/Routine.h"
#include "state/AppState.h"

#include <QObject>
#include <QPointer>
#include <QQmlParserStatus>
#include <QVariantList>
#include <QtQmlIntegration>

class RoutineEditorModel : public QObject, public QQmlParserStatus
{
    Q_OBJECT
    QML_ELEMENT
    Q_INTERFACES(QQmlParserStatus)
    Q_PROPERTY(AppState *state READ state WRITE setState NOTIFY stateChanged)
    // The routine to edit; the draft is taken from the state when both are known.
    Q_PROPERTY(QString routineID READ routineID WRITE setRoutineID NOTIFY stateChanged)
    Q_PROPERTY(QString title READ title WRITE setTitle NOTIFY draftChanged)
    Q_PROPERTY(QString category READ category WRITE setCategory NOTIFY draftChanged)
    // Whole minutes, cut toward zero; setting it stores minutes times 60 seconds.
    Q_PROPERTY(int durationMinutes READ durationMinutes WRITE setDurationMinutes NOTIFY draftChanged)
    // 0 for no interval.
    Q_PROPERTY(int everyNthDay READ everyNthDay WRITE setEveryNthDay NOTIFY draftChanged)
    Q_PROPERTY(QVariantList weekdays READ weekdays WRITE setWeekdays NOTIFY draftChanged)
    Q_PROPERTY(QString anchor READ anchor WRITE setAnchor NOTIFY draftChanged)
    Q_PROPERTY(int windowStart READ windowStart WRITE setWindowStart NOTIFY draftChanged)
    Q_PROPERTY(int windowEnd READ windowEnd WRITE setWindowEnd NOTIFY draftChanged)
    // The empty text for no first step.
    Q_PROPERTY(QString firstStep READ firstStep WRITE setFirstStep NOTIFY draftChanged)
    Q_PROPERTY(bool valid READ valid NOTIFY draftChanged)
    Q_PROPERTY(bool loaded READ loaded NOTIFY draftChanged)

public:
    explicit RoutineEditorModel(QObject *parent = nullptr);

    AppState *state() const { return m_state; }
    void setState(AppState *state);
    QString routineID() const { return m_routineID; }
    void setRoutineID(const QString &id);

    QString title() const { return m_draft.title; }
    void setTitle(const QString &title);
    QString category() const;
    void setCategory(const QString &category);
    int durationMinutes() const { return int(m_draft.duration / 60); }
    void setDurationMinutes(int minutes);
    int everyNthDay() const { return m_draft.everyNthDay.value_or(0); }
    void setEveryNthDay(int days);
    QVariantList weekdays() const;
    void setWeekdays(const QVariantList &days);
    QString anchor() const;
    void setAnchor(const QString &anchor);
    int windowStart() const { return m_draft.windowStart; }
    void setWindowStart(int minutes);
    int windowEnd() const { return m_draft.windowEnd; }
    void setWindowEnd(int minutes);
    QString firstStep() const { return m_draft.firstStep.value_or(QString()); }
    void setFirstStep(const QString &step);
    bool valid() const;
    bool loaded() const { return m_loaded; }

    const Routine &draft() const { return m_draft; }

    // Stores the draft and replans; false (and nothing stored) when the routine is gone or the
    // draft is not valid.
    Q_INVOKABLE bool save();
    // Removes the routine and replans.
    Q_INVOKABLE void remove();

    void classBegin() override { m_complete = false; }
    void componentComplete() override;

Q_SIGNALS:
    void stateChanged();
    void draftChanged();

private:
    void load();
    template<typename Edit> void edit(Edit &&change);

    QPointer<AppState> m_state;
    QString m_routineID;
    Routine m_draft;
    bool m_loaded = false;
    bool m_complete = true;
};
