/*
 * Shows the stored routines as ready-made row texts and writes the user's changes back to the
 * state. A change copies the routine list, alters the copy, hands it over with setRoutines() and
 * then calls replan(). In the other direction, recompute() reads the document and rebuilds the
 * rows. The open editor's identifier and the typed title live only in this object, so they change
 * without touching the stored list.
 */
#include "weekly/RoutinesPaneModel.h"

#include "support/Json.h"
#include "support/Text.h"
#include "support/Uuid.h"
#include "weekly/RoutineText.h"
#include "weekly/WeeklyEdits.h"

#include <QUuid>

using namespace Qt::StringLiterals;

RoutinesPaneModel::RoutinesPaneModel(QObject *parent)
    : DaySurfaceModel(parent)
    , m_rows(new RowModel({ "key", "title", "category", "frequency", "duration", "windowText", "active" }, this))
{ }

void RoutinesPaneModel::setEditing(const QString &id)
{
    if (m_editing == id)
        return;
    m_editing = id;
    Q_EMIT editingChanged();
}

void RoutinesPaneModel::setNewTitle(const QString &title)
{
    if (m_newTitle == title)
        return;
    m_newTitle = title;
    Q_EMIT newTitleChanged();
}

bool RoutinesPaneModel::canAdd() const
{
    return !Text::trimmedWhitespaceAndNewlines(m_newTitle).isEmpty();
}

void RoutinesPaneModel::add()
{
    // The same trimming as in canAdd(), repeated because QML can call this whatever canAdd says.
    const QString title = Text::trimmedWhitespaceAndNewlines(m_newTitle);
    if (title.isEmpty() || !state())
        return;
    Routine routine;
    routine.id = Uuid::text(QUuid::createUuid());
    routine.title = WeeklyEdits::oneLineTitle(title);
    routine.category = Category::Focus;
    // The duration is in seconds (1800), while the window counts minutes from midnight: 540 is
    // 09:00 and 1020 is 17:00.
    routine.duration = 30 * 60;
    routine.windowStart = 9 * 60;
    routine.windowEnd = 17 * 60;
    routine.enabled = true;
    routine.anchor = RoutineAnchor::Clock;
    QList<Routine> routines = state()->routines();
    routines.append(routine);
    state()->setRoutines(routines);
    state()->replan();
    // Clearing the title turns canAdd false again. The editor opens last, when its identifier
    // already names a stored routine.
    setNewTitle({});
    setEditing(routine.id);
}

void RoutinesPaneModel::setEnabled(const QString &id, bool enabled)
{
    if (!state())
        return;
    QList<Routine> routines = state()->routines();
    for (Routine &routine : routines) {
        // An identifier that matches nothing leaves the loop without storing or replanning.
        if (routine.id != id)
            continue;
        routine.enabled = enabled;
        state()->setRoutines(routines);
        state()->replan();
        return;
    }
}

void RoutinesPaneModel::toggleEditor(const QString &id)
{
    setEditing(m_editing == id ? QString() : id);
}

void RoutinesPaneModel::recompute()
{
    const UiTexts settingsTexts = [this] {
        UiTexts texts = uiTexts();
        QPointer<Texts> source = this->texts();
        // Looks keys up through LS() instead of the default lookup. The QPointer keeps the closure
        // valid if the Texts object goes away; the key itself is then the text.
        texts.lookup = [source](const QString &key, const QVariantList &arguments) {
            return source ? source->LS(key, arguments) : key;
        };
        return texts;
    }();
    QList<QVariantHash> rows;
    int active = 0;
    for (const Routine &routine : document().routines) {
        active += routine.enabled ? 1 : 0;
        rows.append({ { u"key"_s, routine.id }, { u"title"_s, routine.title },
            { u"category"_s, Json::rawValue(routine.category) },
            { u"frequency"_s, RoutineText::frequency(routine, settingsTexts) },
            { u"duration"_s, texts() ? texts()->durationText(routine.duration) : QString() },
            { u"windowText"_s, RoutineText::window(routine, settingsTexts) }, { u"active"_s, routine.enabled } });
    }
    m_rows->setRows(rows);
    // Guards only the count's signal; the rows were already replaced above.
    if (m_activeCount != active) {
        m_activeCount = active;
        Q_EMIT rowsChanged();
    }
}

#include "moc_RoutinesPaneModel.cpp"
