// Not a Google Benchmark: one pull of the planner service over a calendar folder flooded with
// events that repeat every second since a year ago, beside the same pull over an ordinary folder.
// Each case runs in a process of its own, so its peak memory is its own. Printed per case: the
// folder's read on the worker, the whole pass (read, mapping, merge and replan), the longest the
// main thread went without turning its event loop during the pass, the process's peak resident
// memory and CPU time, the occurrences kept, and whether an ordinary meeting in another file of
// the folder reached the plan.
//
//   build/release/bench/measure_calendar_flood [case…]
//
// Cases: "ordinary" (500 events, a tenth of them weekly series), "300-files" (300 files of one
// flood each), "4000-in-one-file" (one file of 4,000 floods), "counts-end-tomorrow" (2,000 zoned
// daily series whose COUNT runs out tomorrow), "dense-yearly" (300 files of a yearly rule naming
// every month day, hour, minute and second), "minutely-zone" (a VTIMEZONE changing every minute
// since the year 1), "exchange-10000" (10,000 invitations each carrying the same VTIMEZONE from
// 1601, a year around today, one in 25 weekly; "exchange-2000" and any other number alike) and
// "berlin-10000" (the same naming Europe/Berlin).

#include "FakeSecretStore.h"
#include "SimulatedClock.h"
#include "SimulatedTimers.h"
#include "sources/EventKitSource.h"
#include "sources/PlannerService.h"
#include "sources/YarvoClient.h"
#include "state/AppState.h"
#include "vdir/VdirCalendarStore.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLoggingCategory>
#include <QNetworkAccessManager>
#include <QSettings>
#include <QTemporaryDir>
#include <QTimeZone>
#include <QTimer>

#include <cstdio>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {

const Calendar berlin(QTimeZone("Europe/Berlin"));
const QDate today(2026, 3, 12);

void writeFile(const QString &path, const QByteArray &body)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        qFatal("cannot write %s", qPrintable(path));
    QByteArray text = "BEGIN:VCALENDAR\nVERSION:2.0\nPRODID:-//bench//EN\n" + body + "END:VCALENDAR\n";
    file.write(text.replace("\n", "\r\n"));
}

QByteArray flood(int index)
{
    return "BEGIN:VEVENT\nUID:flood-" + QByteArray::number(index)
        + "\nSUMMARY:Every second\nDTSTART:20250312T000000Z\nDURATION:PT30M\nRRULE:FREQ=SECONDLY\nEND:VEVENT\n";
}

void writeOrdinary(const QString &root)
{
    for (int i = 0; i < 500; ++i) {
        const bool series = i % 10 == 0;
        const QDate day = series ? today.addDays(-7 * 20 + i % 7) : today.addDays(i % 3 - 1);
        const QByteArray start = day.toString(u"yyyyMMdd"_s).toLatin1() + 'T'
            + QByteArray::number(700 + (i % 12) * 100).rightJustified(4, '0') + "00";
        writeFile(root + u"/c%1/e%2.ics"_s.arg(i % 4).arg(i, 3, 10, QChar(u'0')),
            "BEGIN:VEVENT\nUID:event-" + QByteArray::number(i) + "\nSUMMARY:Event " + QByteArray::number(i)
                + "\nDTSTART;TZID=Europe/Berlin:" + start + "\nDURATION:PT30M\n"
                + (series ? "RRULE:FREQ=WEEKLY;COUNT=60\n" : "") + "LOCATION:Room\nEND:VEVENT\n");
    }
}

const QByteArray exchangeZone = "BEGIN:VTIMEZONE\nTZID:W. Europe Standard Time\nBEGIN:STANDARD\n"
                                "DTSTART:16010101T030000\nTZOFFSETFROM:+0200\nTZOFFSETTO:+0100\n"
                                "RRULE:FREQ=YEARLY;INTERVAL=1;BYDAY=-1SU;BYMONTH=10\nEND:STANDARD\n"
                                "BEGIN:DAYLIGHT\nDTSTART:16010101T020000\nTZOFFSETFROM:+0100\n"
                                "TZOFFSETTO:+0200\nRRULE:FREQ=YEARLY;INTERVAL=1;BYDAY=-1SU;BYMONTH=3\n"
                                "END:DAYLIGHT\nEND:VTIMEZONE\n";

void writeInvitations(const QString &root, bool ownZone, int files)
{
    const QByteArray zone = ownZone ? "W. Europe Standard Time" : "Europe/Berlin";
    for (int i = 0; i < files; ++i) {
        const QDate day = today.addDays(i % 365 - 182);
        const QByteArray start = day.toString(u"yyyyMMdd"_s).toLatin1() + 'T'
            + QByteArray::number(800 + (i % 10) * 100).rightJustified(4, '0') + "00";
        writeFile(root + u"/exchange/i%1.ics"_s.arg(i, 5, 10, QChar(u'0')),
            (ownZone ? exchangeZone : QByteArray()) + "BEGIN:VEVENT\nUID:invite-" + QByteArray::number(i)
                + "\nSUMMARY:Invitation\nDTSTART;TZID=" + zone + ':' + start + "\nDTEND;TZID=" + zone + ':'
                + start.left(9) + QByteArray::number(start.mid(9, 2).toInt() + 1).rightJustified(2, '0') + "0000\n"
                + (i % 25 == 0 ? "RRULE:FREQ=WEEKLY\n" : "") + "END:VEVENT\n");
    }
}

void writeCase(const QString &name, const QString &root)
{
    if (name == u"ordinary") {
        writeOrdinary(root);
    } else if (name == u"counts-end-tomorrow") {
        const int count = int(QDate(1999, 1, 1).daysTo(today.addDays(1))) + 1;
        for (int i = 0; i < 2000; ++i)
            writeFile(root + u"/counts/c%1.ics"_s.arg(i, 4, 10, QChar(u'0')),
                "BEGIN:VEVENT\nUID:count-" + QByteArray::number(i)
                    + "\nSUMMARY:Counted\nDTSTART;TZID=Europe/Berlin:19990101T120000\nDURATION:PT30M\n"
                      "RRULE:FREQ=DAILY;COUNT="
                    + QByteArray::number(count) + "\nEND:VEVENT\n");
    } else if (name == u"dense-yearly") {
        QByteArray rule = "FREQ=YEARLY;BYMONTH=1,2,3,4,5,6,7,8,9,10,11,12;BYMONTHDAY=1";
        for (int i = 2; i <= 31; ++i)
            rule += ',' + QByteArray::number(i);
        for (const auto &[part, most] :
            { std::pair { "BYHOUR", 23 }, std::pair { "BYMINUTE", 59 }, std::pair { "BYSECOND", 59 } }) {
            rule += QByteArray(";") + part + "=0";
            for (int i = 1; i <= most; ++i)
                rule += ',' + QByteArray::number(i);
        }
        for (int i = 0; i < 300; ++i)
            writeFile(root + u"/dense/d%1.ics"_s.arg(i, 3, 10, QChar(u'0')),
                "BEGIN:VEVENT\nUID:dense-" + QByteArray::number(i)
                    + "\nSUMMARY:Dense\nDTSTART:20250101T000000Z\nDURATION:PT1S\nRRULE:" + rule + "\nEND:VEVENT\n");
    } else if (name == u"minutely-zone") {
        writeFile(root + u"/zone/z.ics"_s,
            "BEGIN:VTIMEZONE\nTZID:Europe/Berlin\nBEGIN:STANDARD\nDTSTART:00010101T000000\nTZOFFSETFROM:+0100\n"
            "TZOFFSETTO:+0200\nRRULE:FREQ=MINUTELY\nEND:STANDARD\nBEGIN:DAYLIGHT\nDTSTART:00010101T000030\n"
            "TZOFFSETFROM:+0200\nTZOFFSETTO:+0100\nRRULE:FREQ=MINUTELY\nEND:DAYLIGHT\nEND:VTIMEZONE\n"
            "BEGIN:VEVENT\nUID:zoned\nSUMMARY:Zoned\nDTSTART;TZID=Europe/Berlin:20260312T100000\n"
            "DURATION:PT1H\nEND:VEVENT\n");
    } else if (name.startsWith(u"exchange-"_s) || name.startsWith(u"berlin-"_s)) {
        writeInvitations(root, name.startsWith(u"exchange-"_s), name.section(u'-', 1).toInt());
    } else if (name == u"300-files") {
        for (int i = 0; i < 300; ++i)
            writeFile(root + u"/flood/f%1.ics"_s.arg(i, 3, 10, QChar(u'0')), flood(i));
    } else {
        QByteArray body;
        for (int i = 0; i < 4000; ++i)
            body += flood(i);
        writeFile(root + u"/flood/all.ics"_s, body);
    }
    // Sorted after the floods, so a read budget spent on them would miss it.
    writeFile(root + u"/work/meeting.ics"_s,
        "BEGIN:VEVENT\nUID:meeting\nSUMMARY:Meeting\nDTSTART;TZID=Europe/Berlin:20260312T140000\n"
        "DURATION:PT1H\nEND:VEVENT\n");
}

struct Figures
{
    double readMs = 0;
    double readCpuMs = 0;
    double passMs = 0;
    double longestStallMs = 0;
    qint64 occurrences = 0;
    bool meetingPlanned = false;
};

Figures measure(const QString &name)
{
    Figures figures;
    QTemporaryDir root;
    writeCase(name, root.filePath(u"calendars"_s));
    QDir().mkpath(root.filePath(u"lists"_s));

    SimulatedClock clock { berlin.instant(today, 9 * 60) };
    SimulatedTimers timers { clock };
    AppState state { nullptr, clock, berlin, AppState::Options {}, CoreTexts::germanDefault, UiTexts {} };
    QSettings settings { root.filePath(u"kolvexa.ini"_s), QSettings::IniFormat };
    settings.setValue(VdirCalendarStore::eventsFolderKey, root.filePath(u"calendars"_s));
    settings.setValue(VdirCalendarStore::todosFolderKey, root.filePath(u"lists"_s));
    VdirCalendarStore store { settings, clock, VdirCalendarStore::FolderChooser {} };

    {
        const auto cpuNow = [] {
            rusage usage {};
            ::getrusage(RUSAGE_SELF, &usage);
            return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1e3
                + double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e3;
        };
        const double cpuBefore = cpuNow();
        QElapsedTimer read;
        read.start();
        const auto events
            = QCoro::waitFor(store.events(berlin.startOfDay(today), berlin.startOfDay(today.addDays(2)), berlin));
        figures.readMs = double(read.nsecsElapsed()) / 1e6;
        figures.readCpuMs = cpuNow() - cpuBefore;
        figures.occurrences = events.items ? events.items->size() : -1;
    }

    EventKitSource eventKit { store };
    FakeSecretStore secrets; // no token: the task service answers "not connected" at once
    QNetworkAccessManager network;
    YarvoClient::Options client;
    client.network = &network;
    client.secrets = &secrets;
    YarvoClient yarvo { std::move(client) };
    PlannerService::Options options;
    options.state = &state;
    options.eventKit = &eventKit;
    options.yarvo = &yarvo;
    options.clock = &clock;
    options.timers = &timers;
    PlannerService planner { std::move(options) };

    // A heartbeat as often as the loop can turn: the longest gap between two beats is the
    // longest the main thread was held.
    QElapsedTimer sinceBeat;
    QTimer beat;
    beat.setInterval(0);
    QObject::connect(&beat, &QTimer::timeout, [&] {
        figures.longestStallMs = std::max(figures.longestStallMs, double(sinceBeat.nsecsElapsed()) / 1e6);
        sinceBeat.start();
    });
    QElapsedTimer pass;
    pass.start();
    sinceBeat.start();
    beat.start();
    QCoro::waitFor(planner.refresh());
    beat.stop();
    figures.passMs = double(pass.nsecsElapsed()) / 1e6;
    for (const PlanItem &item : state.plan().items)
        figures.meetingPlanned = figures.meetingPlanned || item.sourceKeys.contains(u"appleCalendar:meeting"_s);
    return figures;
}

} // namespace

int main(int argc, char **argv)
{
    QStringList cases { u"ordinary"_s, u"300-files"_s, u"4000-in-one-file"_s, u"counts-end-tomorrow"_s,
        u"dense-yearly"_s, u"minutely-zone"_s, u"exchange-10000"_s, u"berlin-10000"_s };
    if (argc > 1) {
        cases.clear();
        for (int i = 1; i < argc; ++i)
            cases << QString::fromLocal8Bit(argv[i]);
    }
    std::printf("%-20s %9s %9s %9s %12s %9s %9s %11s %8s\n", "case", "read ms", "read CPU", "pass ms", "longest ms",
        "peak MB", "CPU s", "occurrences", "meeting");
    for (const QString &name : std::as_const(cases)) {
        int pipe[2];
        if (::pipe(pipe) != 0)
            return 1;
        const pid_t child = ::fork();
        if (child == 0) {
            ::close(pipe[0]);
            QCoreApplication app(argc, argv);
            QLoggingCategory::setFilterRules(u"com.zelmo.kolvexa.*.info=false"_s);
            const Figures figures = measure(name);
            (void)!::write(pipe[1], &figures, sizeof figures);
            ::_exit(0);
        }
        ::close(pipe[1]);
        Figures figures;
        const bool got = ::read(pipe[0], &figures, sizeof figures) == sizeof figures;
        ::close(pipe[0]);
        int status = 0;
        rusage usage {};
        ::wait4(child, &status, 0, &usage);
        if (!got) {
            std::printf("%-20s failed\n", qPrintable(name));
            continue;
        }
        const double cpu = double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec)
            + double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
        std::printf("%-20s %9.1f %9.1f %9.1f %12.1f %9.1f %9.2f %11lld %8s\n", qPrintable(name), figures.readMs,
            figures.readCpuMs, figures.passMs, figures.longestStallMs, double(usage.ru_maxrss) / 1024, cpu,
            static_cast<long long>(figures.occurrences), figures.meetingPlanned ? "planned" : "MISSING");
    }
    return 0;
}
