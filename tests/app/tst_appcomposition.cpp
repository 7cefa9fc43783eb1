// The real composition of the services, with fakes only at the platform's edge (the window
// system, the keyring, the clock, and a language model on a loopback server): the joints that
// only the composition makes, and that no service's own test can see.

#include "FakeSecretStore.h"
#include "FakeWindowSystem.h"
#include "LoopbackHttpServer.h"
#include "TickHarness.h"
#include "llm/LLMProviderConfig.h"
#include "sidebar/SidebarController.h"
#include "sources/PlannerService.h"
#include "state/AppState.h"
#include "transitions/TransitionEngine.h"

#include <QCoroTask>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QQmlEngine>
#include <QQuickWindow>
#include <QTest>

using namespace Qt::StringLiterals;

namespace tst_appcomposition {

namespace {

LoopbackHttpServer::Response chat(const QString &content)
{
    const QJsonObject message { { u"role"_s, u"assistant"_s }, { u"content"_s, content } };
    const QJsonObject choice { { u"message"_s, message } };
    return LoopbackHttpServer::Response::ok(
        QJsonDocument(QJsonObject { { u"choices"_s, QJsonArray { choice } } }).toJson(), "application/json");
}

} // namespace

class TestAppComposition : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        QCoreApplication::setOrganizationName(u"Kolvexa"_s);
        QCoreApplication::setApplicationName(u"Kolvexa"_s);
    }

    void shouldConnectWakeRouterAndSidebarToTheirServices()
    {
        QQmlEngine views;
        views.addImportPath(u"qrc:/qt/qml"_s);
        FakeWindowSystem windows;
        FakeSecretStore secrets;
        secrets.items.insert(LLMProviderConfig::keychainAccount(LLMProvider::OpenAI), u"k-1"_s);
        LoopbackHttpServer model;
        model.route("POST", "/v1/chat/completions",
            chat(u"{\"allow\": true, \"minutes\": 15, \"reply\": \"Finish the release notes.\"}"_s));
        TickHarness harness({ u"-kolvexaDryRun"_s, u"yes"_s }, false, {}, [&](AppServices::Config &config) {
            config.windowSystem = &windows;
            config.secrets = &secrets;
            config.llmBaseURLs.insert(LLMProvider::OpenAI, model.baseUrl());
        });
        AppServices &services = *harness.services;
        DaySettings settings = services.state().settings();
        settings.providerOrder = { LLMProvider::OpenAI };
        services.state().setSettings(settings);
        services.handOver(views);
        services.start();

        // Waking from sleep pulls the sources at once, not at the end of the interval.
        QTRY_VERIFY_WITH_TIMEOUT(services.planner().status().lastRun && !services.planner().running(), 30'000);
        const QDateTime woke = harness.clock.now().addSecs(120);
        harness.clock.set(woke);
        windows.wake();
        QTRY_COMPARE_WITH_TIMEOUT(services.planner().status().lastRun, std::optional(woke), 30'000);

        // The why judgement asks the program's one language-model router.
        const WhyOutcome outcome = QCoro::waitFor(services.engine().judgeWhy(u"The release goes out tonight"_s));
        const auto *verdict = std::get_if<WhyVerdict>(&outcome);
        QVERIFY(verdict);
        QCOMPARE(verdict->minutes, 15);
        QCOMPARE(model.requests().size(), 1);

        // The engine's hook sees the sidebar's window as it is.
        QQuickWindow *panel = services.sidebarPanel();
        QVERIFY(panel);
        QVERIFY(services.engine().hooks().sidebarVisible);
        QTRY_VERIFY(panel->isVisible());
        QVERIFY(services.engine().hooks().sidebarVisible());
        panel->hide();
        QVERIFY(!services.engine().hooks().sidebarVisible());
        services.shutDown();
    }
};

} // namespace tst_appcomposition

QTEST_MAIN(tst_appcomposition::TestAppComposition)
#include "tst_appcomposition.moc"
