/*
 * Fetches the appcast feed, decides whether it offers a newer release and plans the next automatic
 * check. start() stores the usable feed address, and that stored address is what makes the updater
 * count as started. check() is a coroutine that fetches and judges the answer; finish() publishes
 * the result and lets scheduleAutomaticCheck() set the single-shot timer that leads back to
 * check(). The m_checking flag keeps two checks from overlapping. The time of the last check lives
 * in QSettings, so the rhythm carries over a restart.
 */
#include "AppUpdater.h"

#include <QCoroNetworkReply>
#include <QLoggingCategory>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QSettings>

#include <memory>

using namespace Qt::StringLiterals;

Q_LOGGING_CATEGORY(lcUpdates, "com.zelmo.kolvexa.updates")

namespace {

constexpr auto automaticChecksKey = "updates.automaticChecks"_L1;
constexpr auto automaticDownloadsKey = "updates.automaticDownloads"_L1;
constexpr auto lastCheckKey = "updates.lastCheck"_L1;

// An appcast is a few kilobytes; anything far larger is not one and is not kept in memory.
constexpr qint64 maximumFeedBytes = 2 * 1024 * 1024;
constexpr int transferTimeoutMs = 30'000;

} // namespace

AppUpdater::AppUpdater(Options options, QObject *parent)
    : QObject(parent)
    , m_options(std::move(options))
{
    Q_ASSERT(m_options.network && m_options.settings);
    if (!m_options.now)
        m_options.now = [] { return QDateTime::currentDateTimeUtc(); };
    if (!m_options.openUrl)
        m_options.openUrl = [](const QUrl &) {};
    // One shot per plan: the wait is worked out anew after each check.
    m_schedule.setSingleShot(true);
    connect(&m_schedule, &QTimer::timeout, this, [this] { check(Trigger::Automatic); });
}

AppUpdater::~AppUpdater() = default;

void AppUpdater::start()
{
    if (isStarted())
        return;
    if (!UpdateFeed::shouldStart(m_options.feed, m_options.dryRun, m_options.transport))
        return;
    // Set before the signals, since isStarted() and canCheck() read it and listeners may ask at
    // once.
    m_feed = UpdateFeed::usableURL(m_options.feed, m_options.transport);
    Q_EMIT startedChanged();
    Q_EMIT canCheckChanged();
    scheduleAutomaticCheck();
}

bool AppUpdater::automaticChecks() const
{
    // Off until the user turns it on: the program does not contact a server unasked.
    return m_options.settings->value(automaticChecksKey, false).toBool();
}

void AppUpdater::setAutomaticChecks(bool on)
{
    if (!isStarted() || on == automaticChecks())
        return;
    m_options.settings->setValue(automaticChecksKey, on);
    Q_EMIT optionsChanged();
    // Switching off stops a waiting timer; switching on without a stored last check leads to a
    // check at once.
    scheduleAutomaticCheck();
}

bool AppUpdater::automaticDownloads() const
{
    return m_options.settings->value(automaticDownloadsKey, false).toBool();
}

void AppUpdater::setAutomaticDownloads(bool on)
{
    if (!isStarted() || on == automaticDownloads())
        return;
    m_options.settings->setValue(automaticDownloadsKey, on);
    Q_EMIT optionsChanged();
}

QDateTime AppUpdater::lastCheck() const
{
    const QDateTime stored = m_options.settings->value(lastCheckKey).toDateTime();
    return stored.isValid() ? stored.toUTC() : QDateTime();
}

QString AppUpdater::offeredVersion() const
{
    return m_offer ? m_offer->displayVersion : QString();
}

void AppUpdater::checkForUpdates()
{
    if (canCheck())
        check(Trigger::User);
}

bool AppUpdater::openOfferedPage()
{
    if (!m_offer)
        return false;
    const auto page = UpdateFeed::pageToOpen(*m_offer);
    if (!page)
        return false;
    m_options.openUrl(*page);
    return true;
}

void AppUpdater::setChecking(bool checking)
{
    if (checking == m_checking)
        return;
    m_checking = checking;
    Q_EMIT canCheckChanged();
}

void AppUpdater::scheduleAutomaticCheck()
{
    // A check by hand moves the automatic one, so the old wait is dropped before a new one is set.
    m_schedule.stop();
    if (!isStarted() || !automaticChecks())
        return;
    const QDateTime last = lastCheck();
    // With 24 hours, a check 5 hours ago leaves 19 to wait and one 30 hours ago leaves 0. A last
    // check 2 hours in the future, after the clock was set back, would give 26 and is cut to 24.
    const qint64 intervalMs = qint64(m_options.checkIntervalHours) * 3600 * 1000;
    const qint64 waitMs
        = last.isValid() ? std::clamp(intervalMs - last.msecsTo(m_options.now()), qint64(0), intervalMs) : qint64(0);
    m_schedule.start(std::chrono::milliseconds(waitMs));
}

QCoro::Task<void> AppUpdater::check(Trigger trigger)
{
    // The timer can fire during a check by hand; that turn is dropped, and finish() plans the
    // next.
    if (!canCheck())
        co_return;
    setChecking(true);

    QNetworkRequest request(*m_feed);
    // A feed that moves is not followed: a redirect could lead anywhere, including plain http.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    request.setTransferTimeout(transferTimeoutMs);
    request.setHeader(QNetworkRequest::UserAgentHeader, u"Kolvexa/"_s + m_options.currentVersion);
    request.setRawHeader("Accept", "application/rss+xml, application/xml, text/xml");

    // Released with deleteLater(), because the coroutine can resume inside a signal of the reply
    // itself.
    const std::unique_ptr<QNetworkReply, void (*)(QNetworkReply *)> reply(
        m_options.network->get(request), [](QNetworkReply *r) { r->deleteLater(); });
    QNetworkReply *raw = reply.get();
    // The total is -1 while the length is unknown, so the received bytes are tested too.
    connect(raw, &QNetworkReply::downloadProgress, raw, [raw](qint64 received, qint64 total) {
        if (received > maximumFeedBytes || total > maximumFeedBytes)
            raw->abort();
    });
    // The updater may be destroyed during the wait; after that no member may be touched.
    const QPointer<AppUpdater> self(this);
    co_await qCoro(raw).waitForFinished();
    if (!self)
        co_return;

    // Stored before the answer is judged, so a failed check counts as well. Otherwise finish()
    // would work out a wait of 0 from an old time, and a dead feed would be asked again without
    // pause.
    m_options.settings->setValue(lastCheckKey, m_options.now().toUTC());
    Q_EMIT lastCheckChanged();

    // An HTTP answer is judged by its status; without one the connection itself failed.
    const int status = raw->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (status == 0) {
        qCWarning(lcUpdates) << "Kolvexa: update check failed:" << raw->errorString();
        finish(trigger, Outcome::Failed, std::nullopt, Failure::Network, raw->errorString());
        co_return;
    }
    if (status != 200) {
        const bool redirect = status >= 300 && status < 400;
        const QString message = redirect ? u"the update feed answered with a redirect, which is not followed"_s
                                         : u"the update feed answered with status %1"_s.arg(status);
        qCWarning(lcUpdates) << "Kolvexa: update check failed:" << message;
        finish(trigger, Outcome::Failed, std::nullopt, redirect ? Failure::Redirect : Failure::Status, message);
        co_return;
    }
    const UpdateFeed::Parsed parsed = UpdateFeed::parse(raw->readAll());
    if (parsed.error) {
        qCWarning(lcUpdates) << "Kolvexa: update check failed:" << parsed.error->message;
        finish(trigger, Outcome::Failed, std::nullopt, Failure::NotAFeed, parsed.error->message);
        co_return;
    }
    auto offer = UpdateFeed::newestNewer(parsed.releases, m_options.currentVersion);
    finish(trigger, offer ? Outcome::UpdateAvailable : Outcome::UpToDate, std::move(offer), Failure::None, QString());
}

// Sets all result fields before the first signal, so a listener does not see the new outcome
// beside an old offer or failure. A failed check also clears an earlier offer. The page is opened
// before checkFinished goes out, and just for automatic checks.
void AppUpdater::finish(
    Trigger trigger, Outcome outcome, std::optional<UpdateFeed::Release> offer, Failure kind, QString failure)
{
    m_outcome = outcome;
    m_offer = std::move(offer);
    m_failureKind = kind;
    m_failure = std::move(failure);
    setChecking(false);
    Q_EMIT outcomeChanged();
    scheduleAutomaticCheck();
    if (trigger == Trigger::Automatic && outcome == Outcome::UpdateAvailable && automaticDownloads())
        openOfferedPage();
    Q_EMIT checkFinished(trigger, outcome);
}

#include "moc_AppUpdater.cpp"
