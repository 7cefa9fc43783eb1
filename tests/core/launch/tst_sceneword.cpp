/*
 * Checks how Scene::read turns a word and the sample-mode flag into an optional scene, and what a
 * Dense scene derives from its mode text. Each test function runs once for every row its _data
 * partner adds. The scene rows carry only an index, so the filling function and the test share
 * m_expected, and rows and list have to grow in step. The Dense test builds its scene directly and
 * needs neither the list nor the reading.
 */
#include "launch/SceneWord.h"

#include <QTest>

using namespace Qt::StringLiterals;

namespace tst_sceneword {

using MaybeWord = std::optional<Scene::Word>;

class SceneWordTest : public QObject
{
    Q_OBJECT

    // The expected scenes by row; a variant of records has no ordering, which a test column needs.
    std::vector<MaybeWord> m_expected;

private Q_SLOTS:
    void shouldReadTheSceneOfAWord_data()
    {
        QTest::addColumn<QString>("word");
        QTest::addColumn<bool>("sampleMode");
        QTest::addColumn<int>("scene");

        m_expected.clear();
        const auto row = [this](const char *name, const QString &word, bool sample, MaybeWord scene) {
            // The index is the list's size before the push below, so the first row gets 0 and the
            // second 1. Pushing first would point each row one entry too far.
            QTest::newRow(name) << word << sample << int(m_expected.size());
            m_expected.push_back(std::move(scene));
        };
        using namespace Scene;
        using DayView::Destination;
        row("fixed word", u"closeLock"_s, false, CloseLock {});
        row("fixed words match the whole text", u"closeLock "_s, false, std::nullopt);
        row("fixed words keep their case", u"Week"_s, false, std::nullopt);
        row("preview with saved hand-offs", u"feierabendPreview:open"_s, false, FeierabendPreview { true });
        row("check-in submitted later", u"checkIn:submit"_s, false, CheckIn { false });
        row("check-in forgotten first", u"checkInNow"_s, false, CheckIn { true });
        row("repeated check-out", u"checkoutFull:again"_s, false, CheckoutRitual { true });
        row("week", u"week"_s, false, Progress { Destination::Week, std::nullopt });
        row("routines overview", u"routines"_s, false, Progress { Destination::Routines, RoutinesTab::Overview });
        row("routines list", u"routines:list"_s, false, Progress { Destination::Routines, RoutinesTab::Routines });
        // Only the first colon separates here; the rest, further colons included, is the id.
        row("done keeps colons in the id", u"done:rest:routine:a@2026-03-02"_s, false,
            ToggleDone { u"rest:routine:a@2026-03-02"_s });
        // An empty id still yields a scene, not nullopt.
        row("done with an empty id", u"done:"_s, false, ToggleDone { QString() });
        row("start now", u"startNow:abc:45"_s, false, StartNow { u"abc"_s, 45 });
        // Empty pieces vanish before the count, so this text leaves startNow, abc and 45, the same
        // as the row above.
        row("start now drops empty pieces", u"startNow::abc::45"_s, false, StartNow { u"abc"_s, 45 });
        row("start now without minutes", u"startNow:abc"_s, false, std::nullopt);
        row("start now with no number", u"startNow:abc:xx"_s, false, std::nullopt);
        // Unlike done, this word is split at every colon: a, b and 45 are one piece too many, so
        // an id with a colon is refused.
        row("start now with an id holding a colon", u"startNow:a:b:45"_s, false, std::nullopt);
        row("settings section", u"settings:data"_s, false, Settings { SettingsSection::Data });
        row("unknown settings section", u"settings:unknown"_s, false, std::nullopt);
        row("known source", u"source:google"_s, false, SourceInfo { ItemSource::Google });
        // A source that isn't known gives a SourceInfo holding nullopt, whereas an unknown
        // settings section gives no scene at all.
        row("unknown source closes the popover", u"source:bogus"_s, false, SourceInfo { std::nullopt });
        row("event details", u"event:content"_s, false, EventDetails { u"content"_s });
        row("dock in sample mode", u"dock:left"_s, true, Dock { SidebarEdge::Left });
        // Same word as the row above: only the flag differs, which shows that dock depends on
        // sample mode. The dense and empty rows are paired in the same way.
        row("dock outside sample mode", u"dock:left"_s, false, std::nullopt);
        row("dock to nowhere", u"dock:top"_s, true, std::nullopt);
        row("dense day", u"dense:undated"_s, true, Dense { u"undated"_s });
        row("dense outside sample mode", u"dense:undated"_s, false, std::nullopt);
        row("empty day", u"empty"_s, true, Empty {});
        row("empty outside sample mode", u"empty"_s, false, std::nullopt);
        // The second part picks the severity and the third the flag: richtig gives Heavy and frei
        // gives false, while leicht and ja give Light and true.
        row("heavy sick day off work", u"sick:richtig:frei"_s, true, Sick { SickSeverity::Heavy, false });
        row("light sick day at work", u"sick:leicht:ja"_s, true, Sick { SickSeverity::Light, true });
        row("sick day with one part", u"sick:richtig"_s, true, std::nullopt);
        row("weather belongs to its service", u"weather:details"_s, true, std::nullopt);
        row("empty word", QString(), true, std::nullopt);
    }

    void shouldReadTheSceneOfAWord()
    {
        QFETCH(QString, word);
        QFETCH(bool, sampleMode);
        QFETCH(int, scene);

        // Equality covers both outcomes, since a nullopt entry matches only a word that was not
        // read.
        QVERIFY(Scene::read(word, sampleMode) == m_expected.at(std::size_t(scene)));
    }

    void shouldDeriveWhatTheDenseModesDo_data()
    {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<bool>("late");
        QTest::addColumn<bool>("undated");
        QTest::addColumn<bool>("overdueOpen");
        QTest::addColumn<int>("follow");

        using Follow = Scene::Dense::Follow;
        // The modes build on each other: overdue sets late and the open list, undated adds the
        // undated entries, and tidy keeps only late but has a follow-up.
        QTest::newRow("overdue") << u"overdue"_s << true << false << true << int(Follow::Nothing);
        QTest::newRow("undated") << u"undated"_s << true << true << true << int(Follow::Nothing);
        QTest::newRow("tidy") << u"tidy"_s << true << false << false << int(Follow::TidyUp);
        QTest::newRow("reorder") << u"reorder"_s << false << false << false << int(Follow::Reorder);
        // An unknown mode is no error; it leaves every flag off and nothing to follow.
        QTest::newRow("anything else") << u"plain"_s << false << false << false << int(Follow::Nothing);
    }

    void shouldDeriveWhatTheDenseModesDo()
    {
        QFETCH(QString, mode);
        QFETCH(bool, late);
        QFETCH(bool, undated);
        QFETCH(bool, overdueOpen);
        QFETCH(int, follow);

        const Scene::Dense dense { mode };

        QCOMPARE(dense.late(), late);
        QCOMPARE(dense.listShowsUndated(), undated);
        QCOMPARE(dense.overdueListOpen(), overdueOpen);
        QCOMPARE(int(dense.follow()), follow);
    }
};

} // namespace tst_sceneword

QTEST_APPLESS_MAIN(tst_sceneword::SceneWordTest)
#include "tst_sceneword.moc"
