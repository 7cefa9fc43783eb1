/*
 * Lets QML work with attachments, which cross the border as variant maps in their JSON form. One
 * type acts on a single attachment; the other takes drops, pastes and chosen files for an item.
 * The drop target looks up the shared intake through its QML engine on each use, hands it a
 * destination made of callbacks, and the callbacks report back as signals. Without an intake,
 * nothing is taken in.
 */
#include "AttachmentActions.h"

#include "kit/EngineObjects.h"
#include "model/ItemID.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

#include <memory>
#include <utility>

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
    // A map that yields no attachment makes exists() false and leaves open() and reveal() without
    // effect.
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
    // Text without a host part, such as a plain file path, gives an empty string.
    return QUrl(location).host();
}

AttachmentIntake *AttachmentDropTarget::intake() const
{
    // An object that was not created by QML has no engine, so callers must expect null here.
    QQmlEngine *engine = qmlEngine(this);
    AttachmentActions *actions = engine ? EngineObjects::of(*engine).get<AttachmentActions>() : nullptr;
    return actions ? &actions->intake() : nullptr;
}

void AttachmentDropTarget::setItemID(const QString &id)
{
    if (m_itemID == id)
        return;
    m_itemID = id;
    Q_EMIT itemIDChanged();
}

AttachmentIntake::Destination AttachmentDropTarget::destination(bool together)
{
    AttachmentIntake::Destination destination;
    // All chunks of one task share one entry.
    if (!m_itemID.isEmpty())
        destination.extrasKey = ItemID::taskID(m_itemID);
    destination.receiver = this;
    if (together) {
        // The intake hands out one drop's attachments within one turn of the event loop: the
        // next turn has them all.
        auto dropped = std::make_shared<QVariantList>();
        // With three files, the first finds the list empty and queues the signal, the other two
        // only append: three added signals, then one droppedTogether with all three. The shared
        // pointer keeps the list alive after take() has returned.
        destination.add = [this, dropped](const Attachment &attachment) {
            const QVariantMap map = AttachmentActions::toMap(attachment);
            if (dropped->isEmpty()) {
                // Naming this object as the context drops the queued call if the object is
                // destroyed first. The exchange empties the list, so a later attachment would
                // queue a signal of its own.
                QMetaObject::invokeMethod(
                    this, [this, dropped] { Q_EMIT droppedTogether(std::exchange(*dropped, {})); },
                    Qt::QueuedConnection);
            }
            // This must follow the check for an empty list, or the signal would never be queued.
            dropped->append(map);
            Q_EMIT added(map);
        };
    } else {
        destination.add = [this](const Attachment &attachment) { Q_EMIT added(AttachmentActions::toMap(attachment)); };
    }
    // Views get each reason as a fixed word. The switch has no default, so compiler warnings can
    // point out a reason that is not handled.
    destination.refused = [this](const QString &name, AttachmentFiles::Refusal why) {
        switch (why) {
        case AttachmentFiles::Refusal::NotAFile:
            Q_EMIT refused(name, u"notFile"_s);
            return;
        case AttachmentFiles::Refusal::TooLarge:
            Q_EMIT refused(name, u"tooLarge"_s);
            return;
        case AttachmentFiles::Refusal::Failed:
            Q_EMIT refused(name, u"failed"_s);
            return;
        }
    };
    return destination;
}

int AttachmentDropTarget::take(
    const QList<QUrl> &urls, const QString &imageFormat, const QByteArray &imageBytes, int supportedActions)
{
    AttachmentIntake *const intake = this->intake();
    if (!intake)
        return Qt::IgnoreAction;
    // The mime data is put together again from its parts and lives only for this call. The image
    // is added only when both its format and its bytes are there.
    QMimeData data;
    data.setUrls(urls);
    if (!imageFormat.isEmpty() && !imageBytes.isEmpty())
        data.setData(imageFormat, imageBytes);
    // Only drops ask for the collected signal; paste() and choose() report through added alone.
    return intake->load(data, Qt::DropActions(supportedActions), destination(true));
}

int AttachmentDropTarget::paste(bool imagesOnly)
{
    AttachmentIntake *const intake = this->intake();
    // The clipboard owns this data and may give null; it must not be deleted or kept.
    const QMimeData *data = QGuiApplication::clipboard()->mimeData();
    if (!intake || !data)
        return 0;
    return intake->paste(*data, imagesOnly, destination());
}

void AttachmentDropTarget::choose(bool images)
{
    if (AttachmentIntake *const intake = this->intake())
        intake->choose(images, destination());
}

#include "moc_AttachmentActions.cpp"
