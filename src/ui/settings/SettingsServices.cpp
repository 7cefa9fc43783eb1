/*
 * Keeps the options it is given and fills in the two program functions if they are unset, so
 * callers can invoke both without checking.
 */
#include "settings/SettingsServices.h"

#include <QProcess>
#include <QStandardPaths>

SettingsServices::SettingsServices(Options options, QObject *parent)
    : QObject(parent)
    , m_options(std::move(options))
{
    if (!m_options.installed)
        m_options.installed = [](const QString &program) { return !QStandardPaths::findExecutable(program).isEmpty(); };
    // An empty command yields false before first() is reached, which must not be called on an
    // empty list.
    if (!m_options.start)
        m_options.start = [](const QStringList &command) {
            // An argument vector, never a shell line.
            return !command.isEmpty() && QProcess::startDetached(command.first(), command.mid(1));
        };
}

#include "moc_SettingsServices.cpp"
