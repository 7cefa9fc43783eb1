/*
 * Lets a test run an AppState against a JSONStore in a throwaway folder and check what a change
 * writes and announces. A Harness first points the process environment at its temporary home, then
 * opens the store, and make() hands that store, the clock and the calendar to each state.
 * settled() builds on make() and returns a state that has already been saved. The file helpers
 * look at what reached the disk, and PropertySpies records notifications from the moment it is
 * attached.
 */
#pragma once

// An AppState on real files: a temporary home with the XDG folders inside it, a simulated clock
// on Monday, 2 March 2026 in Berlin, and texts that echo their keys.

#include "DayFixture.h"
#include "SimulatedClock.h"
#include "launch/StateOptions.h"
#include "launch/TestSwitches.h"
#include "state/AppState.h"
#include "storage/JSONStore.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <memory>
#include <sys/stat.h>

namespace StateFixture {

using Day = DayFixture::LocalDay;

// The key and its arguments are joined with pipes: key "a.b" with 3 and "x" gives "a.b|3|x", so a
// test can compare texts without any translation.
inline UiTexts echoTexts()
{
    UiTexts texts;
    texts.lookup = [](const QString &key, const QVariantList &arguments) {
        QStringList parts { key };
        for (const QVariant &argument : arguments)
            parts.append(argument.toString());
        return parts.join(u'|');
    };
    return texts;
}

// Durations are stored in seconds: 30 minutes become 1800.0, for the estimate and the smallest
// chunk alike.
inline OpenTask quickTask(const QString &id, int minutes)
{
    OpenTask task;
    task.id = id;
    task.title = id;
    task.estimate = minutes * 60.0;
    task.minChunk = minutes * 60.0;
    task.source = ItemSource::QuickInput;
    return task;
}

// A file that cannot be opened and an empty one both give an empty array.
inline QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

inline void writeAll(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    // A short write ends the run just as a failed open does, so no test goes on with half a file.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        qFatal("cannot write %s", qPrintable(path));
}

// The file's identity: an atomic write replaces the file, so its inode changes.
inline quint64 inode(const QString &path)
{
    struct stat info = {};
    // 0 means stat failed, so two missing files compare as equal.
    return ::stat(QFile::encodeName(path).constData(), &info) == 0 ? quint64(info.st_ino) : 0;
}

// The environment variables belong to the whole process: a second Harness redirects them to its
// own folder.
class Harness
{
public:
    explicit Harness(const QString &clockTime = QStringLiteral("09:00"))
        : clock(day.at(clockTime))
    {
        if (!root.isValid())
            qFatal("no temporary folder");
        QDir(root.path()).mkpath(QStringLiteral("home/.local/share"));
        QDir(root.path()).mkpath(QStringLiteral("runtime"));
        QFile::setPermissions(path(QStringLiteral("runtime")), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        qputenv("HOME", path(QStringLiteral("home")).toLocal8Bit());
        qputenv("XDG_DATA_HOME", path(QStringLiteral("home/.local/share")).toLocal8Bit());
        qputenv("XDG_RUNTIME_DIR", path(QStringLiteral("runtime")).toLocal8Bit());
        // Comes after the qputenv calls, so that a default path taken from the environment lies in
        // the temporary home.
        store = std::make_unique<JSONStore>(JSONStore::defaultPath());
    }

    QString path(const QString &relative) const { return QDir(root.path()).filePath(relative); }
    QString statePath() const { return store->path(); }
    QString attachmentsFolder() const { return path(QStringLiteral("home/.local/share/Kolvexa/attachments")); }

    // The Harness keeps the store and the state gets a bare pointer, so the Harness must outlive
    // it.
    std::unique_ptr<AppState> make(const QStringList &arguments = {}, bool withStore = true)
    {
        return std::make_unique<AppState>(withStore ? store.get() : nullptr, clock, day.calendar(),
            StateOptions::forSwitches(TestSwitches::fromArguments(arguments)), CoreTexts::germanDefault, echoTexts());
    }

    // A state whose first save has been written, so a test starts from a settled file.
    std::unique_ptr<AppState> settled(const StoredState &document = {})
    {
        auto state = make();
        StoredState doc = state->snapshot();
        // A default document means keeping the state's own snapshot; any other has its plan moved
        // to the simulated day.
        if (document != StoredState {}) {
            doc = document;
            doc.plan.day = day.key();
        }
        doc.settings.onboardingDone = true;
        state->commit(doc, true);
        state->replan();
        // Saved last, so the file holds the result of the replan too.
        state->saveNow();
        return state;
    }

    // Declared first and so destroyed last: the folder outlives the store.
    QTemporaryDir root;
    // Must stay above clock, whose starting time is taken from day.at().
    Day day;
    SimulatedClock clock;
    std::unique_ptr<JSONStore> store;
};

// One spy per notifying property of the state, by property name.
class PropertySpies
{
public:
    explicit PropertySpies(AppState *state)
    {
        const QMetaObject *meta = state->metaObject();
        // Starting at the offset leaves out inherited properties such as objectName.
        for (int i = meta->propertyOffset(); i < meta->propertyCount(); ++i) {
            const QMetaProperty property = meta->property(i);
            if (!property.hasNotifySignal() || m_spies.contains(QString::fromLatin1(property.name())))
                continue;
            m_spies.insert(
                QString::fromLatin1(property.name()), std::make_shared<QSignalSpy>(state, property.notifySignal()));
        }
    }

    // The properties that notified, by name, sorted; a property notified twice appears twice.
    QStringList notified() const
    {
        QStringList names;
        // QMap walks its keys in order: b notified twice and a once gives a, b, b.
        for (auto it = m_spies.cbegin(); it != m_spies.cend(); ++it) {
            for (qsizetype n = 0; n < it.value()->count(); ++n)
                names.append(it.key());
        }
        // needsOnboarding shares the settings signal.
        names.removeAll(QStringLiteral("needsOnboarding"));
        return names;
    }

private:
    // Held by pointer because a QSignalSpy cannot be copied.
    QMap<QString, std::shared_ptr<QSignalSpy>> m_spies;
};

} // namespace StateFixture
