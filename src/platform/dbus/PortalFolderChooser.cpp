/*
 * Opens the portal's folder dialog with an OpenFile call and suspends choose() twice: first for
 * the reply to the call itself, then for the Response signal, which onResponse() passes on through
 * m_waiting. Both waits come from m_lifeline, which the destructor ends, so after each one
 * choose() checks that the chooser is still alive before it touches a member. A failed call, a
 * cancelled dialog and a folder that is not local all come out as nullopt.
 */
#include "dbus/PortalFolderChooser.h"

#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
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

PortalFolderChooser::~PortalFolderChooser()
{
    m_lifeline.end();
}

QCoro::Task<std::optional<QString>> PortalFolderChooser::choose(QString title)
{
    // The request's object path is known before the call (from our own token), so the answer
    // is heard even when the portal sends it at once.
    const QString token = u"kolvexa%1"_s.arg(++m_requests);
    // Object paths allow neither colons nor dots, so the bus name :1.42 becomes 1_42 and the first
    // request listens on /org/freedesktop/portal/desktop/request/1_42/kolvexa1.
    QString sender = m_bus.baseService().mid(1);
    sender.replace(u'.', u'_');
    const QString requestPath = portalPath + u"/request/"_s + sender + u'/' + token;
    m_bus.connect(portalService, requestPath, u"org.freedesktop.portal.Request"_s, u"Response"_s, this,
        SLOT(onResponse(uint, QVariantMap)));

    QDBusMessage call = QDBusMessage::createMethodCall(
        portalService, portalPath, u"org.freedesktop.portal.FileChooser"_s, u"OpenFile"_s);
    const QVariantMap options { { u"handle_token"_s, token }, { u"directory"_s, true }, { u"modal"_s, true } };
    call << QString() << title << options;
    const Lifeline::Token life = m_lifeline.token();
    const auto replied = m_lifeline.wait<QDBusMessage>();
    // A child of the chooser: when the chooser goes first, the lifeline's end settles the wait.
    auto *watcher = new QDBusPendingCallWatcher(m_bus.asyncCall(call), this);
    // The lambda holds its own reference to the wait and does not use the chooser; the watcher can
    // still be read after deleteLater(), which only schedules the deletion.
    connect(watcher, &QDBusPendingCallWatcher::finished, watcher, [watcher, replied] {
        watcher->deleteLater();
        replied->set(watcher->reply());
    });
    const std::optional<QDBusMessage> reply = co_await *replied;
    if (!reply || !life.isAlive())
        co_return std::nullopt;
    // An error reply means no dialog was opened, so waiting for a Response would never end.
    if (reply->type() != QDBusMessage::ReplyMessage) {
        m_bus.disconnect(portalService, requestPath, u"org.freedesktop.portal.Request"_s, u"Response"_s, this,
            SLOT(onResponse(uint, QVariantMap)));
        co_return std::nullopt;
    }
    const auto answered = m_lifeline.wait<Answer>();
    m_waiting.push_back(answered);
    const std::optional<Answer> answer = co_await *answered;
    if (!answer || !life.isAlive())
        co_return std::nullopt;
    m_bus.disconnect(portalService, requestPath, u"org.freedesktop.portal.Request"_s, u"Response"_s, this,
        SLOT(onResponse(uint, QVariantMap)));
    const QStringList uris = answer->results.value(u"uris"_s).toStringList();
    if (answer->response != 0 || uris.isEmpty())
        co_return std::nullopt;
    const QUrl url(uris.first());
    if (!url.isLocalFile())
        co_return std::nullopt;
    co_return url.toLocalFile();
}

void PortalFolderChooser::onResponse(uint response, const QVariantMap &results)
{
    const std::vector<std::shared_ptr<Eventual<Answer>>> waiting = std::exchange(m_waiting, {});
    for (const auto &question : waiting)
        question->set(Answer { response, results });
}
