/*
 * Combines two sources of suggested words into one chip list: GoalKeywords computes local words at
 * once, and GoalKeywordJob reports its words later through wordsChanged. A new title or category
 * feeds both, while the typed text and the language only lead to a recompute. The job exists only
 * once componentComplete() has found an advisor; until then the local words stand alone.
 */
#include "weekly/GoalKeywordChipsModel.h"

#include "kit/EngineObjects.h"
#include "support/Json.h"
#include "weekly/GoalKeywordJob.h"
#include "weekly/GoalKeywords.h"

#include <QQmlEngine>

using namespace Qt::StringLiterals;

GoalKeywordChipsModel::GoalKeywordChipsModel(QObject *parent)
    : QObject(parent)
{ }

// Defined here because destroying the unique_ptr needs the full GoalKeywordJob type, which the
// header only declares.
GoalKeywordChipsModel::~GoalKeywordChipsModel() = default;

void GoalKeywordChipsModel::componentComplete()
{
    QQmlEngine *engine = qmlEngine(this);
    const GoalKeywordAdvisor *advisor = engine ? EngineObjects::of(*engine).get<GoalKeywordAdvisor>() : nullptr;
    if (!advisor)
        return;
    // Setters that ran during QML creation found no job, so followInput() below hands it the title
    // and category together.
    m_job = std::make_unique<GoalKeywordJob>(advisor->options());
    connect(m_job.get(), &GoalKeywordJob::wordsChanged, this, &GoalKeywordChipsModel::recompute);
    followInput();
}

void GoalKeywordChipsModel::followInput()
{
    if (!m_job)
        return;
    // With an unknown category the job keeps its previous input; recompute() offers no chips in
    // that case.
    if (const std::optional<Category> category = Json::fromRawValue<Category>(m_category))
        m_job->follow(m_title, *category);
}

void GoalKeywordChipsModel::setTitle(const QString &title)
{
    if (title == m_title)
        return;
    m_title = title;
    Q_EMIT inputChanged();
    followInput();
    recompute();
}

void GoalKeywordChipsModel::setCategory(const QString &category)
{
    if (category == m_category)
        return;
    m_category = category;
    Q_EMIT inputChanged();
    followInput();
    recompute();
}

void GoalKeywordChipsModel::setPatternsText(const QString &text)
{
    if (text == m_patternsText)
        return;
    m_patternsText = text;
    Q_EMIT inputChanged();
    recompute();
}

void GoalKeywordChipsModel::setTexts(Texts *texts)
{
    if (texts == m_texts)
        return;
    // Without this, a language change in the replaced object would still trigger recomputes here.
    if (m_texts)
        disconnect(m_texts, nullptr, this, nullptr);
    m_texts = texts;
    if (m_texts)
        connect(m_texts, &Texts::languageChanged, this, &GoalKeywordChipsModel::recompute);
    Q_EMIT inputChanged();
    recompute();
}

QString GoalKeywordChipsModel::adding(const QString &word) const
{
    return GoalKeywords::adding(word, m_patternsText);
}

void GoalKeywordChipsModel::recompute()
{
    // Without a Texts object the suggestions are asked for as not English.
    const bool english = m_texts && m_texts->effectiveLanguage() == u"en"_s;
    const std::optional<Category> category = Json::fromRawValue<Category>(m_category);
    QStringList offered;
    if (category)
        offered = GoalKeywords::chips(GoalKeywords::suggestions(m_title, *category, english),
            m_job ? m_job->words() : QStringList(), m_patternsText);
    if (offered == m_chips)
        return;
    m_chips = offered;
    Q_EMIT chipsChanged();
}

#include "moc_GoalKeywordChipsModel.cpp"
