/*
 * Holds the answers of the check-in form and derives what the pane shows from them. The setters,
 * `toggle` and the health questions all change the answers through `edit`, which signals and asks
 * for a refresh. `recompute` then rebuilds the lists, the health block and the texts from the
 * stored document and a preview plan. `submit` turns the answers into the same kind of drafts the
 * preview uses, but hands them to the state to be stored.
 */
#include "checkin/CheckInFormModel.h"

#include "kit/TimeText.h"
#include "model/DayKey.h"
#include "support/Json.h"

using namespace Qt::StringLiterals;

CheckInFormModel::CheckInFormModel(QObject *parent)
    : DaySurfaceModel(parent)
    , m_options(new RowModel({ "title", "category", "subtitle", "chosen", "suspended" }, this))
    , m_rows(new RowModel({ "time", "title", "category", "must" }, this))
    , m_health(new HealthQuestionsModel(this))
{
    connect(m_health, &HealthQuestionsModel::answerChosen, this,
        [this](HealthAnswer answer) { edit([answer](CheckInForm::Values &v) { v.healthAnswer = answer; }); });
    connect(m_health, &HealthQuestionsModel::workChosen, this,
        [this](bool canWork) { edit([canWork](CheckInForm::Values &v) { v.canWork = canWork; }); });
}

QString CheckInFormModel::LS(const QString &key, const QVariantList &arguments) const
{
    // Without a text table the key itself stands in for the text.
    return texts() ? texts()->LS(key, arguments) : key;
}

void CheckInFormModel::edit(const std::function<void(CheckInForm::Values &)> &change)
{
    // The change runs on a copy so the result can be compared as a whole after clamping. With
    // `wokeAt` at 0, setting -5 clamps back to 0, equals the current values and causes neither a
    // signal nor a refresh.
    CheckInForm::Values values = m_values;
    change(values);
    values.wokeAt = std::clamp(values.wokeAt, 0, CheckInForm::lastMinute);
    values.sleepAt = std::clamp(values.sleepAt, 0, CheckInForm::lastMinute);
    if (values == m_values)
        return;
    m_values = values;
    Q_EMIT valuesChanged();
    scheduleRefresh();
}

void CheckInFormModel::setWokeAt(int minutes)
{
    edit([minutes](CheckInForm::Values &v) { v.wokeAt = minutes; });
}

void CheckInFormModel::setSleepAt(int minutes)
{
    edit([minutes](CheckInForm::Values &v) { v.sleepAt = minutes; });
}

QString CheckInFormModel::energy() const
{
    return Json::rawValue(m_values.energy);
}

void CheckInFormModel::setEnergy(const QString &energy)
{
    // An unknown raw value leaves the energy as it is.
    if (const auto parsed = Json::fromRawValue<Energy>(energy))
        edit([level = *parsed](CheckInForm::Values &v) { v.energy = level; });
}

QString CheckInFormModel::today() const
{
    return state() ? DayKey::string(state()->now(), state()->calendar()) : DayKey::string(now(), calendar());
}

QStringList CheckInFormModel::liveMustDo() const
{
    if (!state())
        return m_values.mustDo;
    const DayPlan &plan = state()->plan();
    return CheckInForm::liveMustDos(m_values.mustDo, CheckInForm::options(plan, state()->now()), state()->openTasks());
}

void CheckInFormModel::toggle(const QString &id)
{
    // Starts from the live list, so the edit also drops identifiers that no longer name anything.
    const QStringList chosen = CheckInForm::toggled(liveMustDo(), id);
    edit([&chosen](CheckInForm::Values &v) { v.mustDo = chosen; });
}

void CheckInFormModel::submit()
{
    if (!state())
        return;
    CheckInForm::Values values = m_values;
    // Narrowed again here because `recompute` never writes its narrowed list back to `m_values`,
    // and the state may have moved on since the last edit.
    values.mustDo = liveMustDo();
    // Read once, so the check-in and the health draft name the same day.
    const QString day = today();
    state()->submitCheckIn(CheckInForm::draft(values, day), CheckInForm::draftHealth(state()->health(), values, day));
    Q_EMIT finished();
}

void CheckInFormModel::recompute()
{
    if (!state())
        return;
    const StoredState &doc = document();
    const QString day = DayKey::string(now(), calendar());
    const QList<CheckInForm::Option> options = CheckInForm::options(doc.plan, now());
    if (!m_opened) {
        // Set only once a state is there, so a pass without one leaves the opening to a later
        // pass. After that the initial values are not taken again, which keeps later refreshes
        // from overwriting the user's edits.
        m_opened = true;
        m_values = CheckInForm::initialValues(doc, now(), calendar());
        m_values.mustDo = CheckInForm::liveMustDos(m_values.mustDo, options, doc.openTasks);
        Q_EMIT valuesChanged();
    }
    // Only this copy is narrowed. `m_values` keeps an identifier that is missing at the moment, so
    // a must-do that comes back is chosen again unless a toggle has dropped it in between.
    CheckInForm::Values values = m_values;
    values.mustDo = CheckInForm::liveMustDos(m_values.mustDo, options, doc.openTasks);

    QList<QVariantHash> optionRows;
    for (const CheckInForm::Option &option : options) {
        const PlanItem &item = option.item;
        const QString duration = texts() ? texts()->durationText(item.duration) : QString::number(item.duration);
        QString subtitle;
        // Suspension wins over postponement. Otherwise a count of 0 shows start and duration, and
        // from 1 on the postponed text replaces both.
        if (option.suspended)
            subtitle = L(u"health.option.suspended"_s, { duration });
        else if (item.postponeCount < 1)
            subtitle = hhmm(item.start) + u" · "_s + duration;
        else
            subtitle = LS(u"checkin.postponed"_s, { qlonglong(item.postponeCount) });
        optionRows.append({ { u"key"_s, option.id }, { u"title"_s, item.title },
            { u"category"_s, Json::rawValue(item.category) }, { u"subtitle"_s, subtitle },
            { u"chosen"_s, values.mustDo.contains(option.id) }, { u"suspended"_s, option.suspended } });
    }
    m_options->setRows(optionRows);

    m_health->show(HealthQuestions::block(doc.health, values.healthAnswer, values.canWork, day),
        [this](const QString &key) { return L(key); });

    // The day as the answers would plan it; the state stays as it is.
    const AppState::PreparedCheckIn prepared
        = state()->preparedCheckIn(CheckInForm::draft(values, day), CheckInForm::draftHealth(doc.health, values, day));
    // Planned from the prepared copy with the same drafts that `submit` would store, so the
    // preview and the stored result rest on the same answers.
    const DayPlan preview = state()->plannedFor(prepared.state, true);
    const QList<PlanItem> rows = CheckInForm::rows(preview);
    // Counted against the stored plan's items; 0 selects the unchanged wording of the overview
    // below.
    const int changed = CheckInForm::changeCount(rows, doc.plan.items);
    ++m_previewCount;

    QList<QVariantHash> previewRows;
    for (const PlanItem &item : rows) {
        previewRows.append({ { u"key"_s, item.id }, { u"time"_s, hhmm(item.start) }, { u"title"_s, item.title },
            { u"category"_s, Json::rawValue(item.category) }, { u"must"_s, item.isMustDo } });
    }
    m_rows->setRows(previewRows);

    Shown shown;
    // The `mustDo` property reads this narrowed list and not `m_values`, which is why it notifies
    // with `shownChanged`.
    shown.mustDo = values.mustDo;
    const QString wake = TimeText::clock(values.wokeAt);
    shown.caption = wake + u" · "_s + LS(u"checkin.eyebrow"_s);
    const CheckInForm::TextRef note = CheckInForm::wokeNote(values.wokeAt, doc.settings.wakeDefault);
    shown.wokeNote = LS(note.key, note.arguments);
    shown.wokeAsUsual = values.wokeAt == doc.settings.wakeDefault;
    shown.sleepNote = LS(u"checkin.sleepDefault"_s, { TimeText::clock(doc.settings.sleepDefault) });
    shown.countFull = values.mustDo.size() == CheckInForm::mustDoLimit;
    shown.countText
        = shown.countFull ? LS(u"checkin.count.full"_s) : LS(u"checkin.count"_s, { qlonglong(values.mustDo.size()) });
    shown.previewEyebrow = LS(u"checkin.preview.eyebrow"_s, { wake });
    shown.overview
        = (changed > 0 ? LS(u"checkin.preview.changed"_s, { qlonglong(changed) }) : LS(u"checkin.preview.unchanged"_s))
        + u' ' + LS(u"checkin.preview.must"_s);
    if (!preview.sickSkipped.isEmpty())
        shown.skipped = L(u"health.preview.skipped"_s, { locale().createSeparatedList(preview.sickSkipped) });
    // All texts share one signal, so they are compared together and a refresh that alters none of
    // them stays silent. The two lists were already handed to their own models above.
    if (shown != m_shown) {
        m_shown = shown;
        Q_EMIT shownChanged();
    }
}

#include "moc_CheckInFormModel.cpp"
