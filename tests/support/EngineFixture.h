#pragma once

// A QML engine holding what the program hands over to its cards and panels: a state in a
// temporary folder, the texts, the motion settings and the attachment intake. Tests that show
// the quick-add panel, the pill or the detail card start from here.

#include "SimulatedClock.h"
#include "kit/Motion.h"
#include "kit/Texts.h"
#include "quickadd/AttachmentActions.h"
#include "quickadd/AttachmentIntake.h"
#include "state/AppState.h"
#include "storage/JSONStore.h"
#include "support/Calendar.h"

#include <QJsonObject>
#include <QList>
#include <QQmlEngine>
#include <QTemporaryDir>
#include <QUrl>

#include <functional>
#include <memory>

class EngineFixture
{
public:
    struct Options
    {
        QDateTime now;
        Calendar calendar;
        // Whether the state keeps its file, "state.json" in the folder.
        bool stored = false;
        QLocale locale = QLocale(QLocale::English);
    };

    explicit EngineFixture(const Options &options);

    // "extras" of the state's file, after the state has written it; empty without a file.
    QJsonObject storedExtras();

    QTemporaryDir folder;
    SimulatedClock clock;
    Texts texts;
    Motion motion { nullptr };
    std::unique_ptr<JSONStore> store;
    std::unique_ptr<AppState> state;
    std::unique_ptr<AttachmentIntake> intake;
    std::unique_ptr<AttachmentActions> actions;
    // The desktop's file chooser as the intake asks it; none: the user cancels at once.
    std::function<QCoro::Task<QList<QUrl>>(bool images)> chooseFiles;
    // The links the intake was asked to open.
    QList<QUrl> opened;
    // Last, so that it goes first: its objects use everything above.
    QQmlEngine engine;
};
