/*
 * Checks small decisions of the settings panes as plain calls, from arguments to a returned value,
 * with no window or desktop session involved. Moving a provider and finding a settings command
 * return an empty optional when there is nothing to do, whereas reading a typed key returns an
 * outcome together with the key. The larger rules run over tables, in which a _data slot supplies
 * the rows for the slot of the same name. Facts about the desktop are handed in, so the installed
 * programs are a list in the row.
 */
#include "settings/DataExportNames.h"
#include "settings/KeyEntry.h"
#include "settings/NotificationAccess.h"
#include "settings/ProviderOrder.h"

#include <QTest>
#include <QTimeZone>

using namespace Qt::StringLiterals;

namespace tst_panerules {

using Order = QList<LLMProvider>;
using OptionalOrder = std::optional<Order>;
using OptionalCommand = std::optional<QStringList>;

// The pure rules behind the AI, data and notifications panes.
class TestPaneRules : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The entry at index trades places with the one at index + step. Both positions have to lie
    // inside the list, otherwise the result is empty and there is no new order.
    void shouldSwapWithTheNeighbourOnlyInsideTheList_data()
    {
        QTest::addColumn<Order>("order");
        QTest::addColumn<int>("index");
        QTest::addColumn<int>("step");
        QTest::addColumn<OptionalOrder>("expected");
        using P = LLMProvider;
        const Order four { P::OpenRouter, P::Anthropic, P::OpenAI, P::Gemini };
        // Index 1 with step -1 swaps positions 1 and 0, and the rest keeps its place.
        QTest::newRow("second up") << four << 1 << -1
                                   << OptionalOrder(Order { P::Anthropic, P::OpenRouter, P::OpenAI, P::Gemini });
        QTest::newRow("third down") << four << 2 << 1
                                    << OptionalOrder(Order { P::OpenRouter, P::Anthropic, P::Gemini, P::OpenAI });
        QTest::newRow("first up") << four << 0 << -1 << OptionalOrder();
        QTest::newRow("last down") << four << 3 << 1 << OptionalOrder();
        // The target 4 - 1 = 3 exists but the entry itself does not, so checking the target alone
        // would not be enough.
        QTest::newRow("index beyond") << four << 4 << -1 << OptionalOrder();
        // The reverse of the row above: -1 + 1 = 0 is a valid target for an entry that does not
        // exist.
        QTest::newRow("negative index") << four << -1 << 1 << OptionalOrder();
        QTest::newRow("single") << Order { P::Gemini } << 0 << 1 << OptionalOrder();
    }
    void shouldSwapWithTheNeighbourOnlyInsideTheList()
    {
        QFETCH(Order, order);
        QFETCH(int, index);
        QFETCH(int, step);
        QFETCH(OptionalOrder, expected);

        QCOMPARE(ProviderOrder::moved(order, index, step), expected);
    }

    // Trimming comes before the other decisions. An empty remainder means Nothing, a control
    // character still inside means Refused, and the key is filled for Store alone.
    void shouldStoreOnlyATrimmedKeyWithoutControlCharacters_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<KeyEntry::Outcome>("outcome");
        QTest::addColumn<QString>("key");
        QTest::newRow("plain") << u"sk-1"_s << KeyEntry::Outcome::Store << u"sk-1"_s;
        QTest::newRow("spaces and line breaks around") << u" \n sk-2\t\r\n"_s << KeyEntry::Outcome::Store << u"sk-2"_s;
        QTest::newRow("only spaces") << u"   "_s << KeyEntry::Outcome::Nothing << QString();
        // Line breaks are control characters too, but at the ends they are trimmed away first, so
        // this is Nothing and not Refused.
        QTest::newRow("only line breaks") << u"\n\r\n"_s << KeyEntry::Outcome::Nothing << QString();
        // A break in the middle is refused and not removed, so the text is not silently joined
        // into a different key.
        QTest::newRow("line break inside") << u"sk\n-3"_s << KeyEntry::Outcome::Refused << QString();
        QTest::newRow("bell inside") << u"sk\a3"_s << KeyEntry::Outcome::Refused << QString();
    }
    void shouldStoreOnlyATrimmedKeyWithoutControlCharacters()
    {
        QFETCH(QString, typed);
        QFETCH(KeyEntry::Outcome, outcome);
        QFETCH(QString, key);

        const KeyEntry entry = KeyEntry::read(typed);

        QCOMPARE(entry.outcome, outcome);
        QCOMPARE(entry.key, key);
    }

    void shouldNameTheNotificationStatus()
    {
        // The optional carries three states: no value means the question has not been put yet,
        // which must stay distinct from a refusal.
        QCOMPARE(NotificationAccess::status(std::nullopt), u"notAsked"_s);
        QCOMPARE(NotificationAccess::status(true), u"on"_s);
        QCOMPARE(NotificationAccess::status(false), u"off"_s);
    }

    // The desktop string may hold several names separated by colons. They are matched against the
    // known desktops, and the program found must also be installed.
    void shouldOpenTheSettingsOfTheFirstKnownInstalledDesktop_data()
    {
        QTest::addColumn<QString>("desktops");
        QTest::addColumn<QStringList>("installed");
        QTest::addColumn<OptionalCommand>("expected");
        const QStringList all { u"gnome-control-center"_s, u"systemsettings"_s, u"xfce4-notifyd-config"_s };
        QTest::newRow("gnome") << u"GNOME"_s << all
                               << OptionalCommand(QStringList { u"gnome-control-center"_s, u"notifications"_s });
        // "ubuntu" is not a known name and is passed over, so GNOME decides.
        QTest::newRow("ubuntu gnome") << u"ubuntu:GNOME"_s << all
                                      << OptionalCommand(QStringList { u"gnome-control-center"_s, u"notifications"_s });
        QTest::newRow("kde") << u"KDE"_s << all
                             << OptionalCommand(QStringList { u"systemsettings"_s, u"kcm_notifications"_s });
        QTest::newRow("xfce") << u"XFCE"_s << all << OptionalCommand(QStringList { u"xfce4-notifyd-config"_s });
        // Another desktop's settings program is installed, yet it is not offered as a substitute.
        QTest::newRow("gnome, not installed") << u"GNOME"_s << QStringList { u"systemsettings"_s } << OptionalCommand();
        QTest::newRow("unknown desktop") << u"LXQt"_s << all << OptionalCommand();
        QTest::newRow("none") << QString() << all << OptionalCommand();
    }
    void shouldOpenTheSettingsOfTheFirstKnownInstalledDesktop()
    {
        QFETCH(QString, desktops);
        QFETCH(QStringList, installed);
        QFETCH(OptionalCommand, expected);

        // The check for an installed program is a callback, which lets the row decide instead of
        // the machine's search path.
        const auto command = NotificationAccess::settingsCommand(
            desktops, [&installed](const QString &program) { return installed.contains(program); });

        QCOMPARE(command, expected);
    }

    void shouldNameExportsByTheirDays()
    {
        const Calendar berlin(QTimeZone("Europe/Berlin"));
        // 23:30 UTC is already the next day in Berlin.
        const QDateTime now(QDate(2026, 3, 2), QTime(23, 30), QTimeZone::utc());

        // The backup is named by the local day: 23:30 UTC on the 2nd is 00:30 on the 3rd in
        // Berlin.
        QCOMPARE(DataExportNames::backup(now, berlin), u"Mirelo-Sicherung-2026-03-03.kolvexa"_s);
        // The calendar name takes a finished day key, so no zone is involved.
        QCOMPARE(DataExportNames::calendar(u"2026-03-02"_s), u"Mirelo-2026-03-02.ics"_s);
    }
};

} // namespace tst_panerules

// A core application is enough here, as no test opens a window.
QTEST_GUILESS_MAIN(tst_panerules::TestPaneRules)
#include "tst_panerules.moc"
