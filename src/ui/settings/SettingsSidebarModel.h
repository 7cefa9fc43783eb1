#pragma once

// The view model of the sidebar pane: whether the sidebar keeps its strip of the screen free and
// the edge it docks at. A change is stored in the settings, saved after the usual short wait and
// put into effect at once through the program's sidebar control; it does not replan, since the
// plan does not depend on where the sidebar sits.
//
// Whether this desktop lets other windows be moved aside is read when the pane is made (it is
// made anew each time its section shows), whenever the control announces a change and when the
// application becomes active again; no timer runs. `status` is "dryRun", "active" or
// "unavailable".

#include "settings/SettingsPaneModel.h"
#include "sidebar/SidebarControl.h"

#include <QPointer>
#include <QtQmlIntegration>

class SettingsSidebarModel : public SettingsPaneModel
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool reserve READ reserve WRITE setReserve NOTIFY settingsShown)
    Q_PROPERTY(bool dockedLeft READ dockedLeft WRITE setDockedLeft NOTIFY settingsShown)
    Q_PROPERTY(bool dryRun READ dryRun WRITE setDryRun NOTIFY statusChanged)
    Q_PROPERTY(QString status READ status NOTIFY statusChanged)

public:
    explicit SettingsSidebarModel(QObject *parent = nullptr);

    // The engine's when none is set before the view is complete.
    void setControl(SidebarControl *control);

    bool reserve() const { return m_reserve; }
    void setReserve(bool reserve);
    bool dockedLeft() const { return m_dockedLeft; }
    void setDockedLeft(bool left);
    bool dryRun() const { return m_dryRun; }
    void setDryRun(bool dryRun);
    QString status() const;

    // Reads the availability again.
    Q_INVOKABLE void refresh();

    void componentComplete() override;

Q_SIGNALS:
    void settingsShown();
    void statusChanged();

protected:
    void recompute() override;

private:
    void change(const std::function<void(DaySettings &)> &edit);

    QPointer<SidebarControl> m_control;
    QMetaObject::Connection m_watch;
    bool m_reserve = true;
    bool m_dockedLeft = false;
    bool m_dryRun = false;
    bool m_available = false;
};
