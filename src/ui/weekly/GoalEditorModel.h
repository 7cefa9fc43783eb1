#pragma once

// The goal editor's draft: a copy of the stored goal (or a new one) taken when the editor opens,
// with the search-word text as typed. Saving cleans the draft and lays the form's fields onto the
// goal as stored then, so steps banked at a day change while the editor was open stay banked.
// The hint under the search words previews which of today's plan items the words would count.

#include "kit/DaySurfaceModel.h"
#include "model/Goal.h"

#include <QVariant>
#include <QtQmlIntegration>

class GoalEditorModel : public DaySurfaceModel
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString goalID READ goalID WRITE setGoalID NOTIFY goalChanged)
    // A new goal starts empty, counting from the state's now; no stored goal has its identifier.
    Q_PROPERTY(bool isNew READ isNew WRITE setIsNew NOTIFY goalChanged)
    Q_PROPERTY(QString title READ title WRITE setTitle NOTIFY draftChanged)
    Q_PROPERTY(QString category READ category WRITE setCategory NOTIFY draftChanged)
    Q_PROPERTY(QString why READ why WRITE setWhy NOTIFY draftChanged)
    // The empty text for no payoff.
    Q_PROPERTY(QString payoff READ payoff WRITE setPayoff NOTIFY draftChanged)
    Q_PROPERTY(QString patternsText READ patternsText WRITE setPatternsText NOTIFY draftChanged)
    // A date, or null for no deadline.
    Q_PROPERTY(QVariant deadline READ deadline WRITE setDeadline NOTIFY draftChanged)
    Q_PROPERTY(int percent READ percent WRITE setPercent NOTIFY draftChanged)
    Q_PROPERTY(bool valid READ valid NOTIFY draftChanged)
    Q_PROPERTY(QString hint READ hint NOTIFY hintChanged)

public:
    explicit GoalEditorModel(QObject *parent = nullptr);

    QString goalID() const { return m_goalID; }
    void setGoalID(const QString &id);
    bool isNew() const { return m_isNew; }
    void setIsNew(bool isNew);

    QString title() const { return m_draft.title; }
    void setTitle(const QString &title);
    QString category() const;
    void setCategory(const QString &category);
    QString why() const { return m_draft.why; }
    void setWhy(const QString &why);
    QString payoff() const { return m_draft.payoff.value_or(QString()); }
    void setPayoff(const QString &payoff);
    QString patternsText() const { return m_patternsText; }
    void setPatternsText(const QString &text);
    QVariant deadline() const;
    void setDeadline(const QVariant &deadline);
    int percent() const { return m_draft.percent; }
    void setPercent(int percent);
    bool valid() const;
    QString hint() const { return m_hint; }

    const Goal &draft() const { return m_draft; }

    // Stores the cleaned draft and asks for the delayed save; false when the draft is not valid.
    Q_INVOKABLE bool save();
    // Removes the goal and asks for the delayed save.
    Q_INVOKABLE void remove();

Q_SIGNALS:
    void goalChanged();
    void draftChanged();
    void hintChanged();

protected:
    void recompute() override;

private:
    void load();
    void updateHint();
    template<typename Edit> void edit(Edit &&change);

    QString m_goalID;
    bool m_isNew = false;
    bool m_loaded = false;
    Goal m_draft;
    QString m_patternsText;
    QString m_hint;
};
