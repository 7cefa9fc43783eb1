#pragma once

// The launch-at-login control: whether the program starts at login, read from the desktop's
// record each time the control is made and each time the program becomes active again (so a
// change made elsewhere shows), and whether the last change failed. In a dry run a change does
// nothing. The login item and the window model come from the engine unless set.

#include "LoginItem.h"
#include "shell/MainWindowModel.h"

#include <QObject>
#include <QPointer>
#include <QQmlParserStatus>
#include <QtQmlIntegration>

class LaunchAtLoginModel : public QObject, public QQmlParserStatus
{
    Q_OBJECT
    QML_ELEMENT
    Q_INTERFACES(QQmlParserStatus)
    Q_PROPERTY(bool enabled READ isEnabled NOTIFY statusChanged)
    Q_PROPERTY(bool failed READ failed NOTIFY statusChanged)
    // False when there is no login item to talk to.
    Q_PROPERTY(bool available READ available NOTIFY statusChanged)

public:
    explicit LaunchAtLoginModel(QObject *parent = nullptr);

    void setLoginItem(LoginItem *item);
    void setDryRun(bool dryRun) { m_dryRun = dryRun; }
    bool isEnabled() const { return m_status == LoginItem::Status::Enabled; }
    bool failed() const { return m_failed; }
    bool available() const { return m_item; }

    Q_INVOKABLE void setEnabled(bool on);
    Q_INVOKABLE void refresh();

    void classBegin() override { }
    void componentComplete() override;

Q_SIGNALS:
    void statusChanged();

private:
    QPointer<LoginItem> m_item;
    LoginItem::Status m_status = LoginItem::Status::NotRegistered;
    bool m_failed = false;
    bool m_dryRun = false;
    bool m_dryRunSet = false;
};
