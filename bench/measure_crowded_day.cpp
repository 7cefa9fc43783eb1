// Not a Google Benchmark: the whole program on a day crowded with 2,000 overlapping fixed events
// (eight or nine every 15 seconds from half an hour from now, each an hour long, so run it more
// than two hours before midnight), beside the ordinary working day. It starts the built program on a private X server
// with openbox and prints, per day: the CPU time of its first 20 seconds (the start), its share of a core over the next
// 20 seconds at rest, and how long it took to end after SIGTERM, with whether the state file then holds the day's plan
// with every event. KOLVEXA_PROFILE_START=<file> records the crowded day's start with perf instead of only waiting for
// it.
//
//   build/release/bench/measure_crowded_day
//
// Run it on a private session bus, so the program's single-instance name is its own:
//
//   dbus-run-session -- build/release/bench/measure_crowded_day

#include "WorkingDay.h"
#include "XServer.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <QTimeZone>

#include <csignal>
#include <cstdio>

using namespace Qt::StringLiterals;

namespace {

constexpr int crowd = 2000;
constexpr int startSeconds = 20;
constexpr int restSeconds = 20;

// The time every thread of the process ran, in seconds.
double cpuSeconds(qint64 pid)
{
    const QDir tasks(u"/proc/%1/task"_s.arg(pid));
    double seconds = 0;
    for (const QString &thread : tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile schedstat(tasks.filePath(thread + u"/schedstat"_s));
        if (schedstat.open(QIODevice::ReadOnly))
            seconds += schedstat.readAll().split(' ').value(0).toDouble() / 1e9;
    }
    return seconds;
}

QProcessEnvironment homeIn(const QString &root, QProcessEnvironment environment)
{
    for (const QString &folder : { u"home"_s, u"data/Kolvexa"_s, u"config/Kolvexa"_s, u"cache"_s })
        QDir().mkpath(root + u'/' + folder);
    environment.insert(u"HOME"_s, root + u"/home"_s);
    environment.insert(u"XDG_DATA_HOME"_s, root + u"/data"_s);
    environment.insert(u"XDG_CONFIG_HOME"_s, root + u"/config"_s);
    environment.insert(u"XDG_CACHE_HOME"_s, root + u"/cache"_s);
    return environment;
}

bool writeDay(const QString &path, int events)
{
    const Calendar calendar(QTimeZone::systemTimeZone());
    const QDateTime now = QDateTime::currentDateTime();
    StoredState state = WorkingDay::storedState(now, calendar, true);
    for (int i = 0; i < events; ++i) {
        PlanItem event = WorkingDay::block(u"appleCalendar:crowd%1"_s.arg(i), u"Crowd %1"_s.arg(i), Category::Project,
            now.addSecs(1800 + qint64(i % 240) * 15), 60, ItemSource::AppleCalendar);
        event.isFixed = true;
        event.sourceKeys = { u"appleCalendar:crowd%1"_s.arg(i) };
        state.fixedEvents.append(event);
    }
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(QJsonDocument(state.toJson().toObject()).toJson()) > 0;
}

struct Figures
{
    double startCpu = -1;
    double restShare = -1;
    double quitSeconds = -1;
    bool saved = false;
    qsizetype planItems = 0;
};

Figures measure(const QString &root, const QProcessEnvironment &desktop, int events)
{
    Figures figures;
    const QProcessEnvironment environment = homeIn(root, desktop);
    const QString statePath = root + u"/data/Kolvexa/state.json"_s;
    if (!writeDay(statePath, events))
        return figures;
    QProcess kolvexa;
    kolvexa.setProcessEnvironment(environment);
    kolvexa.setStandardOutputFile(QProcess::nullDevice());
    kolvexa.setStandardErrorFile(QProcess::nullDevice());
    kolvexa.start(QStringLiteral(KOLVEXA_BINARY), {});
    if (!kolvexa.waitForStarted())
        return figures;
    const qint64 pid = kolvexa.processId();
    if (qEnvironmentVariableIsSet("KOLVEXA_PROFILE_START") && events > 0)
        QProcess::execute(u"perf"_s,
            { u"record"_s, u"-g"_s, u"-o"_s, qEnvironmentVariable("KOLVEXA_PROFILE_START"), u"-p"_s,
                QString::number(pid), u"--"_s, u"sleep"_s, QString::number(startSeconds) });
    else
        QThread::sleep(startSeconds);
    figures.startCpu = cpuSeconds(pid);
    QThread::sleep(restSeconds);
    figures.restShare = 100 * (cpuSeconds(pid) - figures.startCpu) / restSeconds;

    QElapsedTimer quitting;
    quitting.start();
    ::kill(pid_t(pid), SIGTERM);
    if (kolvexa.waitForFinished(15'000))
        figures.quitSeconds = double(quitting.nsecsElapsed()) / 1e9;
    else
        kolvexa.kill();
    kolvexa.waitForFinished();
    // Saved: the file on disk holds the day's plan with every event, whether the last change was
    // written before the signal or on the way out.
    QFile state(statePath);
    const QJsonDocument document
        = state.open(QIODevice::ReadOnly) ? QJsonDocument::fromJson(state.readAll()) : QJsonDocument();
    figures.planItems = document[u"plan"_s][u"items"_s].toArray().size();
    figures.saved = kolvexa.exitStatus() == QProcess::NormalExit && figures.planItems >= events;
    return figures;
}

} // namespace

int main(int argc, char **argv)
{
    XServer server;
    if (!server.isRunning())
        return 1;
    QCoreApplication app(argc, argv);
    QTemporaryDir root;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(u"DISPLAY"_s, server.display());
    environment.insert(u"QT_QPA_PLATFORM"_s, u"xcb"_s);
    environment.insert(u"QT_QUICK_BACKEND"_s, u"software"_s);
    const QProcessEnvironment desktop = homeIn(root.filePath(u"desktop"_s), environment);
    QProcess openbox;
    openbox.setProcessEnvironment(desktop);
    openbox.start(u"openbox"_s, {});
    openbox.waitForStarted();
    QThread::sleep(2);

    std::printf(
        "%-28s %14s %12s %10s %7s %11s\n", "day", "start CPU s", "rest % core", "quit s", "saved", "plan items");
    for (const auto &[name, events] :
        { std::pair { "ordinary working day", 0 }, std::pair { "2,000 overlapping", crowd } }) {
        const Figures figures = measure(root.filePath(QString::fromLatin1(name).replace(u' ', u'-')), desktop, events);
        std::printf("%-28s %14.2f %12.2f %10s %7s %11lld\n", name, figures.startCpu, figures.restShare,
            figures.quitSeconds < 0 ? "> 15" : qPrintable(QString::number(figures.quitSeconds, 'f', 2)),
            figures.saved ? "yes" : "no", static_cast<long long>(figures.planItems));
    }
    openbox.terminate();
    openbox.waitForFinished();
    return 0;
}
