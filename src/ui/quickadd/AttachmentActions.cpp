#include "AttachmentActions.h"

#include "kit/EngineObjects.h"
#include "quickadd/AttachmentIntake.h"

#include <QMimeData>

using namespace Qt::StringLiterals;

AttachmentActions::AttachmentActions(AttachmentIntake &intake, QObject *parent)
    : QObject(parent)
    , m_intake(intake)
{ }

AttachmentActions *AttachmentActions::create(QQmlEngine *, QJSEngine *engine)
{
    return EngineObjects::handOut<AttachmentActions>(engine);
}

QVariantMap AttachmentActions::toMap(const Attachment &attachment)
{
    return attachment.toJson().toObject().toVariantMap();
}

std::optional<Attachment> AttachmentActions::fromMap(const QVariantMap &map)
{
    const auto decoded = Json::decode<Attachment>(QJsonValue(QJsonObject::fromVariantMap(map)));
    return decoded.value;
}

bool AttachmentActions::exists(const QVariantMap &attachment) const
{
    const std::optional<Attachment> decoded = fromMap(attachment);
    return decoded && AttachmentIntake::exists(*decoded);
}

void AttachmentActions::open(const QVariantMap &attachment) const
{
    if (const std::optional<Attachment> decoded = fromMap(attachment))
        m_intake.open(*decoded);
}

void AttachmentActions::reveal(const QVariantMap &attachment)
{
    if (const std::optional<Attachment> decoded = fromMap(attachment))
        m_intake.reveal(*decoded);
}

QString AttachmentActions::host(const QString &location) const
{
    return QUrl(location).host();
}

int AttachmentDropTarget::take(
    const QList<QUrl> &urls, const QString &imageFormat, const QByteArray &imageBytes, int supportedActions)
{
    QQmlEngine *engine = qmlEngine(this);
    AttachmentActions *actions = engine ? EngineObjects::of(*engine).get<AttachmentActions>() : nullptr;
    if (!actions)
        return Qt::IgnoreAction;
    QMimeData data;
    data.setUrls(urls);
    if (!imageFormat.isEmpty() && !imageBytes.isEmpty())
        data.setData(imageFormat, imageBytes);
    return actions->intake().load(data, Qt::DropActions(supportedActions), this,
        [this](const Attachment &attachment) { Q_EMIT added(AttachmentActions::toMap(attachment)); });
}
