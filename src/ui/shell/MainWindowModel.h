#pragma once

// The day window's navigation state, shared by every view in it and by code outside the window:
// the pane on screen, which popover or sheet is open, the settings section and the routines tab.
// Assignments notify only real changes. Only the routines tab survives a restart.

#include "model/Enums.h"
#include "quickadd/QuickAddHotKey.h"
#include "settings/SettingsSection.h"
#include "shell/Destination.h"

#include <QObject>
#include <QString>
#include <QtQmlIntegration>

#include <optional>

class QJSEngine;
class QQmlEngine;
class QSettings;

class MainWindowModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    // Raw values towards QML; an unknown raw value assigned from QML changes nothing.
    Q_PROPERTY(QString pane READ paneName WRITE setPaneName NOTIFY paneChanged FINAL)
    // The plan item whose event-details popover is open; empty for none.
    Q_PROPERTY(
        QString eventDetailsID READ eventDetailsIDText WRITE setEventDetailsIDText NOTIFY eventDetailsIDChanged FINAL)
    Q_PROPERTY(QString settingsSection READ settingsSectionName WRITE setSettingsSectionName NOTIFY
            settingsSectionChanged FINAL)
    Q_PROPERTY(bool bugReportOpen READ bugReportOpen WRITE setBugReportOpen NOTIFY bugReportOpenChanged FINAL)
    // The plan source whose information popover is open; empty for none.
    Q_PROPERTY(QString sourceInfo READ sourceInfoName WRITE setSourceInfoName NOTIFY sourceInfoChanged FINAL)
    Q_PROPERTY(QString routinesTab READ routinesTabName WRITE setRoutinesTabName NOTIFY routinesTabChanged FINAL)
    // Whether the quick-add hot key is registered; true until the registration was tried.
    Q_PROPERTY(bool hotKeyRegistered READ hotKeyRegistered NOTIFY hotKeyRegisteredChanged FINAL)
    // The raw value of the key that holds ("altSpace", "ctrlAltSpace"; "none" for none).
    Q_PROPERTY(QString hotKey READ hotKeyName NOTIFY hotKeyRegisteredChanged FINAL)
    // The onboarding page a dry run asked to open on; empty for the first.
    Q_PROPERTY(QString onboardingStep READ onboardingStep NOTIFY onboardingStepChanged FINAL)
    // A dry run: controls that would change the desktop outside the program do nothing.
    Q_PROPERTY(bool dryRun READ dryRun CONSTANT FINAL)
    // For interface tests, set before the views load and only in a dry run: the goal whose editor
    // the goals section opens when it comes into view, and the part of the routines pane (a
    // section's name, "goals" or "progress", or a routine's identifier) it scrolls to 0.8 seconds
    // after it comes into view. Empty for none.
    Q_PROPERTY(QString goalToEdit READ goalToEdit CONSTANT FINAL)
    Q_PROPERTY(QString scrollTarget READ scrollTarget CONSTANT FINAL)

public:
    // `settings` keeps the routines tab; in a dry run a changed tab is not stored.
    MainWindowModel(QSettings *settings, bool dryRun, QObject *parent = nullptr);

    bool dryRun() const { return m_dryRun; }
    DayView::Destination pane() const { return m_pane; }
    void setPane(DayView::Destination pane);
    const std::optional<QString> &eventDetailsID() const { return m_eventDetailsID; }
    void setEventDetailsID(const std::optional<QString> &id);
    SettingsSection settingsSection() const { return m_settingsSection; }
    void setSettingsSection(SettingsSection section);
    bool bugReportOpen() const { return m_bugReportOpen; }
    void setBugReportOpen(bool open);
    std::optional<ItemSource> sourceInfo() const { return m_sourceInfo; }
    void setSourceInfo(std::optional<ItemSource> source);
    RoutinesTab routinesTab() const { return m_routinesTab; }
    // Stores the tab after every assignment, also an unchanged one (not in a dry run).
    void setRoutinesTab(RoutinesTab tab);

    bool hotKeyRegistered() const { return m_hotKey != QuickAddHotKey::None; }
    QuickAddHotKey hotKey() const { return m_hotKey; }
    void setHotKey(QuickAddHotKey key);
    QString hotKeyName() const;
    QString onboardingStep() const { return m_onboardingStep; }
    void setOnboardingStep(const QString &step);
    QString goalToEdit() const { return m_goalToEdit; }
    QString scrollTarget() const { return m_scrollTarget; }
    // Before the views load; none of it counts outside a dry run.
    void setTestTargets(const QString &goalToEdit, const QString &scrollTarget);

    QString paneName() const;
    void setPaneName(const QString &name);
    QString eventDetailsIDText() const;
    void setEventDetailsIDText(const QString &id);
    QString settingsSectionName() const;
    void setSettingsSectionName(const QString &name);
    QString sourceInfoName() const;
    void setSourceInfoName(const QString &name);
    QString routinesTabName() const;
    void setRoutinesTabName(const QString &name);

    // The instance the composition root handed to the engine.
    static MainWindowModel *create(QQmlEngine *, QJSEngine *);

Q_SIGNALS:
    void paneChanged();
    void eventDetailsIDChanged();
    void settingsSectionChanged();
    void bugReportOpenChanged();
    void sourceInfoChanged();
    void routinesTabChanged();
    void hotKeyRegisteredChanged();
    void onboardingStepChanged();

private:
    QSettings *m_settings;
    bool m_dryRun;
    DayView::Destination m_pane = DayView::Destination::Today;
    std::optional<QString> m_eventDetailsID;
    SettingsSection m_settingsSection = SettingsSection::General;
    bool m_bugReportOpen = false;
    std::optional<ItemSource> m_sourceInfo;
    RoutinesTab m_routinesTab = RoutinesTab::Overview;
    QuickAddHotKey m_hotKey = QuickAddHotKey::AltSpace;
    QString m_onboardingStep;
    QString m_goalToEdit;
    QString m_scrollTarget;
};
