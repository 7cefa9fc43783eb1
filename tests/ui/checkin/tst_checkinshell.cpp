/*
 * Runs the whole program on a state file in a temporary home, acts on the day window's models and
 * buttons, and reads the file back as JSON to see what was stored. init() points the environment
 * at that home and writes the file anew before each test, so it has to come before
 * ShellFixture::start(). find() leads from the window to a form, button or chip by object name.
 * The bytes on disk are the evidence, so the tests call saveNow() before reading them.
 */
#include "ShellFixture.h"
#include "checkin/CheckInFormModel.h"
#include "checkin/HealthPopoverModel.h"
#include "shell/MainWindowModel.h"
#include "state/AppState.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

namespace tst_checkinshell {

namespace {

// An entry of openTasks as the state file spells it. The title is made from the id: task("x") is
// called "Task x".
QJsonObject task(const QString &id)
{
    return { { u"id"_s, id }, { u"title"_s, u"Task "_s + id }, { u"category"_s, u"focus"_s }, { u"estimate"_s, 1800 },
        { u"source"_s, u"quickInput"_s }, { u"minChunk"_s, 1800 } };
}

// Searches depth first, starting with the root itself, through QObject children and then visual
// children, because delegates hang below their view only as items. An object with the right name
// but another type does not end the search; it goes on below it.
template<typename T> T *find(QObject *root, const QString &name)
{
    if (!root)
        return nullptr;
    if (root->objectName() == name)
        if (T *found = qobject_cast<T *>(root))
            return found;
    for (QObject *child : root->children())
        if (T *found = find<T>(child, name))
            return found;
    if (auto *item = qobject_cast<QQuickItem *>(root))
        for (QQuickItem *child : item->childItems())
            if (T *found = find<T>(child, name))
                return found;
    return nullptr;
}

} // namespace

// The check-in through the whole program, on a state file written by hand: today's check-in
// names three must-dos that were done or deleted since.
class TestCheckInShell : public QObject
{
    Q_OBJECT

    QTemporaryDir m_home;
    QString m_statePath;
    QString m_today;

    // Gives no bytes when the file cannot be opened. JSON parsed from that is an empty object, so
    // checks for its keys fail instead of crashing.
    QByteArray stateBytes() const
    {
        QFile file(m_statePath);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

private Q_SLOTS:
    void initTestCase() { QQuickWindow::setGraphicsApi(QSGRendererInterface::Software); }

    void init()
    {
        // The program finds its home, settings and data folders through these variables, so it
        // works on the temporary folder and not on the state of whoever runs the test.
        qputenv("HOME", QFile::encodeName(m_home.path()));
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_home.filePath(u"config"_s)));
        qputenv("XDG_DATA_HOME", QFile::encodeName(m_home.filePath(u"data"_s)));
        QDir().mkpath(m_home.filePath(u"data/Kolvexa"_s));
        m_statePath = m_home.filePath(u"data/Kolvexa/state.json"_s);
        // The real date: the start arguments name only a time of day, and with another date the
        // check-in below would not be today's.
        m_today = QDate::currentDate().toString(Qt::ISODate);
        const QJsonObject done { { u"id"_s, u"a"_s }, { u"title"_s, u"Done one"_s }, { u"category"_s, u"focus"_s },
            { u"start"_s, QDateTime::currentDateTimeUtc().addSecs(-7200).toString(Qt::ISODate) },
            { u"duration"_s, 1800 }, { u"source"_s, u"quickInput"_s }, { u"status"_s, u"done"_s } };
        QJsonObject doneToo = done;
        doneToo.insert(u"id"_s, u"b"_s);
        // Of the must-dos a, b and c, the plan holds a and b as done, and c is in neither the plan
        // nor the open tasks, like a deleted one. Four open tasks leave enough to choose three
        // from. All seven weekdays are workdays, so it does not matter on which day the test runs.
        const QJsonObject state {
            { u"settings"_s,
                QJsonObject { { u"onboardingDone"_s, true }, { u"workStart"_s, 0 }, { u"workEnd"_s, 1435 },
                    { u"workdays"_s, QJsonArray { 1, 2, 3, 4, 5, 6, 7 } } } },
            { u"checkIn"_s,
                QJsonObject { { u"day"_s, m_today }, { u"wokeAt"_s, 420 }, { u"sleepAt"_s, 1380 },
                    { u"energy"_s, u"normal"_s }, { u"mustDoIDs"_s, QJsonArray { u"a"_s, u"b"_s, u"c"_s } } } },
            { u"plan"_s, QJsonObject { { u"day"_s, m_today }, { u"items"_s, QJsonArray { done, doneToo } } } },
            { u"openTasks"_s, QJsonArray { task(u"x"_s), task(u"y"_s), task(u"z"_s), task(u"w"_s) } },
        };
        // Opening for writing empties the file, so nothing the previous test saved is left,
        // although both use the same home.
        QFile file(m_statePath);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(QJsonDocument(state).toJson());
    }

    void shouldDropStaleMustDosAndStoreOnlyWithTheStartButton()
    {
        // given the program on the check-in pane at 09:00
        const auto shell = ShellFixture::start(
            { u"-kolvexaDryRun"_s, u"yes"_s, u"-kolvexaInitialPane"_s, u"checkIn"_s, u"-kolvexaClock"_s, u"09:00"_s });
        QVERIFY(shell);
        AppState &state = shell->services().state();
        // The view may still be loading when start() returns, so the search is repeated until the
        // form is there, and only then is the pointer kept.
        QTRY_VERIFY(find<CheckInFormModel>(shell->dayWindow()->contentItem(), u"checkInForm"_s));
        auto *form = find<CheckInFormModel>(shell->dayWindow()->contentItem(), u"checkInForm"_s);
        // Writes out whatever starting the program changed, so that a pending save or a difference
        // in the bytes further down can only come from the edits.
        state.saveNow();
        const QByteArray saved = stateBytes();
        // then the done and deleted must-dos are not chosen
        QTRY_VERIFY(form->options()->count() >= 3);
        QCOMPARE(form->mustDo(), QStringList());
        // when three new ones are chosen and the answers edited
        const QStringList offered = form->options()->keys();
        // Works from a copy of the keys taken before the first toggle, so the order stays fixed
        // even if the form rearranges its options.
        for (const QString &id : offered.mid(0, 3))
            form->toggle(id);
        form->setEnergy(u"low"_s);
        // Lets work queued by the edits run, so that a write it caused would show in the checks
        // below.
        QCoreApplication::processEvents();
        QCOMPARE(form->mustDo(), offered.mid(0, 3));
        // then nothing is written
        QVERIFY(!state.savePending());
        QCOMPARE(stateBytes(), saved);
        // when the start button is pressed
        QQuickItem *start = find<QQuickItem>(shell->dayWindow()->contentItem(), u"startButton"_s);
        QVERIFY(start);
        // Emits the button's signal directly, without a mouse event, so the button's position does
        // not matter.
        QMetaObject::invokeMethod(start, "clicked");
        state.saveNow();
        // then the file holds the check-in with its time and must-dos, and the health state
        const QJsonObject written = QJsonDocument::fromJson(stateBytes()).object();
        // The file began with no doneAt and with normal energy, so both values have to come from
        // the start button. The must-dos are compared in order as well.
        const QJsonObject checkIn = written.value(u"checkIn"_s).toObject();
        QVERIFY(checkIn.contains(u"doneAt"_s));
        QCOMPARE(checkIn.value(u"energy"_s).toString(), u"low"_s);
        QCOMPARE(checkIn.value(u"mustDoIDs"_s).toArray().toVariantList(),
            QVariantList(offered.begin(), offered.begin() + 3));
        QVERIFY(written.contains(u"health"_s));
        QCOMPARE(shell->services().windowModel().paneName(), u"today"_s);
    }

    // Follows a sick report from the button through the popover to the file, which must hold it
    // twice: as the current health status and as a mark in the history of the day.
    void shouldStoreASickDayFromTheChip()
    {
        const auto shell = ShellFixture::start({ u"-kolvexaDryRun"_s, u"yes"_s, u"-kolvexaClock"_s, u"09:00"_s });
        QVERIFY(shell);
        AppState &state = shell->services().state();
        QQuickItem *report = nullptr;
        QTRY_VERIFY((report = find<QQuickItem>(shell->dayWindow()->contentItem(), u"reportSick"_s)));
        QMetaObject::invokeMethod(report, "clicked");
        QQuickItem *chip = find<QQuickItem>(shell->dayWindow()->contentItem(), u"healthChip"_s);
        HealthPopoverModel *popover = nullptr;
        QTRY_VERIFY((popover = find<HealthPopoverModel>(chip, u"healthPopoverModel"_s)));
        // The choices must be loaded before one can be chosen.
        QTRY_VERIFY(popover->questions()->choices()->count() == 3);
        popover->questions()->choose(u"sick"_s);
        QCoreApplication::processEvents();
        popover->apply();
        state.saveNow();
        const QJsonObject written = QJsonDocument::fromJson(stateBytes()).object();
        const QJsonObject sick
            = written.value(u"health"_s).toObject().value(u"status"_s).toObject().value(u"sick"_s).toObject();
        // The answer "sick" is stored as heavy, with no separate question for the severity in this
        // test.
        QCOMPARE(sick.value(u"severity"_s).toString(), u"heavy"_s);
        // The history is looked up under the day of the program's own plan, so the test does not
        // have to work out the date itself.
        const QString day = state.plan().day;
        QVERIFY(written.value(u"history"_s).toObject().value(day).toObject().value(u"sick"_s).toBool());
    }
};

} // namespace tst_checkinshell

KOLVEXA_SHELL_TEST_MAIN(tst_checkinshell::TestCheckInShell)
#include "tst_checkinshell.moc"
