/*
 * Builds one row per stored goal and tracks the open editor as an identifier paired with a new
 * flag. Opening, closing and toggling all end in setEditing(), so both values change together
 * under one signal, while recompute() rebuilds the rows independently of the editor.
 */
#include "weekly/GoalsSectionModel.h"

#include "support/Json.h"
#include "support/Uuid.h"
#include "weekly/GoalMatch.h"
#include "weekly/GoalText.h"

#include <QUuid>

#include <algorithm>

using namespace Qt::StringLiterals;

GoalsSectionModel::GoalsSectionModel(QObject *parent)
    : DaySurfaceModel(parent)
    , m_tiles(
          new RowModel({ "key", "title", "category", "why", "percent", "due", "steps", "payoff", "hasPayoff" }, this))
{ }

void GoalsSectionModel::setEditing(const QString &id, bool isNew)
{
    if (m_editingID == id && m_editingNew == isNew)
        return;
    m_editingID = id;
    m_editingNew = isNew;
    Q_EMIT editingChanged();
}

void GoalsSectionModel::addGoal()
{
    // The draft gets its identifier before anything is stored, so the editor can save under it
    // later.
    setEditing(Uuid::text(QUuid::createUuid()), true);
}

void GoalsSectionModel::toggle(const QString &id)
{
    // Only the identifier is compared, so this also closes the editor of a new goal.
    if (m_editingID == id)
        close();
    else
        open(id);
}

void GoalsSectionModel::open(const QString &id)
{
    // Without a state the list is empty, so the call closes whatever editor is open.
    const QList<Goal> &goals = state() ? state()->goals() : QList<Goal>();
    const bool stored = std::any_of(goals.cbegin(), goals.cend(), [&](const Goal &g) { return g.id == id; });
    setEditing(stored ? id : QString(), false);
}

void GoalsSectionModel::close()
{
    setEditing({}, false);
}

void GoalsSectionModel::recompute()
{
    const StoredState &doc = document();
    const QHash<QString, int> today = GoalMatch::stepsTodayByGoal(doc.goals, doc.plan, doc.blockPurposes);
    const UiTexts texts = uiTexts();
    QList<QVariantHash> tiles;
    tiles.reserve(doc.goals.size());
    for (const Goal &goal : doc.goals) {
        // A goal missing from today's hash adds 0: 7 banked steps show as 7, and with 2 today as
        // 9.
        tiles.append({ { u"key"_s, goal.id }, { u"title"_s, goal.title },
            { u"category"_s, Json::rawValue(goal.category) }, { u"why"_s, goal.why }, { u"percent"_s, goal.percent },
            { u"due"_s, GoalText::due(goal, texts, calendar()) },
            { u"steps"_s, qlonglong(goal.steps + today.value(goal.id)) },
            { u"payoff"_s, goal.payoff.value_or(QString()) }, { u"hasPayoff"_s, goal.payoff.has_value() } });
    }
    m_tiles->setRows(tiles);
}

#include "moc_GoalsSectionModel.cpp"
