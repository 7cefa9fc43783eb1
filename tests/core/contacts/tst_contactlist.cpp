// The outreach list's pure side: reading Markdown lists in both forms, the contact's derived
// texts, the avatar colour, decoding the file's bytes and the pane's selection rules.

#include "contacts/ContactListPane.h"
#include "contacts/ContactListText.h"
#include "contacts/LinkedInListParser.h"

#include <QTest>

using namespace Qt::StringLiterals;

namespace tst_contactlist {

namespace {

// One contact's main fields as a line, so a table of cases can name what it expects.
QString summary(const LinkedInContact &contact)
{
    // The order is fixed, and empty fields still take their place between the separators, so a
    // value that lands in the wrong field changes the line. A missing draft gets its own mark to
    // tell it from an empty one. Details are not part of the line; keepsDetails() checks them.
    QStringList parts { contact.id, contact.name, contact.role, contact.company, contact.location, contact.reason,
        contact.product, contact.draft.value_or(u"<no draft>"_s) };
    return parts.join(u" ~ "_s);
}

QStringList summaries(const QList<LinkedInContact> &contacts)
{
    QStringList result;
    for (const LinkedInContact &contact : contacts)
        result.append(summary(contact));
    return result;
}

// The id doubles as the name, because the selection tests look only at ids and products.
LinkedInContact contact(const QString &id, const QString &product = {})
{
    LinkedInContact made;
    made.id = id;
    made.name = id;
    made.product = product;
    return made;
}

// Mixes decorated and plain forms on purpose: a bold name, one bold label, one plain label and a
// Markdown link. The parser must strip all of it to reach the same fields, and the line-ending and
// byte order mark rows reuse it.
const QString heading = u"### **Anna Berg**\n- **Rolle:** Head of Sales\n- Firma: Acme GmbH\n"
                        u"- [Profil](https://www.linkedin.com/in/anna-berg)\n"_s;

} // namespace

// The tests call static functions with literal input and need no file or window. Most come in
// pairs: a slot ending in _data fills a table, and QTest runs the slot of the same name once for
// each row.
class TestContactList : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void parsesLists_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("expected");

        // The link serves as the contact's id. The blanks after the company are location, reason
        // and product.
        const QString anna
            = u"https://www.linkedin.com/in/anna-berg ~ Anna Berg ~ Head of Sales ~ Acme GmbH ~  ~  ~  ~ "
              u"<no draft>"_s;
        QTest::newRow("empty") << QString() << QStringList();
        // Headings of level one and two name products; on their own they yield no contact.
        QTest::newRow("only product headings") << u"# Outreach\n## Produkt Alpha\ntext\n"_s << QStringList();
        QTest::newRow("heading block with link") << heading << QStringList { anna };
        // Without a link the id is built as name, bar, company. It keeps the bar when the company
        // is missing, as the next row shows with "Anna Berg|".
        QTest::newRow("without link: name and company")
            << u"### Anna Berg\n- Rolle: Head of Sales\n- Firma: Acme GmbH\n"_s
            << QStringList { u"Anna Berg|Acme GmbH ~ Anna Berg ~ Head of Sales ~ Acme GmbH ~  ~  ~  ~ <no draft>"_s };
        QTest::newRow("without company: name and bar")
            << u"### Anna Berg\n- Rolle: Head of Sales\n"_s
            << QStringList { u"Anna Berg| ~ Anna Berg ~ Head of Sales ~  ~  ~  ~  ~ <no draft>"_s };
        QTest::newRow("CRLF") << QString(heading).replace(u"\n"_s, u"\r\n"_s) << QStringList { anna };
        // Each line-ending style has to split lines the same way; an unsplit lone CR would turn
        // the whole block into one heading line.
        QTest::newRow("lone CR") << QString(heading).replace(u'\n', u'\r') << QStringList { anna };
        // The mark sits before the first "#", so unless it is removed the line would not begin as
        // a heading.
        QTest::newRow("byte order mark") << QChar(0xFEFF) + heading << QStringList { anna };
        // A link in running text ends at any space, including the no-break one; otherwise
        // "(privat)" would become part of the id.
        QTest::newRow("no-break space ends a link")
            << u"### Anna\n- https://example.com/anna\u00a0(privat)\n"_s
            << QStringList { u"https://example.com/anna ~ Anna ~  ~  ~  ~  ~  ~ <no draft>"_s };
        // Case, trailing slash and query all stay. The id is the literal link, so two spellings of
        // one address are two different ids.
        QTest::newRow("link text kept as written")
            << u"### Anna\nhttps://EXAMPLE.com/in/Anna/?x=1\n"_s
            << QStringList { u"https://EXAMPLE.com/in/Anna/?x=1 ~ Anna ~  ~  ~  ~  ~  ~ <no draft>"_s };
        // Position decides, not the host: the earlier web link becomes the id although a profile
        // link follows.
        QTest::newRow("first link of the block wins")
            << u"### Anna\n- Web: https://anna.example\n- Profil: https://linkedin.com/in/anna\n"_s
            << QStringList { u"https://anna.example ~ Anna ~  ~  ~  ~  ~  ~ <no draft>"_s };
        // "Produkt Alpha: für Agenturen" is reduced to "Alpha": the leading word and everything
        // from the colon on are dropped. A product holds for the contacts after it until the next
        // such heading, so Zero, which comes before any, has none.
        QTest::newRow("product headings")
            << u"### Zero\n## Produkt Alpha: für Agenturen\n### One\n# Kontakte\n### Two\n"_s
            << QStringList { u"Zero| ~ Zero ~  ~  ~  ~  ~  ~ <no draft>"_s,
                   u"One| ~ One ~  ~  ~  ~  ~ Alpha ~ <no draft>"_s,
                   u"Two| ~ Two ~  ~  ~  ~  ~ Kontakte ~ <no draft>"_s };
        // German and English labels lead to the same fields. In this form a short draft such as
        // "Hallo Bo" is accepted; the minimum length applies to table cells.
        QTest::newRow("labels by word, heading form")
            << u"### Bo\n- Position: CTO\n- Company: Beta\n- Location: Wien\n- Grund: Messe\n- Draft: Hallo Bo\n"_s
            << QStringList { u"Bo|Beta ~ Bo ~ CTO ~ Beta ~ Wien ~ Messe ~  ~ Hallo Bo"_s };
        // A draft must stand on the label's own line. The text on the following line is not drawn
        // into it, however long it is.
        QTest::newRow("empty label value gives no draft") << u"### Bo\n- Entwurf:\nHallo Bo, lange Nachricht\n"_s
                                                          << QStringList { u"Bo| ~ Bo ~  ~  ~  ~  ~  ~ <no draft>"_s };

        // The separator row may carry alignment colons, and the link cell may be bare or Markdown.
        // "Kurz" is too short to be a draft, while Bo's message with its 36 characters is long
        // enough.
        const QString table = u"| Name | Firma | LinkedIn | Nachricht |\n|---|:--:|---|---|\n"
                              u"| Anna | Acme | https://l.example/anna | Kurz |\n"
                              u"| Bo | Beta | [Bo](https://l.example/bo) | Hallo Bo, eine lange genug Nachricht |\n"_s;
        const QStringList tableRows { u"https://l.example/anna ~ Anna ~  ~ Acme ~  ~  ~  ~ <no draft>"_s,
            u"https://l.example/bo ~ Bo ~  ~ Beta ~  ~  ~  ~ Hallo Bo, eine lange genug Nachricht"_s };
        QTest::newRow("table") << table << tableRows;
        QTest::newRow("CRLF table") << QString(table).replace(u"\n"_s, u"\r\n"_s) << tableRows;
        QTest::newRow("lone CR table") << QString(table).replace(u'\n', u'\r') << tableRows;
        // The row after the empty line is a new header, which names no column "name".
        QTest::newRow("empty line ends the table")
            << u"| Name | Firma |\n|---|---|\n\n| Anna | Acme |\n| Bo | Beta |\n"_s << QStringList();
        // A separator is recognised after data rows as well, so no contact named "---" appears.
        QTest::newRow("row of dashes is a separator")
            << u"| Name | Ort |\n| - | - |\n| Anna | Köln |\n| --- | --- |\n"_s
            << QStringList { u"Anna| ~ Anna ~  ~  ~ Köln ~  ~  ~ <no draft>"_s };
        // In the parsed text this is a backslash before the bar. The bar then belongs to the cell
        // and no longer splits it, and it also turns up inside the id "Anna|A | B".
        QTest::newRow("escaped pipe inside a cell")
            << u"| Name | Firma |\n|---|---|\n| Anna | A \\| B |\n"_s
            << QStringList { u"Anna|A | B ~ Anna ~  ~ A | B ~  ~  ~  ~ <no draft>"_s };
        // Starting a table finishes Bo's block. The label line after the table then belongs to
        // nobody: neither Bo nor Anna gets the role.
        QTest::newRow("table after a block closes it")
            << u"### Bo\n| Name |\n|---|\n| Anna |\n- Rolle: lost\n"_s
            << QStringList { u"Bo| ~ Bo ~  ~  ~  ~  ~  ~ <no draft>"_s, u"Anna| ~ Anna ~  ~  ~  ~  ~  ~ <no draft>"_s };
        // A name is required; a company alone makes no contact.
        QTest::newRow("row without name") << u"| Name | Firma |\n|---|---|\n|  | Acme |\n"_s << QStringList();
        // Equal links do not merge, so ids are not unique in a list. The selection rules further
        // down have to cope with that.
        QTest::newRow("duplicates stay") << u"### A\nhttps://l.example/x\n### B\nhttps://l.example/x\n"_s
                                         << QStringList { u"https://l.example/x ~ A ~  ~  ~  ~  ~  ~ <no draft>"_s,
                                                u"https://l.example/x ~ B ~  ~  ~  ~  ~  ~ <no draft>"_s };
    }

    void parsesLists()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, expected);
        QCOMPARE(summaries(LinkedInListParser::parse(text)), expected);
    }

    void keepsDetails_data()
    {
        QTest::addColumn<QString>("block");
        QTest::addColumn<QStringList>("details");

        // The role and company lines were used for fields and vanish from the details. The link
        // line stays with its visible text, although its target already serves as the id.
        QTest::newRow("link line cleans to its text") << heading << QStringList { u"Profil"_s };
        // "Termin um 10" is short enough to be taken as a label with the value "30". Labels are
        // written with capital initials and ": ", hence the altered spelling.
        QTest::newRow("colon in a time") << u"### A\nTermin um 10:30\n"_s << QStringList { u"Termin Um 10: 30"_s };
        // The length limit separates labels from sentences that merely contain a colon. A label of
        // 24 characters gets its capital letter; with 25 the line stays free text and keeps its
        // small one.
        QTest::newRow("24 characters before the colon: a label") << u"### A\n%1: x\n"_s.arg(
            QString(24, u'a')) << QStringList { QString(24, u'a').replace(0, 1, u"A"_s) + u": x"_s };
        QTest::newRow("25 characters before the colon: free")
            << u"### A\n%1: x\n"_s.arg(QString(25, u'a')) << QStringList { QString(25, u'a') + u": x"_s };
        // A line that is nothing but a link holds no extra information once the link is the id,
        // unlike a Markdown link with its own text.
        QTest::newRow("bare link left out") << u"### A\nhttps://l.example/a\nfrei\n"_s << QStringList { u"frei"_s };
        // Free lines come first, whatever their place in the block. Labels without a field follow
        // in key order, so "termin am" precedes "zweck" although it was written later.
        QTest::newRow("unused labels sorted by key")
            << u"### A\n- zweck: z\n- termin am: Dienstag\nfrei\n"_s
            << QStringList { u"frei"_s, u"Termin Am: Dienstag"_s, u"Zweck: z"_s };
        QTest::newRow("empty label and the lines after it")
            << u"### A\n- Nachricht:\nHallo\n"_s << QStringList { u"Nachricht:"_s, u"Hallo"_s };
    }

    void keepsDetails()
    {
        QFETCH(QString, block);
        QFETCH(QStringList, details);
        const QList<LinkedInContact> contacts = LinkedInListParser::parse(block);
        // A failed QCOMPARE leaves the function, so constFirst() is not reached on an empty list.
        QCOMPARE(contacts.size(), 1);
        QCOMPARE(contacts.constFirst().details, details);
    }

    void tableDraftNeedsTwentyFiveCharacters_data()
    {
        QTest::addColumn<QString>("message");
        QTest::addColumn<bool>("draft");
        QTest::newRow("24") << QString(24, u'x') << false;
        QTest::newRow("25") << QString(25, u'x') << true;
        // An emoji with its skin tone is one character, though four UTF-16 units.
        QTest::newRow("24 with emoji") << QString(23, u'x') + u"👋🏽"_s << false;
    }

    void tableDraftNeedsTwentyFiveCharacters()
    {
        QFETCH(QString, message);
        QFETCH(bool, draft);
        const auto contacts = LinkedInListParser::parse(u"| Name | Notiz |\n|--|--|\n| A | %1 |\n"_s.arg(message));
        QCOMPARE(contacts.size(), 1);
        QCOMPARE(contacts.constFirst().draft.has_value(), draft);
    }

    void helpers()
    {
        // The outer bars produce no empty cells, and the escaped bar loses its backslash. A lone
        // bar gives no cells at all.
        QCOMPARE(LinkedInListParser::splitRow(u"| a | b \\| c |"), (QStringList { u"a"_s, u"b | c"_s }));
        QCOMPARE(LinkedInListParser::splitRow(u"|"), QStringList());
        // Only the first link is replaced by its text; the second keeps its Markdown. Bold marks,
        // code marks and outer spaces go.
        QCOMPARE(LinkedInListParser::clean(u" **[a](x)** and [b](y) `c` "), u"a and [b](y) c"_s);
        QCOMPARE(LinkedInListParser::headingLevel(u"#### x"), 4);
        // A heading needs a space after the marks and some text behind it, so neither "#Name" nor
        // a bare "##" counts.
        QCOMPARE(LinkedInListParser::headingLevel(u"#Name"), std::nullopt);
        QCOMPARE(LinkedInListParser::headingLevel(u"##"), std::nullopt);
        // The closing angle bracket ends the link and is not part of it.
        QCOMPARE(LinkedInListParser::url(u"see <https://a.example/x>")->text, u"https://a.example/x"_s);
        QCOMPARE(LinkedInListParser::url(u"ftp://a.example"), std::nullopt);
        QCOMPARE(LinkedInListParser::url(u"https://a.example/\u00a0b")->text, u"https://a.example/"_s);
    }

    void initialsAndSubtitle_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("initials");
        // The initials come from the first and the last word, so "Maria" is skipped. A single word
        // gives one letter, not the same letter twice.
        QTest::newRow("three words") << u"Anna Maria Berg"_s << u"AB"_s;
        QTest::newRow("one word") << u"Cher"_s << u"C"_s;
        QTest::newRow("empty") << QString() << QString();
        QTest::newRow("extra spaces") << u"  anna   berg "_s << u"AB"_s;
        // The accent is a code point of its own but belongs to the "e"; taking just the first code
        // unit would lose it.
        QTest::newRow("combining accent stays") << u"e\u0301mile zola"_s << u"E\u0301Z"_s;
        // The emoji consists of several code points held together by a joiner and must be taken as
        // one character, not cut after the first.
        QTest::newRow("emoji stays whole") << u"👩🏽‍💻 Dev"_s << u"👩🏽‍💻D"_s;
    }

    void initialsAndSubtitle()
    {
        QFETCH(QString, name);
        QFETCH(QString, initials);
        LinkedInContact made;
        made.name = name;
        QCOMPARE(made.initials(), initials);
        made.role = u"CTO"_s;
        // The dot appears only when both parts exist; a lone role carries no trailing separator.
        QCOMPARE(made.subtitle(), u"CTO"_s);
        made.company = u"Acme"_s;
        QCOMPARE(made.subtitle(), u"CTO · Acme"_s);
    }

    void avatarColour_data()
    {
        QTest::addColumn<QString>("id");
        QTest::addColumn<int>("index");
        // The results fit a running value h = (h * 31 + code point) mod 65536, reduced mod 7 at
        // the end. "a" is 97, and 97 mod 7 = 6; "ab" is 97 * 31 + 98 = 3105, which gives 4. For
        // "zzz" the sum 121146 wraps to 55610 and gives 2; without the wrap it would give 4. Any
        // change here would recolour existing avatars.
        QTest::newRow("a") << u"a"_s << 6;
        QTest::newRow("ab") << u"ab"_s << 4;
        QTest::newRow("zzz") << u"zzz"_s << 2;
        // One code point above the BMP counts once, not as two halves.
        QTest::newRow("astral") << u"😀"_s << int(0x1F600 % 65536 % 7);
    }

    void avatarColour()
    {
        QFETCH(QString, id);
        QFETCH(int, index);
        QCOMPARE(ContactAvatar::colorIndex(id), index);
    }

    void decodesBytes_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<std::optional<QString>>("text");
        QTest::newRow("plain") << QByteArray("# A") << std::optional(u"# A"_s);
        QTest::newRow("byte order mark dropped") << QByteArray("\xEF\xBB\xBF# A") << std::optional(u"# A"_s);
        QTest::newRow("umlaut") << QByteArray("K\xC3\xB6ln") << std::optional(u"Köln"_s);
        // Invalid bytes make the whole decoding fail with an empty optional instead of putting
        // replacement characters into names.
        QTest::newRow("Latin-1 is no UTF-8") << QByteArray("K\xF6ln") << std::optional<QString>();
        // The first two bytes of a three-byte character at the very end also count as invalid; the
        // readable "ab" before them is not returned.
        QTest::newRow("cut sequence") << QByteArray("ab\xE2\x82") << std::optional<QString>();
    }

    void decodesBytes()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(std::optional<QString>, text);
        QCOMPARE(ContactListText::decode(bytes), text);
    }

    void stepsThroughTheList_data()
    {
        QTest::addColumn<QString>("selection");
        QTest::addColumn<QString>("filter");
        QTest::addColumn<int>("delta");
        QTest::addColumn<QString>("expected");
        // a, c in product P; b, d in Q.
        QTest::newRow("next") << u"a"_s << QString() << 1 << u"b"_s;
        QTest::newRow("next wraps") << u"d"_s << QString() << 1 << u"a"_s;
        QTest::newRow("previous wraps") << u"a"_s << QString() << -1 << u"d"_s;
        QTest::newRow("filtered next") << u"a"_s << u"P"_s << 1 << u"c"_s;
        // Under filter P the candidates are a and c. The hidden b is treated as if a were
        // selected, so a step forward gives c, and a step back wraps to c as well.
        QTest::newRow("hidden selection counts as first, next") << u"b"_s << u"P"_s << 1 << u"c"_s;
        QTest::newRow("hidden selection counts as first, previous") << u"b"_s << u"P"_s << -1 << u"c"_s;
        // A missing selection follows the same rule: a counts as selected, so the first step lands
        // on b.
        QTest::newRow("no selection") << QString() << QString() << 1 << u"b"_s;
        QTest::newRow("no candidates keep the selection") << u"a"_s << u"R"_s << 1 << u"a"_s;
    }

    void stepsThroughTheList()
    {
        QFETCH(QString, selection);
        QFETCH(QString, filter);
        QFETCH(int, delta);
        QFETCH(QString, expected);
        const QList<LinkedInContact> all { contact(u"a"_s, u"P"_s), contact(u"b"_s, u"Q"_s), contact(u"c"_s, u"P"_s),
            contact(u"d"_s, u"Q"_s) };
        // The table writes "none" as an empty string, which is turned into an empty optional here
        // for selection, filter and expected result alike.
        const auto optional = [](const QString &text) { return text.isEmpty() ? std::nullopt : std::optional(text); };
        QCOMPARE(ContactListPane::step(all, optional(selection), optional(filter), delta), optional(expected));
    }

    void oneContactStaysSelected()
    {
        const QList<LinkedInContact> one { contact(u"a"_s) };
        // With one candidate both directions wrap back to it, which also covers the step below
        // index zero.
        QCOMPARE(ContactListPane::step(one, u"a"_s, std::nullopt, 1), u"a"_s);
        QCOMPARE(ContactListPane::step(one, u"a"_s, std::nullopt, -1), u"a"_s);
    }

    void choosesTheCurrentContact()
    {
        // b appears twice and c has no product, so duplicates and missing products are covered by
        // the same list.
        const QList<LinkedInContact> all { contact(u"a"_s, u"P"_s), contact(u"b"_s, u"Q"_s), contact(u"c"_s),
            contact(u"b"_s, u"Q"_s) };
        // The second argument holds the ids already sent: the first contact not among them is
        // chosen. Once all are sent it starts again at the first, and an empty list gives no
        // selection.
        QCOMPARE(ContactListPane::initialSelection(all, { u"a"_s, u"b"_s }), u"c"_s);
        QCOMPARE(ContactListPane::initialSelection(all, { u"a"_s, u"b"_s, u"c"_s }), u"a"_s);
        QCOMPARE(ContactListPane::initialSelection({}, {}), std::nullopt);
        // A selection the filter hides stays current; without one the first visible contact is.
        QCOMPARE(ContactListPane::current(all, u"b"_s, u"P"_s), 1);
        // The unknown id "x" counts as no selection, so the first contact visible under Q is used.
        // The result is an index into the full list, not into the filtered one, and -1 when the
        // filter leaves nothing.
        QCOMPARE(ContactListPane::current(all, u"x"_s, u"Q"_s), 1);
        QCOMPARE(ContactListPane::current(all, std::nullopt, u"R"_s), -1);
        // Products are listed once each in order of appearance, and c's empty product is left out.
        QCOMPARE(ContactListPane::products(all), (QStringList { u"P"_s, u"Q"_s }));
        // Entries are counted, not distinct ids: the one sent id "b" matches two rows.
        QCOMPARE(ContactListPane::sentCount(all, { u"b"_s }), 2);
        QCOMPARE(ContactListPane::visible(all, u"Q"_s).size(), 2);
    }
};

} // namespace tst_contactlist

QTEST_GUILESS_MAIN(tst_contactlist::TestContactList)
#include "tst_contactlist.moc"
