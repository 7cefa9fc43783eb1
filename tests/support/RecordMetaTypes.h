#pragma once

// The record types that test tables carry in their columns, declared once for every test, before
// any table uses them: a declaration after the first use does not compile in every build type.

#include "model/BlockPurpose.h"
#include "model/Enums.h"
#include "model/StoredState.h"

#include <QMetaType>

#include <optional>

Q_DECLARE_METATYPE(Category)
Q_DECLARE_METATYPE(ItemStatus)
Q_DECLARE_METATYPE(SickSeverity)
Q_DECLARE_METATYPE(Energy)
Q_DECLARE_METATYPE(BlockPurpose)
Q_DECLARE_METATYPE(StoredState)
Q_DECLARE_METATYPE(std::optional<bool>)
Q_DECLARE_METATYPE(std::optional<QString>)
