#include "shell/LaunchAtLoginModel.h"

#include "kit/EngineObjects.h"

#include <QGuiApplication>
#include <QQmlEngine>

LaunchAtLoginModel::LaunchAtLoginModel(QObject *parent)
    : QObject(parent)
{
    // Back from the desktop's settings, the record may have changed.
    if (auto *app = qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        connect(app, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
            if (state == Qt::ApplicationActive)
                refresh();
        });
}

void LaunchAtLoginModel::setLoginItem(LoginItem *item)
{
    m_item = item;
    refresh();
}

void LaunchAtLoginModel::componentComplete()
{
    if (QQmlEngine *engine = qmlEngine(this)) {
        EngineObjects &objects = EngineObjects::of(*engine);
        if (!m_item)
            m_item = objects.get<LoginItem>();
        if (const MainWindowModel *window = objects.get<MainWindowModel>())
            m_dryRun = m_dryRun || window->dryRun();
    }
    refresh();
}

void LaunchAtLoginModel::refresh()
{
    m_status = m_item ? m_item->status() : LoginItem::Status::NotRegistered;
    Q_EMIT statusChanged();
}

void LaunchAtLoginModel::setEnabled(bool on)
{
    if (m_dryRun || !m_item) {
        // The checkbox falls back to what the desktop says.
        Q_EMIT statusChanged();
        return;
    }
    // Why it failed is the file system's business; the control only says that it did.
    m_failed = m_item->setRegistered(on).has_value();
    refresh();
}

#include "moc_LaunchAtLoginModel.cpp"
