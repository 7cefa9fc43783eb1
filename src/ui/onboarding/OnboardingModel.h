#pragma once

// The view model of the first-run wizard. It keeps the user's answers in a draft of its own,
// built from the state once when the wizard opens, and writes them to the state only in
// `finish()`; leaving the wizard any other way changes nothing.
//
// Lists:
// - `routines`: key (template id), name, line (the detail), category (raw value), chosen, present.
// - `apps`: key (stored identifier), name, chosen.
// - `recap`: key (symbol), symbol, text.

#include "ApplicationDirectory.h"
#include "kit/RowModel.h"
#include "kit/Texts.h"
#include "onboarding/OnboardingDraft.h"
#include "shell/MainWindowModel.h"
#include "state/AppState.h"

#include <QObject>
#include <QPointer>
#include <QQmlParserStatus>
#include <QtQmlIntegration>

class OnboardingModel : public QObject, public QQmlParserStatus
{
    Q_OBJECT
    QML_ELEMENT
    Q_INTERFACES(QQmlParserStatus)
    Q_PROPERTY(AppState *state READ state WRITE setState NOTIFY sourcesChanged)
    Q_PROPERTY(Texts *texts READ texts WRITE setTexts NOTIFY sourcesChanged)
    // The page to open on (a step's raw value); anything else opens the welcome page.
    Q_PROPERTY(QString openingStep READ openingStep WRITE setOpeningStep NOTIFY sourcesChanged)
    // The frame.
    Q_PROPERTY(QString step READ step NOTIFY draftChanged)
    Q_PROPERTY(int stepIndex READ stepIndex NOTIFY draftChanged)
    Q_PROPERTY(int stepCount READ stepCount CONSTANT)
    Q_PROPERTY(bool backShown READ backShown NOTIFY draftChanged)
    Q_PROPERTY(bool skipShown READ skipShown NOTIFY draftChanged)
    Q_PROPERTY(QString mainTitle READ mainTitle NOTIFY shownChanged)
    Q_PROPERTY(QString eyebrow READ eyebrow NOTIFY shownChanged)
    Q_PROPERTY(QString title READ title NOTIFY shownChanged)
    Q_PROPERTY(QString subtitle READ subtitle NOTIFY shownChanged)
    Q_PROPERTY(QString progressLabel READ progressLabel NOTIFY shownChanged)
    // The times page.
    Q_PROPERTY(int wakeDefault READ wakeDefault WRITE setWakeDefault NOTIFY draftChanged)
    Q_PROPERTY(int sleepDefault READ sleepDefault WRITE setSleepDefault NOTIFY draftChanged)
    Q_PROPERTY(int workStart READ workStart WRITE setWorkStart NOTIFY draftChanged)
    Q_PROPERTY(int workEnd READ workEnd WRITE setWorkEnd NOTIFY draftChanged)
    Q_PROPERTY(QList<int> workdays READ workdays WRITE setWorkdays NOTIFY draftChanged)
    // The goal page.
    Q_PROPERTY(QString goalTitle READ goalTitle WRITE setGoalTitle NOTIFY draftChanged)
    Q_PROPERTY(QString goalCategory READ goalCategory WRITE setGoalCategory NOTIFY draftChanged)
    Q_PROPERTY(QString goalWhy READ goalWhy WRITE setGoalWhy NOTIFY draftChanged)
    Q_PROPERTY(QString goalPatterns READ goalPatterns WRITE setGoalPatterns NOTIFY draftChanged)
    // A point in time, or nothing while the goal has no deadline.
    Q_PROPERTY(QVariant goalDeadline READ goalDeadline WRITE setGoalDeadline NOTIFY draftChanged)
    // Empty once the typed search words give a clean one.
    Q_PROPERTY(QString patternsHint READ patternsHint NOTIFY shownChanged)
    Q_PROPERTY(RowModel *routines READ routines CONSTANT)
    Q_PROPERTY(RowModel *apps READ apps CONSTANT)
    Q_PROPERTY(RowModel *recap READ recap CONSTANT)

public:
    explicit OnboardingModel(QObject *parent = nullptr);

    AppState *state() const { return m_state; }
    void setState(AppState *state);
    Texts *texts() const { return m_texts; }
    void setTexts(Texts *texts);
    QString openingStep() const { return m_openingStep; }
    void setOpeningStep(const QString &step);
    // Where application names and installations are looked up; the engine's when none is set.
    void setApplications(ApplicationDirectory *applications);
    // Where finishing moves the day window on; the engine's when none is set.
    void setWindowModel(MainWindowModel *windowModel);

    // Builds the draft from the state; once, when the wizard opens (QML calls it on completion).
    Q_INVOKABLE void begin();
    const OnboardingDraft &draft() const { return m_draft; }

    QString step() const;
    int stepIndex() const { return m_draft.stepIndex(); }
    int stepCount() const { return OnboardingDraft::stepCount; }
    bool backShown() const { return m_draft.stepIndex() > 0; }
    bool skipShown() const;
    QString mainTitle() const;
    QString eyebrow() const;
    QString title() const;
    QString subtitle() const;
    QString progressLabel() const;

    int wakeDefault() const { return m_draft.times.wakeDefault; }
    void setWakeDefault(int minutes);
    int sleepDefault() const { return m_draft.times.sleepDefault; }
    void setSleepDefault(int minutes);
    int workStart() const { return m_draft.times.workStart; }
    void setWorkStart(int minutes);
    int workEnd() const { return m_draft.times.workEnd; }
    void setWorkEnd(int minutes);
    QList<int> workdays() const;
    void setWorkdays(const QList<int> &days);

    QString goalTitle() const { return m_draft.goal.title; }
    void setGoalTitle(const QString &title);
    QString goalCategory() const;
    void setGoalCategory(const QString &category);
    QString goalWhy() const { return m_draft.goal.why; }
    void setGoalWhy(const QString &why);
    QString goalPatterns() const { return m_draft.goalPatterns; }
    void setGoalPatterns(const QString &patterns);
    QVariant goalDeadline() const;
    // Anything but a valid point in time takes the deadline away.
    void setGoalDeadline(const QVariant &deadline);
    QString patternsHint() const;

    RowModel *routines() const { return m_routines; }
    RowModel *apps() const { return m_apps; }
    RowModel *recap() const { return m_recap; }

    // The main button: finish on the last page, else the next page.
    Q_INVOKABLE void proceed();
    Q_INVOKABLE void move(int delta);
    Q_INVOKABLE void skip();
    Q_INVOKABLE void toggleRoutine(const QString &id);
    Q_INVOKABLE void toggleApp(const QString &id);
    // Writes the draft to the state in a fixed order and moves the window on to the check-in.
    Q_INVOKABLE void finish();

    void classBegin() override { }
    void componentComplete() override;

Q_SIGNALS:
    void sourcesChanged();
    void draftChanged();
    void shownChanged();
    void finished();

private:
    QString LO(const QString &key, const QVariantList &arguments = {}) const;
    QString headingText(const QString &part) const;
    Goal newGoal() const;
    bool installed(const QString &appId) const;
    QString appTitle(const QString &appId) const;
    // Offers the installed suggestions again once the application index has been read, as long
    // as the user has not touched the apps page.
    void reofferApps();
    void edit(const std::function<void(OnboardingDraft &)> &change);
    void refreshLists();

    QPointer<AppState> m_state;
    QPointer<Texts> m_texts;
    QPointer<ApplicationDirectory> m_applications;
    QPointer<MainWindowModel> m_windowModel;
    QString m_openingStep;
    OnboardingDraft m_draft;
    bool m_begun = false;
    bool m_appsTouched = false;
    RowModel *m_routines;
    RowModel *m_apps;
    RowModel *m_recap;
};
