// Reading outreach lists: a day's list of 50 contacts and a large one of 1,000 (about 300 KB),
// half as table rows and half as heading blocks, from the file's bytes to the contacts.

#include "contacts/ContactListText.h"
#include "contacts/LinkedInListParser.h"

#include <benchmark/benchmark.h>

using namespace Qt::StringLiterals;

namespace {

// Writes the first half as table rows and the rest as blocks. An odd count gives the extra contact
// to the blocks: 5 makes 2 rows and 3 blocks.
QByteArray listOf(int contacts)
{
    QByteArray text
        = "# Produkt Kolvexa: für Agenturen\r\n\r\n"
          "| Name | Rolle | Firma | Ort | LinkedIn | Warum | Nachricht |\r\n|---|---|---|---|---|---|---|\r\n";
    const int rows = contacts / 2;
    // Each %1 in the text is replaced by the one arg call, so name, firm and profile link share
    // the number.
    for (int i = 0; i < rows; ++i)
        text += QStringLiteral("| Anna Bergström %1 | Head of Delivery | Nordlicht Digital %1 | Hamburg | "
                               "https://www.linkedin.com/in/anna-bergstroem-%1 | Plant Sprints in Tabellen | Hallo "
                               "Anna, ich habe gesehen, dass ihr eure Sprints noch in Tabellen plant. Darf ich dir "
                               "zeigen, wie Kolvexa den Tag ordnet? |\r\n")
                    .arg(i)
                    .toUtf8();
    text += "\r\n# Produkt Fokus-Coaching\r\n";
    // Counting goes on from `rows` instead of starting again: with 50 contacts the blocks are
    // numbered 25 to 49.
    for (int i = rows; i < contacts; ++i)
        text += QStringLiteral(
            "\r\n### **Chloé Martin %1**\r\n- **Rolle:** Coach für Selbstständige\r\n"
            "- Firma: Atelier Clair\r\n- Ort: Lyon\r\n"
            "- [Profil](https://www.linkedin.com/in/chloe-martin-%1)\r\n"
            "- Warum: Schreibt über Fokus und Pausen\r\n- Entwurf: Bonjour Chloé, deine Beiträge "
            "über Pausen haben mir gefallen. Magst du es ausprobieren?\r\n- Termin am: Donnerstag\r\n")
                    .arg(i)
                    .toUtf8();
    return text;
}

void parseList(benchmark::State &state)
{
    // The list is generated before the loop, so only decoding and parsing are timed.
    const QByteArray bytes = listOf(int(state.range(0)));
    qsizetype found = 0;
    for (auto _ : state) {
        const std::optional<QString> text = ContactListText::decode(bytes);
        const QList<LinkedInContact> contacts = LinkedInListParser::parse(*text);
        found = contacts.size();
        benchmark::DoNotOptimize(contacts);
    }
    // Checked once after the loop, outside the timing. A parser that dropped contacts would look
    // faster, so a wrong count is reported as an error instead of passing as a result.
    if (found != state.range(0))
        state.SkipWithError("the list did not parse to its contacts");
    state.counters["bytes"] = double(bytes.size());
}
BENCHMARK(parseList)->Arg(50)->Arg(1000)->Unit(benchmark::kMicrosecond);

// The decoding alone, as the share of the whole read that is not the parser's.
void decodeList(benchmark::State &state)
{
    // The same bytes as in parseList for the same argument, so the two times can be compared
    // directly.
    const QByteArray bytes = listOf(int(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(ContactListText::decode(bytes));
}
BENCHMARK(decodeList)->Arg(50)->Arg(1000)->Unit(benchmark::kMicrosecond);

} // namespace

// The library's own main creates no Qt application object, so the code measured here has to work
// without one.
BENCHMARK_MAIN();
