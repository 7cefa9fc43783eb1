#pragma once

// The rows of the wizard's permissions page: the calendar store's access for events and for
// to-dos, and whether other applications' windows can be controlled. Statuses are read when the
// page is made, when the planner reports a change and when the page's window is activated
// (`refresh`); nothing polls, so an open page costs nothing at rest.
//
// `rows`: key ("calendar", "reminders", "accessibility"), symbol, name, line (the explanation),
// status ("granted", "denied", "open"), badge (its text), action (the button's title; empty for
// none).

#include "WindowSystem.h"
#include "kit/RowModel.h"
#include "kit/Texts.h"
#include "sources/PlannerService.h"

#include <QObject>
#include <QPointer>
#include <QQmlParserStatus>
#include <QtQmlIntegration>

class OnboardingPermissionsModel : public QObject, public QQmlParserStatus
{
    Q_OBJECT
    QML_ELEMENT
    Q_INTERFACES(QQmlParserStatus)
    Q_PROPERTY(Texts *texts READ texts WRITE setTexts NOTIFY sourcesChanged)
    Q_PROPERTY(RowModel *rows READ rows CONSTANT)

public:
    explicit OnboardingPermissionsModel(QObject *parent = nullptr);

    // The engine's planner and window system when none is set.
    PlannerService *planner() const { return m_planner; }
    void setPlanner(PlannerService *planner);
    Texts *texts() const { return m_texts; }
    void setTexts(Texts *texts);
    void setWindowSystem(WindowSystem *windowSystem);
    RowModel *rows() const { return m_rows; }
    // How many times the statuses were read, for the tests that hold the page to its triggers.
    int readCount() const { return m_readCount; }

    Q_INVOKABLE void refresh();
    // The button of a row: asks for calendar access (a folder chosen again after a refusal or a
    // cancelled chooser), then the planner pulls at once.
    Q_INVOKABLE void act(const QString &key);

    void classBegin() override { }
    void componentComplete() override;

Q_SIGNALS:
    void sourcesChanged();

private:
    QString LO(const QString &key) const;

    QPointer<PlannerService> m_planner;
    QPointer<Texts> m_texts;
    QPointer<WindowSystem> m_windowSystem;
    RowModel *m_rows;
    int m_readCount = 0;
};
