#pragma once

// The blocked-apps section: one row per blocked application in stored order, the running
// applications that can still be added (read when the section is shown), every installed
// application for the chooser, and the coding-tool lock with the tools found on this computer.
// Adding ignores this program and applications already listed; every change replans.
//
// `rows`: key (the stored identifier), name (the entry's name, else the identifier).
// `running` and `installed`: lists of { id, name }.

#include "ApplicationDirectory.h"
#include "WindowSystem.h"
#include "kit/RowModel.h"
#include "settings/SettingsPaneModel.h"

#include <QPointer>
#include <QVariantList>

class SettingsBlockedAppsModel : public SettingsPaneModel
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(RowModel *rows READ rows CONSTANT)
    Q_PROPERTY(QVariantList running READ running NOTIFY shownChanged)
    Q_PROPERTY(QVariantList installed READ installed NOTIFY shownChanged)
    Q_PROPERTY(bool lockCodingTools READ lockCodingTools NOTIFY shownChanged)
    Q_PROPERTY(QString toolsLine READ toolsLine NOTIFY shownChanged)

public:
    explicit SettingsBlockedAppsModel(QObject *parent = nullptr);

    void setWindowSystem(WindowSystem *windowSystem) { m_windowSystem = windowSystem; }
    void setApplications(ApplicationDirectory *applications) { m_applications = applications; }

    RowModel *rows() const { return m_rows; }
    QVariantList running() const { return m_running; }
    QVariantList installed() const { return m_installed; }
    bool lockCodingTools() const { return m_lockCodingTools; }
    QString toolsLine() const { return m_toolsLine; }

    Q_INVOKABLE void add(const QString &appId);
    Q_INVOKABLE void remove(const QString &appId);
    Q_INVOKABLE void setLockCodingTools(bool on);
    // Reads the running applications and the coding tools again.
    Q_INVOKABLE void look();

    void componentComplete() override;

Q_SIGNALS:
    void shownChanged();

protected:
    void recompute() override;

private:
    QString nameOf(const QString &appId) const;

    QPointer<WindowSystem> m_windowSystem;
    QPointer<ApplicationDirectory> m_applications;
    RowModel *m_rows;
    QStringList m_runningIds;
    QStringList m_detectedTools;
    QVariantList m_running;
    QVariantList m_installed;
    bool m_lockCodingTools = false;
    QString m_toolsLine;
};
