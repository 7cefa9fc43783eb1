/*
 * Turns a block of questions into rows and a looked-up question text, and passes the user's
 * presses on as signals without touching what is shown. The owner answers them by calling `show`
 * with a new block.
 */
#include "checkin/HealthQuestionsModel.h"

#include "support/Json.h"

using namespace Qt::StringLiterals;

HealthQuestionsModel::HealthQuestionsModel(QObject *parent)
    : QObject(parent)
    , m_choices(new RowModel({ "label", "chosen" }, this))
{ }

void HealthQuestionsModel::show(const HealthQuestions::Block &block, const Lookup &lookup)
{
    QList<QVariantHash> rows;
    for (const HealthQuestions::Choice &choice : block.choices) {
        rows.append({ { u"key"_s, Json::rawValue(choice.answer) }, { u"label"_s, lookup(choice.labelKey) },
            { u"chosen"_s, choice.chosen } });
    }
    m_choices->setRows(rows);
    const QString question = lookup(block.questionKey);
    // After a language change the block can be equal while the question's text differs, so both
    // are compared.
    if (block == m_block && question == m_question)
        return;
    m_block = block;
    m_question = question;
    Q_EMIT changed();
}

void HealthQuestionsModel::choose(const QString &answer)
{
    // A text that is no answer's raw value emits nothing.
    if (const auto parsed = Json::fromRawValue<HealthAnswer>(answer))
        Q_EMIT answerChosen(*parsed);
}

void HealthQuestionsModel::chooseWork(bool canWork)
{
    Q_EMIT workChosen(canWork);
}

#include "moc_HealthQuestionsModel.cpp"
