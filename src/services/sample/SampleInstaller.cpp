#include "SampleInstaller.h"

#include "sample/SampleData.h"
#include "sample/SamplePicture.h"
#include "state/AppState.h"

#include <QDir>
#include <QSaveFile>
#include <QUuid>

namespace {

// Writes the bytes in one piece: the file appears complete or not at all, and a link or file
// already at its place is replaced rather than written through.
bool writeAtomically(const QString &path, const QByteArray &bytes)
{
    QSaveFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.commit();
}

QUuid newUuid()
{
    return QUuid::createUuid();
}

} // namespace

SampleInstaller::SampleInstaller(AppState &state, const Calendar &calendar, TestSwitches switches, RealNow realNow)
    : m_state(state)
    , m_calendar(calendar)
    , m_switches(std::move(switches))
    , m_realNow(std::move(realNow))
{ }

QDateTime SampleInstaller::dayStart() const
{
    return m_calendar.startOfDay(m_realNow());
}

void SampleInstaller::installBaseDay(int nowMinutes, bool withLinkedIn)
{
    const QDateTime start = dayStart();
    SampleData::Sample sample
        = SampleData::baseDay(m_state.snapshot(), start, nowMinutes, withLinkedIn, m_calendar, newUuid);
    // The files, notes and reminders only in a demonstration, where the attachment folder is a
    // private one of its own; otherwise extras and reminders stay as they are.
    if (m_switches.sampleMode()) {
        SampleData::SampleFiles files;
        files.offersPdf = writeOffersPdf();
        files.tyrePicture = writeTyrePicture();
        sample.state = SampleData::withAttachmentsAndReminders(std::move(sample.state), start, files, newUuid);
        if (withLinkedIn) {
            if (const std::optional<QString> list = writeContactList())
                sample.state = SampleData::withContactList(std::move(sample.state), *list);
        }
    }
    m_state.setNow(sample.now);
    m_state.setSnapshot(sample.state);
    m_state.setLastPlannerRun(sample.lastPlannerRun);
}

void SampleInstaller::installDenseDay(bool late)
{
    const SampleData::Sample sample = SampleData::denseDay(m_state.snapshot(), dayStart(), late, m_calendar);
    m_state.setNow(sample.now);
    m_state.setSnapshot(sample.state);
    m_state.setLastPlannerRun(sample.lastPlannerRun);
}

void SampleInstaller::installSickDay(SickSeverity severity, bool canWork)
{
    SampleData::Sample sample = SampleData::sickDay(m_state.snapshot(), dayStart(), severity, canWork, m_calendar);
    m_state.setNow(sample.now);
    // The health goes through its own update, which also replans, so the day shows what the
    // planner makes of a sick morning.
    const HealthState health = sample.state.health;
    sample.state.health = m_state.health();
    m_state.setSnapshot(sample.state);
    m_state.updateHealth(health);
}

void SampleInstaller::installProgress()
{
    const SampleData::Sample sample = SampleData::progress(m_state.snapshot(), m_state.now(), m_calendar);
    m_state.setRoutines(sample.state.routines);
    m_state.setHistory(sample.state.history);
    // Goal by goal, so each goal's new start is its own change.
    for (qsizetype i = 0; i < sample.state.goals.size() && i < m_state.goals().size(); ++i) {
        QList<Goal> goals = m_state.goals();
        goals[i] = sample.state.goals[i];
        m_state.setGoals(goals);
    }
}

std::optional<QString> SampleInstaller::writeOffersPdf() const
{
    const QString folder = m_state.attachmentFiles().directory;
    // Without a folder of its own a demonstration writes nowhere, not into the working folder.
    if (folder.isEmpty())
        return std::nullopt;
    QDir().mkpath(folder);
    const QString path = QDir(folder).filePath(QString::fromUtf8(SampleData::offersPdfName));
    // A failed write is of no consequence: the attachment then points to where the file should be.
    writeAtomically(path, QByteArray(SampleData::offersPdfBytes));
    return path;
}

std::optional<QString> SampleInstaller::writeContactList() const
{
    const QString folder = m_state.attachmentFiles().directory;
    if (folder.isEmpty())
        return std::nullopt;
    QDir().mkpath(folder);
    const QString path = QDir(folder).filePath(QString::fromUtf8(SampleData::contactListName));
    if (!writeAtomically(path, SampleData::contactListText()))
        return std::nullopt;
    return path;
}

std::optional<QString> SampleInstaller::writeTyrePicture() const
{
    const AttachmentFiles &files = m_state.attachmentFiles();
    if (files.directory.isEmpty())
        return std::nullopt;
    const std::optional<QByteArray> png = SamplePicture::png();
    if (!png)
        return std::nullopt;
    const std::optional<QUrl> target = files.newURL(QStringLiteral("png"));
    if (!target || !target->isLocalFile())
        return std::nullopt;
    const QString path = target->toLocalFile();
    if (!writeAtomically(path, *png))
        return std::nullopt;
    return path;
}
