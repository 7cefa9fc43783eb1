#pragma once

// The view model of the about pane and its bug-report sheet: the version and build, the link
// rows that have an address (none is configured, so the card holds only the bug-report row), and
// the facts of the report, gathered anew each time the sheet opens.
//
// `links` rows: key (symbol), symbol, title, url.

#include "WindowSystem.h"
#include "kit/RowModel.h"
#include "settings/SettingsPaneModel.h"
#include "settings/SettingsServices.h"
#include "shell/BugReport.h"
#include "sources/PlannerService.h"

#include <QPointer>
#include <QtQmlIntegration>

class SettingsAboutModel : public SettingsPaneModel
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString version READ version NOTIFY sourcesChanged)
    Q_PROPERTY(QString build READ build NOTIFY sourcesChanged)
    Q_PROPERTY(RowModel *links READ links CONSTANT)
    // Sending needs a contact address; none is configured.
    Q_PROPERTY(bool canSend READ canSend CONSTANT)
    // The plain-text report of the facts gathered last.
    Q_PROPERTY(QString report READ report NOTIFY reportChanged)

public:
    explicit SettingsAboutModel(QObject *parent = nullptr);

    // The engine's when none is set before the view is complete.
    void setServices(SettingsServices *services);
    void setPlanner(PlannerService *planner) { m_planner = planner; }
    void setWindowSystem(WindowSystem *windowSystem) { m_windowSystem = windowSystem; }

    QString version() const;
    QString build() const;
    RowModel *links() const { return m_links; }
    static bool canSend() { return false; }
    QString report() const { return m_report; }
    const BugReport::Facts &facts() const { return m_facts; }

    // Gathers the facts for a sheet that opens now.
    Q_INVOKABLE void collect();
    // Sends the report where a contact address is configured; with none, nothing leaves.
    Q_INVOKABLE void send();

    void componentComplete() override;

Q_SIGNALS:
    void sourcesChanged();
    void reportChanged();

protected:
    // The facts are gathered when the sheet opens, not on every change.
    void recompute() override { }

private:
    QPointer<SettingsServices> m_services;
    QPointer<PlannerService> m_planner;
    WindowSystem *m_windowSystem = nullptr;
    RowModel *m_links;
    BugReport::Facts m_facts;
    QString m_report;
};
