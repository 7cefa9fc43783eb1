#include "dbus/PortalFileChooser.h"

#include <QDBusArgument>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDBusPendingCallWatcher>

#include <utility>

using namespace Qt::StringLiterals;

namespace {

const QString portalService = u"org.freedesktop.portal.Desktop"_s;
const QString portalPath = u"/org/freedesktop/portal/desktop"_s;
const QString requestInterface = u"org.freedesktop.portal.Request"_s;

// One rule of a filter: kind 0 is a glob pattern, 1 a MIME type (which may end in "/*").
struct FilterRule
{
    uint kind = 0;
    QString pattern;
};

// A named filter of the dialog, "(sa(us))" on the bus.
struct Filter
{
    QString name;
    QList<FilterRule> rules;
};

QDBusArgument &operator<<(QDBusArgument &argument, const FilterRule &rule)
{
    argument.beginStructure();
    argument << rule.kind << rule.pattern;
    argument.endStructure();
    return argument;
}

const QDBusArgument &operator>>(const QDBusArgument &argument, FilterRule &rule)
{
    argument.beginStructure();
    argument >> rule.kind >> rule.pattern;
    argument.endStructure();
    return argument;
}

QDBusArgument &operator<<(QDBusArgument &argument, const Filter &filter)
{
    argument.beginStructure();
    argument << filter.name << filter.rules;
    argument.endStructure();
    return argument;
}

const QDBusArgument &operator>>(const QDBusArgument &argument, Filter &filter)
{
    argument.beginStructure();
    argument >> filter.name >> filter.rules;
    argument.endStructure();
    return argument;
}

} // namespace

Q_DECLARE_METATYPE(FilterRule)
Q_DECLARE_METATYPE(Filter)

PortalFileChooser::PortalFileChooser(QDBusConnection bus, QObject *parent)
    : QObject(parent)
    , m_bus(std::move(bus))
{
    qDBusRegisterMetaType<FilterRule>();
    qDBusRegisterMetaType<QList<FilterRule>>();
    qDBusRegisterMetaType<Filter>();
    qDBusRegisterMetaType<QList<Filter>>();
}

PortalFileChooser::~PortalFileChooser()
{
    m_lifeline.end();
}

QCoro::Task<std::optional<QString>> PortalFileChooser::chooseFolder(QString title)
{
    QVariantMap options;
    options.insert(u"directory"_s, true);
    const QList<QUrl> chosen = co_await open(std::move(title), std::move(options));
    if (chosen.isEmpty())
        co_return std::nullopt;
    co_return chosen.first().toLocalFile();
}

QCoro::Task<QList<QUrl>> PortalFileChooser::chooseFiles(QString title, std::optional<QString> imageFilter)
{
    // Braced lists inside a coroutine trip GCC 12, so the options are built step by step.
    QVariantMap options;
    options.insert(u"multiple"_s, true);
    if (imageFilter) {
        Filter images;
        images.name = *imageFilter;
        images.rules.append(FilterRule { 1, u"image/*"_s });
        options.insert(u"filters"_s, QVariant::fromValue(QList<Filter> { images }));
    }
    co_return co_await open(std::move(title), std::move(options));
}

QCoro::Task<QList<QUrl>> PortalFileChooser::open(QString title, QVariantMap options)
{
    // The request's object path is known before the call (from our own token), so the answer
    // is heard even when the portal sends it at once.
    const QString token = u"kolvexa%1"_s.arg(++m_requests);
    QString sender = m_bus.baseService().mid(1);
    sender.replace(u'.', u'_');
    const QString request = portalPath + u"/request/"_s + sender + u'/' + token;
    const auto listen = [this](const QString &path, bool on) {
        if (on)
            m_bus.connect(portalService, path, requestInterface, u"Response"_s, this,
                SLOT(onResponse(uint, QVariantMap, QDBusMessage)));
        else
            m_bus.disconnect(portalService, path, requestInterface, u"Response"_s, this,
                SLOT(onResponse(uint, QVariantMap, QDBusMessage)));
    };
    listen(request, true);

    QDBusMessage call = QDBusMessage::createMethodCall(
        portalService, portalPath, u"org.freedesktop.portal.FileChooser"_s, u"OpenFile"_s);
    options.insert(u"handle_token"_s, token);
    options.insert(u"modal"_s, true);
    call << QString() << title << options;
    const Lifeline::Token life = m_lifeline.token();
    const auto replied = m_lifeline.wait<QDBusMessage>();
    // A child of the chooser: when the chooser goes first, the lifeline's end settles the wait.
    auto *watcher = new QDBusPendingCallWatcher(m_bus.asyncCall(call), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, watcher, [watcher, replied] {
        watcher->deleteLater();
        replied->set(watcher->reply());
    });
    const std::optional<QDBusMessage> answeredCall = co_await *replied;
    if (!answeredCall || !life.isAlive())
        co_return {};
    const QDBusMessage &reply = *answeredCall;
    if (reply.type() != QDBusMessage::ReplyMessage) {
        listen(request, false);
        co_return {};
    }
    // Portals older than the token scheme answer on a path of their own choosing.
    QString handle = request;
    if (!reply.arguments().isEmpty())
        handle = qdbus_cast<QDBusObjectPath>(reply.arguments().constFirst()).path();
    if (handle != request)
        listen(handle, true);

    // Every open dialog hears every answer; each waits for its own, which may have come already.
    while (!m_answers.contains(request) && !m_answers.contains(handle)) {
        const auto heard = m_lifeline.wait<bool>();
        m_waiting.push_back(heard);
        const std::optional<bool> next = co_await *heard;
        if (!next || !life.isAlive())
            co_return {};
    }
    listen(request, false);
    if (handle != request)
        listen(handle, false);
    const Answer answer = m_answers.contains(request) ? m_answers.take(request) : m_answers.take(handle);
    m_answers.remove(handle);
    if (answer.response != 0)
        co_return {};
    QList<QUrl> chosen;
    for (const QString &uri : answer.results.value(u"uris"_s).toStringList()) {
        const QUrl url(uri);
        if (url.isLocalFile())
            chosen.append(url);
    }
    co_return chosen;
}

void PortalFileChooser::onResponse(uint response, const QVariantMap &results, const QDBusMessage &message)
{
    m_answers.insert(message.path(), { response, results });
    const std::vector<std::shared_ptr<Eventual<bool>>> waiting = std::exchange(m_waiting, {});
    for (const auto &dialog : waiting)
        dialog->set(true);
}

#include "moc_PortalFileChooser.cpp"
