#include "AttachmentActions.h"

#include "kit/EngineObjects.h"
#include "quickadd/AttachmentIntake.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QSet>

#include <memory>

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

AttachmentIntake *AttachmentDropTarget::intake() const
{
    QQmlEngine *engine = qmlEngine(this);
    AttachmentActions *actions = engine ? EngineObjects::of(*engine).get<AttachmentActions>() : nullptr;
    return actions ? &actions->intake() : nullptr;
}

int AttachmentDropTarget::take(
    const QList<QUrl> &urls, const QString &imageFormat, const QByteArray &imageBytes, int supportedActions)
{
    AttachmentIntake *const intake = this->intake();
    if (!intake)
        return Qt::IgnoreAction;
    QMimeData data;
    data.setUrls(urls);
    if (!imageFormat.isEmpty() && !imageBytes.isEmpty())
        data.setData(imageFormat, imageBytes);
    // The intake hands out a drop's attachments within one turn of the event loop: the next
    // turn has them all.
    auto together = std::make_shared<QVariantList>();
    return intake->load(data, Qt::DropActions(supportedActions), this, [this, together](const Attachment &attachment) {
        const QVariantMap map = AttachmentActions::toMap(attachment);
        if (together->isEmpty()) {
            QMetaObject::invokeMethod(
                this, [this, together] { Q_EMIT droppedTogether(std::exchange(*together, {})); }, Qt::QueuedConnection);
        }
        together->append(map);
        Q_EMIT added(map);
    });
}

int AttachmentDropTarget::paste(bool imagesOnly)
{
    AttachmentIntake *const intake = this->intake();
    const QMimeData *data = QGuiApplication::clipboard()->mimeData();
    if (!intake || !data)
        return 0;
    const QList<Attachment> pasted = intake->fromPasteboard(*data, imagesOnly);
    for (const Attachment &attachment : pasted)
        Q_EMIT added(AttachmentActions::toMap(attachment));
    return int(pasted.size());
}

void AttachmentDropTarget::choose(bool images)
{
    AttachmentIntake *const intake = this->intake();
    if (!intake)
        return;
    // The intake outlives any view; the view may be closed while the chooser is open.
    QCoro::connect(intake->choose(images), intake,
        [target = QPointer<AttachmentDropTarget>(this), intake](const QList<Attachment> &chosen) {
            QSet<QString> strays;
            for (const Attachment &attachment : chosen) {
                if (target)
                    Q_EMIT target->added(AttachmentActions::toMap(attachment));
                else if (attachment.kind == Attachment::Kind::Image)
                    strays.insert(attachment.location);
            }
            // Nobody will ever reference these copies, so nothing would ever delete them.
            if (!strays.isEmpty())
                intake->files().remove(strays);
        });
}
