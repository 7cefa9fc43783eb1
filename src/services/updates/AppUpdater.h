#pragma once

// Software updates from an appcast feed. The updater starts only outside a dry run and only for a
// usable https feed; it then fetches the feed (on request, and daily while automatic checks are
// on), compares the newest release with the running version and tells the user. The one thing
// it ever does with a release is open the release's web page in the browser: nothing is
// downloaded by us, and nothing downloaded is ever run.

#include "updates/UpdateFeed.h"

#include <QCoroTask>
#include <QDateTime>
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <QUrl>

#include <functional>
#include <optional>

class QNetworkAccessManager;
class QSettings;

class AppUpdater : public QObject
{
    Q_OBJECT
    // Whether the updater runs at all (no dry run, a usable feed).
    Q_PROPERTY(bool started READ isStarted NOTIFY startedChanged FINAL)
    // Whether a check can be started now: started and no check under way.
    Q_PROPERTY(bool canCheck READ canCheck NOTIFY canCheckChanged FINAL)
    Q_PROPERTY(bool automaticChecks READ automaticChecks WRITE setAutomaticChecks NOTIFY optionsChanged FINAL)
    Q_PROPERTY(bool automaticDownloads READ automaticDownloads WRITE setAutomaticDownloads NOTIFY optionsChanged FINAL)
    Q_PROPERTY(QDateTime lastCheck READ lastCheck NOTIFY lastCheckChanged FINAL)
    Q_PROPERTY(QString currentVersion READ currentVersion CONSTANT FINAL)
    Q_PROPERTY(QString currentBuild READ currentBuild CONSTANT FINAL)
    Q_PROPERTY(Outcome outcome READ outcome NOTIFY outcomeChanged FINAL)
    Q_PROPERTY(QString offeredVersion READ offeredVersion NOTIFY outcomeChanged FINAL)
    Q_PROPERTY(QString failure READ failure NOTIFY outcomeChanged FINAL)
    Q_PROPERTY(Failure failureKind READ failureKind NOTIFY outcomeChanged FINAL)

public:
    enum class Outcome { None, UpToDate, UpdateAvailable, Failed };
    Q_ENUM(Outcome)

    // What went wrong, for the message the user reads.
    enum class Failure { None, Network, Redirect, Status, NotAFeed };
    Q_ENUM(Failure)

    enum class Trigger { User, Automatic };

    struct Options
    {
        std::optional<QString> feed; // the configured feed address
        bool dryRun = false;
        QString currentVersion; // compared with the feed's machine versions
        QString currentBuild;
        UpdateFeed::Transport transport = UpdateFeed::Transport::HttpsOnly;
        QNetworkAccessManager *network = nullptr; // required
        QSettings *settings = nullptr; // required: the options and the last check
        std::function<QDateTime()> now; // the current time in UTC
        std::function<void(const QUrl &)> openUrl; // hands a web page to the browser
        int checkIntervalHours = 24;
    };

    explicit AppUpdater(Options options, QObject *parent = nullptr);
    ~AppUpdater() override;

    // Starts the updater when no dry run is active and the feed is usable; a second call after a
    // successful start does nothing, and a call that did not start leaves nothing behind.
    void start();

    bool isStarted() const { return m_feed.has_value(); }
    bool canCheck() const { return isStarted() && !m_checking; }
    bool automaticChecks() const;
    void setAutomaticChecks(bool on);
    // The updater never downloads or installs anything itself. With this option on, a release that
    // an automatic check finds has its web page opened in the browser at once, where the user
    // decides.
    bool automaticDownloads() const;
    void setAutomaticDownloads(bool on);
    QDateTime lastCheck() const;
    QString currentVersion() const { return m_options.currentVersion; }
    QString currentBuild() const { return m_options.currentBuild; }
    Outcome outcome() const { return m_outcome; }
    QString offeredVersion() const;
    QString failure() const { return m_failure; }
    Failure failureKind() const { return m_failureKind; }
    const std::optional<UpdateFeed::Release> &offer() const { return m_offer; }

    // A check the user asked for; nothing while a check cannot start.
    Q_INVOKABLE void checkForUpdates();
    // Opens the offered release's page, when it is an http or https link; false otherwise.
    Q_INVOKABLE bool openOfferedPage();

    QCoro::Task<void> check(Trigger trigger);

Q_SIGNALS:
    void startedChanged();
    void canCheckChanged();
    void optionsChanged();
    void lastCheckChanged();
    void outcomeChanged();
    // A check finished; the user is told about every check they started and about every release
    // an automatic check found.
    void checkFinished(AppUpdater::Trigger trigger, AppUpdater::Outcome outcome);

private:
    void setChecking(bool checking);
    void finish(
        Trigger trigger, Outcome outcome, std::optional<UpdateFeed::Release> offer, Failure kind, QString failure);
    void scheduleAutomaticCheck();

    Options m_options;
    std::optional<QUrl> m_feed;
    bool m_checking = false;
    Outcome m_outcome = Outcome::None;
    std::optional<UpdateFeed::Release> m_offer;
    QString m_failure;
    Failure m_failureKind = Failure::None;
    QTimer m_schedule;
};
