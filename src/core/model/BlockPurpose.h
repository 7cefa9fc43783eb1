#pragma once

// What a block with a given title serves, as the user answered it once for that title.

#include "model/Enums.h"

#include <QHashFunctions>
#include <QJsonValue>
#include <QString>

struct BlockPurpose
{
    enum class Kind { Category, Goal, None };

    Kind kind = Kind::None;
    // Payload of Kind::Category; left at its default for the other kinds.
    ::Category category = ::Category::Focus;
    // Payload of Kind::Goal: the identifier of the goal; empty for the other kinds.
    QString goalID;

    static BlockPurpose forCategory(::Category c) { return { Kind::Category, c, {} }; }
    static BlockPurpose forGoal(const QString &goal) { return { Kind::Goal, ::Category::Focus, goal }; }
    static BlockPurpose none() { return {}; }

    // The key under which a purpose is stored for a title: the title folded (case, diacritics,
    // width), cut into runs of letters and digits and joined with single blanks, so titles that
    // differ only in spelling details share one answer. Empty when the title has no letter or digit.
    static QString purposeKey(QStringView title);

    static BlockPurpose fromJson(const QJsonValue &value);
    QJsonValue toJson() const;

    // Only the payload of the purpose's own kind counts.
    friend bool operator==(const BlockPurpose &a, const BlockPurpose &b)
    {
        if (a.kind != b.kind)
            return false;
        switch (a.kind) {
        case Kind::Category:
            return a.category == b.category;
        case Kind::Goal:
            return a.goalID == b.goalID;
        case Kind::None:
            return true;
        }
        return true;
    }
};

size_t qHash(const BlockPurpose &purpose, size_t seed = 0);
