#pragma once

// The card model as a QML type: hosts make it in C++ and hand it to `DetailCard`.

#include "pill/DetailCardModel.h"

#include <QtQml/qqml.h>

struct DetailCardModelForeign
{
    Q_GADGET
    QML_FOREIGN(DetailCardModel)
    QML_NAMED_ELEMENT(DetailCardModel)
    QML_UNCREATABLE("made by the card's host")
};
