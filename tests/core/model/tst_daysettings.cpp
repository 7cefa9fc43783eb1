/*
 * Checks the defaults, JSON reading and writing, equality and source switches of DaySettings. Two
 * starting points matter throughout: a freshly constructed object, and the settings read from
 * stored JSON, where missing keys take the values built by storedDefaults(). The decoding table
 * runs each input in strict mode, which fails on a bad value, and in lossy mode, which replaces or
 * trims that value and keeps the rest. The remaining tests pin the written keys, the order of enum
 * cases and the match between a key's prefix and its source.
 */
#include "RecordFixture.h"
#include "model/DaySettings.h"

#include <QTest>

using namespace Qt::StringLiterals;

namespace tst_daysettings {

using namespace RecordFixture;

namespace {

// What `{}` reads as: the fresh settings, but stored settings count as onboarded and get the
// usual blocked list.
DaySettings storedDefaults()
{
    DaySettings settings;
    // A new DaySettings has false here, so this line and the next are the two differences between
    // fresh and stored settings.
    settings.onboardingDone = true;
    settings.blockedBundleIDs = DaySettings::fallbackBlockedBundleIDs();
    return settings;
}

// Works on a copy, so the stored defaults can serve as the base of many rows. The lambdas take
// auto & and receive a DaySettings &.
DaySettings changed(DaySettings settings, const std::function<void(DaySettings &)> &change)
{
    change(settings);
    return settings;
}

} // namespace

class TestDaySettings : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void shouldStartFreshSettingsWithTheirDefaults()
    {
        const DaySettings settings;
        QCOMPARE(settings.wakeDefault, 390);
        QCOMPARE(settings.sleepDefault, 1350);
        // Days run from 1 to 7 with 1 and 7 as the weekend, so the default is the five days
        // between them.
        QCOMPARE(settings.workdays, (QSet<int> { 2, 3, 4, 5, 6 }));
        QCOMPARE(settings.providerOrder,
            (QList<LLMProvider> {
                LLMProvider::OpenRouter, LLMProvider::Anthropic, LLMProvider::OpenAI, LLMProvider::Gemini }));
        // Fresh settings block nothing; the usual list appears only when stored settings lack a
        // usable one.
        QVERIFY(settings.blockedBundleIDs.isEmpty());
        QVERIFY(!settings.onboardingDone);
        QCOMPARE(settings.sidebarEdge, SidebarEdge::Right);
        QCOMPARE(settings.language, u"system"_s);
        QVERIFY(!settings.sidebarDisplay);
    }

    void shouldDecodeByTheRulesOfEachMode_data()
    {
        QTest::addColumn<QJsonObject>("json");
        QTest::addColumn<bool>("strictOk");
        // Since bad values fall back instead of failing, lossy mode has a result for each row, and
        // no optional is needed.
        QTest::addColumn<DaySettings>("lossySettings");
        const DaySettings stored = storedDefaults();

        QTest::newRow("empty object") << QJsonObject() << true << stored;
        // Null is treated like a missing key and gets the usual list, without an error in strict
        // mode.
        QTest::newRow("blocked list null") << parse("{'blockedBundleIDs':null}").toObject() << true << stored;
        // An empty list is a choice by the user and must not be mistaken for a missing one, which
        // would bring the usual list back.
        QTest::newRow("blocked list empty stays empty")
            << parse("{'blockedBundleIDs':[]}").toObject() << true
            << changed(stored, [](auto &s) { s.blockedBundleIDs = QStringList(); });
        QTest::newRow("blocked list not a list")
            << parse("{'blockedBundleIDs':'org.gnome.Terminal'}").toObject() << false << stored;
        // Only the number is dropped. The usual list steps in when the value is not a list at all,
        // as in the row above, not when some entries are bad.
        QTest::newRow("blocked list with a number")
            << parse("{'blockedBundleIDs':['code',7,'firefox']}").toObject() << false << changed(stored, [](auto &s) {
                   s.blockedBundleIDs = { u"code"_s, u"firefox"_s };
               });
        // Providers that are not listed are not added at the end, so a shorter order stays short.
        QTest::newRow("two providers kept in order")
            << parse("{'providerOrder':['gemini','openAI']}").toObject() << true << changed(stored, [](auto &s) {
                   s.providerOrder = { LLMProvider::Gemini, LLMProvider::OpenAI };
               });
        QTest::newRow("unknown provider dropped") << parse("{'providerOrder':['gemini','mistral','openAI']}").toObject()
                                                  << false << changed(stored, [](auto &s) {
                                                         s.providerOrder = { LLMProvider::Gemini, LLMProvider::OpenAI };
                                                     });
        QTest::newRow("empty provider order stays empty")
            << parse("{'providerOrder':[]}").toObject() << true
            << changed(stored, [](auto &s) { s.providerOrder = QList<LLMProvider>(); });
        QTest::newRow("onboarding false") << parse("{'onboardingDone':false}").toObject() << true
                                          << changed(stored, [](auto &s) { s.onboardingDone = false; });
        QTest::newRow("onboarding null") << parse("{'onboardingDone':null}").toObject() << true << stored;
        // 0 is not read as false. Lossy mode falls back to true, the value for stored settings,
        // and not to the false of a fresh object.
        QTest::newRow("onboarding as a number") << parse("{'onboardingDone':0}").toObject() << false << stored;
        QTest::newRow("no workdays") << parse("{'workdays':[]}").toObject() << true
                                     << changed(stored, [](auto &s) { s.workdays = QSet<int>(); });
        // The repeated 7 collapses in the set and is no error, even in strict mode.
        QTest::newRow("weekend workdays")
            << parse("{'workdays':[7,1,7]}").toObject() << true << changed(stored, [](auto &s) {
                   s.workdays = { 1, 7 };
               });
        // A set is not repaired like a list: one bad entry discards it, so the result is the
        // default 2 to 6 and not just 2.
        QTest::newRow("workdays with a text: whole set is bad")
            << parse("{'workdays':[2,'tue']}").toObject() << false << stored;
        // A bad value costs only its own key in lossy mode, so workStart is still taken from the
        // same object.
        QTest::newRow("hard mode as a text, other keys still read")
            << parse("{'hardMode':'no','workStart':540}").toObject() << false
            << changed(stored, [](auto &s) { s.workStart = 540; });
        QTest::newRow("minutes with a fraction") << parse("{'workEnd':1020.5}").toObject() << false << stored;
        QTest::newRow("sidebar left") << parse("{'sidebarEdge':'left'}").toObject() << true
                                      << changed(stored, [](auto &s) { s.sidebarEdge = SidebarEdge::Left; });
        // Falls back to the default edge, which is right.
        QTest::newRow("unknown sidebar edge") << parse("{'sidebarEdge':'top'}").toObject() << false << stored;
        QTest::newRow("display null") << parse("{'sidebarDisplay':null}").toObject() << true << stored;
        // 4294967295 is 2^32 - 1, the largest unsigned 32-bit value. One more must be refused
        // instead of wrapping to 0, and -1 must not wrap round to this number.
        QTest::newRow("largest display number") << parse("{'sidebarDisplay':4294967295}").toObject() << true
                                                << changed(stored, [](auto &s) { s.sidebarDisplay = 4294967295u; });
        QTest::newRow("display number too large")
            << parse("{'sidebarDisplay':4294967296}").toObject() << false << stored;
        QTest::newRow("negative display number") << parse("{'sidebarDisplay':-1}").toObject() << false << stored;
        QTest::newRow("language") << parse("{'language':'en'}").toObject() << true
                                  << changed(stored, [](auto &s) { s.language = u"en"_s; });
        QTest::newRow("reminders switched off") << parse("{'remindersEnabled':false}").toObject() << true
                                                << changed(stored, [](auto &s) { s.remindersEnabled = false; });
    }

    void shouldDecodeByTheRulesOfEachMode()
    {
        QFETCH(QJsonObject, json);
        QFETCH(bool, strictOk);
        QFETCH(DaySettings, lossySettings);
        const auto decoded = strict<DaySettings>(json);
        QCOMPARE(decoded.has_value(), strictOk);
        // When strict mode accepts the input, its result must equal the lossy one.
        if (strictOk)
            QCOMPARE(*decoded, lossySettings);
        QCOMPARE(lossy<DaySettings>(json), lossySettings);
    }

    void shouldFailWholeSettingsOnBadValueInStrictMode()
    {
        // Calls Json::decode directly because this test looks at the error itself: its kind, and a
        // message that begins with the offending key so the bad setting can be found.
        const auto decoded = Json::decode<DaySettings>(parse("{'hardMode':'no'}"));
        QVERIFY(!decoded);
        QCOMPARE(decoded.error.kind, Json::DecodeError::Kind::TypeMismatch);
        QVERIFY(decoded.error.message.startsWith(u"hardMode:"_s));
    }

    void shouldRoundTrip_data()
    {
        QTest::addColumn<DaySettings>("settings");
        // Both onboardingDone and the blocked list differ here from what missing keys read as.
        // They survive only if the writer stores false and the empty list; leaving out default
        // values would turn them into true and the usual list.
        QTest::newRow("fresh settings keep onboarding false") << DaySettings();
        // Touches all 24 fields, so a field that is not written or not read makes the comparison
        // fail. A new field belongs in this list too.
        QTest::newRow("every field changed") << changed(DaySettings(), [](auto &s) {
            s.wakeDefault = 360;
            s.sleepDefault = 1380;
            s.workStart = 540;
            // Larger than the 1440 minutes of a day, and it must come back unclamped.
            s.workEnd = 1500;
            s.workdays = { 1, 2 };
            s.overlaySeconds = 3;
            s.bannerMinutesBefore = 10;
            s.hardMode = false;
            s.sittingLimitMinutes = 45;
            s.jokersPerDay = 0;
            s.jokerMinutes = 15;
            s.postponeLimit = 5;
            s.dailyCheckIn = false;
            s.providerOrder = { LLMProvider::Anthropic };
            s.plannerIntervalMinutes = 1;
            s.blockedBundleIDs = { u"org.gnome.Terminal"_s, u"code"_s };
            s.lockCodingTools = false;
            s.language = u"de"_s;
            s.onboardingDone = true;
            s.sidebarReserve = false;
            s.sidebarEdge = SidebarEdge::Left;
            // Above 2147483647, so the value would not survive a detour through a signed 32-bit
            // integer.
            s.sidebarDisplay = 3735928559u;
            s.appleCalendarEnabled = false;
            s.remindersEnabled = false;
        });
    }

    void shouldRoundTrip()
    {
        QFETCH(DaySettings, settings);
        QCOMPARE(roundTrip(settings), settings);
    }

    // The 23 keys are the 24 fields without the unset display, which is left out instead of being
    // written as null. Defaults are written too, because missing keys would read back as stored
    // defaults.
    void shouldWriteEveryKeyButAnAbsentDisplay()
    {
        const QJsonObject written = DaySettings().toJson().toObject();
        QCOMPARE(written.size(), 23);
        QVERIFY(!written.contains(u"sidebarDisplay"_s));
        QCOMPARE(written.value(u"blockedBundleIDs"_s), QJsonValue(QJsonArray()));
        QCOMPARE(written.value(u"onboardingDone"_s), QJsonValue(false));
        QCOMPARE(written.value(u"sidebarEdge"_s), QJsonValue(u"right"_s));
        QCOMPARE(written.value(u"providerOrder"_s), parse("['openRouter','anthropic','openAI','gemini']"));
    }

    // Callers that go through allCases get left before right, so this order is part of the
    // contract.
    void shouldListSidebarEdgesInOrder()
    {
        const auto edges = Json::allCases<SidebarEdge>();
        QCOMPARE(edges.size(), 2u);
        QCOMPARE(Json::rawValue(edges[0]), u"left"_s);
        QCOMPARE(Json::rawValue(edges[1]), u"right"_s);
    }

    void shouldTellKeysOfSwitchedOffSources_data()
    {
        QTest::addColumn<bool>("calendarOn");
        QTest::addColumn<bool>("remindersOn");
        QTest::addColumn<QString>("key");
        QTest::addColumn<bool>("disabled");
        // Only the part before the first colon names the source; the identifier after it may
        // contain colons of its own, as here.
        QTest::newRow("reminders off, reminder key") << true << false << u"appleReminders:x-1:2"_s << true;
        QTest::newRow("reminders off, calendar key") << true << false << u"appleCalendar:E1"_s << false;
        // Without the colon the text is not a key of that source, even though it begins with the
        // same letters.
        QTest::newRow("reminders off, prefix without colon") << true << false << u"appleRemindersE1"_s << false;
        QTest::newRow("reminders off, other source") << true << false << u"yarvo:1"_s << false;
        QTest::newRow("calendar off, calendar key") << false << true << u"appleCalendar:E1"_s << true;
        // An empty identifier still belongs to the source, since the prefix and colon are enough.
        QTest::newRow("calendar off, empty identifier") << false << true << u"appleCalendar:"_s << true;
        QTest::newRow("both on, calendar key") << true << true << u"appleCalendar:E1"_s << false;
        QTest::newRow("both on, reminder key") << true << true << u"appleReminders:R"_s << false;
        // The prefix is matched with exact case, so this key stays enabled although both sources
        // are off.
        QTest::newRow("both off, case differs") << false << false << u"AppleCalendar:E1"_s << false;
    }

    void shouldTellKeysOfSwitchedOffSources()
    {
        QFETCH(bool, calendarOn);
        QFETCH(bool, remindersOn);
        QFETCH(QString, key);
        QFETCH(bool, disabled);
        DaySettings settings;
        // Both switches are set in each row, so the outcome does not depend on their defaults.
        settings.appleCalendarEnabled = calendarOn;
        settings.remindersEnabled = remindersOn;
        QCOMPARE(settings.isDisabled(key), disabled);
    }

    // The order in which workdays are inserted has no meaning, so equal sets must give equal
    // settings. Equal objects must also hash alike, or lookups in QHash and QSet would miss them.
    // The provider order does carry meaning, so the same four providers in another order make the
    // settings unequal.
    void shouldCompareWorkdaysAsASetAndListsInOrder()
    {
        const DaySettings a = changed(DaySettings(), [](auto &s) { s.workdays = { 6, 2 }; });
        const DaySettings b = changed(DaySettings(), [](auto &s) { s.workdays = { 2, 6 }; });
        QCOMPARE(a, b);
        QCOMPARE(qHash(a), qHash(b));
        const DaySettings reordered = changed(DaySettings(), [](auto &s) {
            s.providerOrder
                = { LLMProvider::Anthropic, LLMProvider::OpenRouter, LLMProvider::OpenAI, LLMProvider::Gemini };
        });
        QVERIFY(reordered != DaySettings());
    }
};

} // namespace tst_daysettings

QTEST_GUILESS_MAIN(tst_daysettings::TestDaySettings)
#include "tst_daysettings.moc"
