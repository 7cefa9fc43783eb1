#include "dbus/PortalFolderChooser.h"

#include <QCoroDBusPendingCall>
#include <QCoroSignal>
#include <QDBusMessage>
#include <QPointer>
#include <QUrl>

using namespace Qt::StringLiterals;

namespace {

const QString portalService = u"org.freedesktop.portal.Desktop"_s;
const QString portalPath = u"/org/freedesktop/portal/desktop"_s;

} // namespace

PortalFolderChooser::PortalFolderChooser(QDBusConnection bus, QObject *parent)
    : QObject(parent)
    , m_bus(std::move(bus))
{ }

QCoro::Task<std::optional<QString>> PortalFolderChooser::choose(QString title)
{
    // The request's object path is known before the call (from our own token), so the answer
    // is heard even when the portal sends it at once.
    const QString token = u"kolvexa%1"_s.arg(++m_requests);
    QString sender = m_bus.baseService().mid(1);
    sender.replace(u'.', u'_');
    const QString requestPath = portalPath + u"/request/"_s + sender + u'/' + token;
    m_bus.connect(portalService, requestPath, u"org.freedesktop.portal.Request"_s, u"Response"_s, this,
        SLOT(onResponse(uint, QVariantMap)));

    QDBusMessage call = QDBusMessage::createMethodCall(
        portalService, portalPath, u"org.freedesktop.portal.FileChooser"_s, u"OpenFile"_s);
    const QVariantMap options { { u"handle_token"_s, token }, { u"directory"_s, true }, { u"modal"_s, true } };
    call << QString() << title << options;
    QPointer<PortalFolderChooser> self(this);
    const QDBusMessage reply = co_await m_bus.asyncCall(call);
    if (!self)
        co_return std::nullopt;
    if (reply.type() != QDBusMessage::ReplyMessage) {
        m_bus.disconnect(portalService, requestPath, u"org.freedesktop.portal.Request"_s, u"Response"_s, this,
            SLOT(onResponse(uint, QVariantMap)));
        co_return std::nullopt;
    }
    const auto answer = co_await qCoro(this, &PortalFolderChooser::answered);
    if (!self)
        co_return std::nullopt;
    m_bus.disconnect(portalService, requestPath, u"org.freedesktop.portal.Request"_s, u"Response"_s, this,
        SLOT(onResponse(uint, QVariantMap)));
    const auto [response, results] = answer;
    const QStringList uris = results.value(u"uris"_s).toStringList();
    if (response != 0 || uris.isEmpty())
        co_return std::nullopt;
    const QUrl url(uris.first());
    if (!url.isLocalFile())
        co_return std::nullopt;
    co_return url.toLocalFile();
}

void PortalFolderChooser::onResponse(uint response, const QVariantMap &results)
{
    Q_EMIT answered(response, results);
}
