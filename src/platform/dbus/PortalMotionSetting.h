#pragma once

// The desktop's wish for fewer animations, from the settings portal: the key
// "enable-animations" of "org.gnome.desktop.interface", read once at the start and followed
// through SettingChanged. Animations stay enabled where no portal answers.

#include <QDBusConnection>
#include <QDBusMessage>
#include <QObject>

class PortalMotionSetting : public QObject
{
    Q_OBJECT

public:
    explicit PortalMotionSetting(const QDBusConnection &bus, QObject *parent = nullptr);

    bool animationsEnabled() const { return m_enabled; }

Q_SIGNALS:
    void animationsEnabledChanged(bool enabled);

private Q_SLOTS:
    void onSettingChanged(const QDBusMessage &signal);

private:
    void setFromValue(const QVariant &value);

    QDBusConnection m_bus;
    bool m_enabled = true;
};
