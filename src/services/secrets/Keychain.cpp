#include "secrets/Keychain.h"

#include <QLoggingCategory>
#include <QStringDecoder>
#include <qt6keychain/keychain.h>

#include <coroutine>
#include <memory>

namespace {

Q_LOGGING_CATEGORY(lcKeychain, "com.zelmo.kolvexa.keychain")

struct DeleteLater
{
    void operator()(QObject *object) const { object->deleteLater(); }
};

template<typename J> std::unique_ptr<J, DeleteLater> makeJob(const QString &account)
{
    std::unique_ptr<J, DeleteLater> job(new J(QString(Keychain::serviceName)));
    job->setAutoDelete(false); // we read its result after it finished
    job->setInsecureFallback(false);
    job->setKey(account);
    return job;
}

// Starts the job and resumes when it has finished. The connection is made before the start, so
// a job that finishes early is not missed; it is queued, so we never run inside the job's signal.
struct Finished
{
    QKeychain::Job *job;
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> handle)
    {
        QObject::connect(
            job, &QKeychain::Job::finished, job, [handle] { handle.resume(); }, Qt::QueuedConnection);
        job->start();
    }
    void await_resume() const noexcept { }
};

SecretStore::Failure failureOf(const QKeychain::Job &job)
{
    return { int(job.error()), job.errorString() };
}

} // namespace

QCoro::Task<std::optional<SecretStore::Failure>> Keychain::set(QString secret, QString account)
{
    const auto job = makeJob<QKeychain::WritePasswordJob>(account);
    job->setBinaryData(secret.toUtf8());
    co_await Finished { job.get() };
    if (job->error() != QKeychain::NoError) {
        qCWarning(lcKeychain) << "storing the secret of" << account << "failed:" << job->errorString();
        co_return failureOf(*job);
    }
    co_return std::nullopt;
}

QCoro::Task<SecretStore::Lookup> Keychain::lookup(QString account)
{
    const auto job = makeJob<QKeychain::ReadPasswordJob>(account);
    co_await Finished { job.get() };
    switch (job->error()) {
    case QKeychain::NoError:
        break;
    case QKeychain::EntryNotFound:
        co_return Lookup {};
    default:
        qCWarning(lcKeychain) << "reading the secret of" << account << "failed:" << job->errorString();
        co_return Lookup { std::nullopt, failureOf(*job) };
    }
    // Bytes that are not UTF-8, like an empty value, are no usable secret.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = decoder.decode(job->binaryData());
    if (decoder.hasError() || text.isEmpty())
        co_return Lookup {};
    co_return Lookup { text, std::nullopt };
}

QCoro::Task<std::optional<SecretStore::Failure>> Keychain::remove(QString account)
{
    const auto job = makeJob<QKeychain::DeletePasswordJob>(account);
    co_await Finished { job.get() };
    // A missing item is what removing wanted anyway.
    if (job->error() == QKeychain::NoError || job->error() == QKeychain::EntryNotFound)
        co_return std::nullopt;
    qCWarning(lcKeychain) << "removing the secret of" << account << "failed:" << job->errorString();
    co_return failureOf(*job);
}
