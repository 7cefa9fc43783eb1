/*
 * Turns a purpose into tagged JSON and back, and derives title keys and hashes. Reading and
 * writing share the constants for the case names and the payload key, so the two directions agree,
 * and changing one of them changes the stored format.
 */
#include "BlockPurpose.h"

#include "support/Text.h"

#include <QJsonObject>

using namespace Qt::StringLiterals;

namespace {
constexpr auto CategoryCase = "category"_L1;
constexpr auto GoalCase = "goal"_L1;
constexpr auto NoneCase = "none"_L1;
constexpr auto Payload = "_0"_L1;
} // namespace

QString BlockPurpose::purposeKey(QStringView title)
{
    return Text::words(Text::fold(title)).join(u' ');
}

BlockPurpose BlockPurpose::fromJson(const QJsonValue &value)
{
    // The index is the position in this list, so its order must match the switch below: 0 is
    // category, 1 is goal, the rest none.
    const Json::PayloadCase found = Json::readPayloadCase(value, { CategoryCase, GoalCase, NoneCase });
    const Json::ObjectReader payload(found.payload);
    switch (found.caseIndex) {
    case 0:
        return forCategory(payload.required<::Category>(Payload));
    case 1:
        return forGoal(payload.required<QString>(Payload));
    default:
        return none();
    }
}

QJsonValue BlockPurpose::toJson() const
{
    switch (kind) {
    case Kind::Category:
        return Json::writePayloadCase(CategoryCase, { { Payload, Json::rawValue(category) } });
    case Kind::Goal:
        return Json::writePayloadCase(GoalCase, { { Payload, goalID } });
    case Kind::None:
        break;
    }
    return Json::writePayloadCase(NoneCase);
}

size_t qHash(const BlockPurpose &purpose, size_t seed)
{
    // Hashes only the payload that equality compares, so equal purposes hash alike even if their
    // unused fields differ. The leading 0, 1 or 2 keeps the kinds apart.
    switch (purpose.kind) {
    case BlockPurpose::Kind::Category:
        return qHashMulti(seed, 0, Json::rawValue(purpose.category));
    case BlockPurpose::Kind::Goal:
        return qHashMulti(seed, 1, purpose.goalID);
    case BlockPurpose::Kind::None:
        break;
    }
    return qHashMulti(seed, 2);
}
