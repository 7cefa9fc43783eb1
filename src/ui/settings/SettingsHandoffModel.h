#pragma once

// The view model of the agent hook pane: whether our hook is installed for Claude Code (the
// script in "~/.kolvexa/hooks" and our entries in "~/.claude/settings.json"), and the one
// operation that installs or removes it. The status is read when the pane is made and after each
// operation, never in between; `failed` tells of the last operation.

#include "settings/SettingsPaneModel.h"

#include <QtQmlIntegration>

class SettingsHandoffModel : public SettingsPaneModel
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool installed READ installed NOTIFY changed)
    Q_PROPERTY(bool failed READ failed NOTIFY changed)

public:
    explicit SettingsHandoffModel(QObject *parent = nullptr);

    bool installed() const { return m_installed; }
    bool failed() const { return m_failed; }

    // Uninstalls an installed hook, else installs it (which also repairs a partial one).
    Q_INVOKABLE void toggle();

    void componentComplete() override;

Q_SIGNALS:
    void changed();

protected:
    // Nothing of the state shows here.
    void recompute() override { }

private:
    bool m_installed = false;
    bool m_failed = false;
};
