/*
 * Holds the hook's installed state as last read from the home folder and switches it through
 * HookInstaller, reading the state again after each attempt.
 */
#include "settings/SettingsHandoffModel.h"

#include "handoffs/HookInstaller.h"

#include <QDir>

SettingsHandoffModel::SettingsHandoffModel(QObject *parent)
    : SettingsPaneModel(parent)
{ }

void SettingsHandoffModel::componentComplete()
{
    SettingsPaneModel::componentComplete();
    m_installed = HookInstaller(QDir::homePath()).isInstalled();
    Q_EMIT changed();
}

void SettingsHandoffModel::toggle()
{
    const HookInstaller installer(QDir::homePath());
    // The direction follows the status last read; a returned error sets the failed flag.
    const auto error = m_installed ? installer.uninstallHooks() : installer.installHooks();
    m_failed = error.has_value();
    // Whatever happened, the status shows what is on disk now.
    m_installed = installer.isInstalled();
    Q_EMIT changed();
}

#include "moc_SettingsHandoffModel.cpp"
