/*
 * Turns the text of an outreach list into contacts in one pass over its lines. parse carries the
 * current product, the open heading block and the header of the running table, and the kind of
 * each line decides which of them changes. A heading of level one or two sets the product, a
 * deeper one opens a block that collects the lines below it, and lines starting with a pipe are
 * read as table rows. Blocks and rows both end in finish, which settles the identifier. Lines are
 * views into the text, which must stay alive while parse runs.
 */
#include "contacts/LinkedInListParser.h"

#include "support/Text.h"

#include <QMap>
#include <QRegularExpression>

#include <array>

using namespace Qt::StringLiterals;

namespace LinkedInListParser {

namespace {

// The words a table's header cells and a block's labels are matched with, as substrings of
// their lower-cased text. The forms differ on purpose: only a table knows "notiz" and "stadt".
constexpr std::array tableDraft { "entwurf"_L1, "nachricht"_L1, "draft"_L1, "anschreiben"_L1, "text"_L1, "notiz"_L1 };
constexpr std::array blockDraft { "entwurf"_L1, "nachricht"_L1, "draft"_L1, "text"_L1, "anschreiben"_L1 };
constexpr std::array companyWords { "firma"_L1, "company"_L1 };
constexpr std::array roleWords { "rolle"_L1, "role"_L1, "position"_L1 };
constexpr std::array tableLocation { "ort"_L1, "location"_L1, "stadt"_L1 };
constexpr std::array blockLocation { "ort"_L1, "location"_L1 };
constexpr std::array tableReason { "warum"_L1, "reason"_L1, "grund"_L1 };
constexpr std::array blockReason { "warum"_L1, "grund"_L1, "reason"_L1 };
constexpr std::array nameWords { "name"_L1 };
// Used for table headers alone; a block finds its link by scanning its lines, whatever their
// label.
constexpr std::array profileWords { "url"_L1, "profil"_L1, "link"_L1 };

// A label of at most this many characters before its colon; a longer lead is prose.
constexpr qsizetype labelKeyLimit = 24;
// A table's message cell shorter than this is a note, not a draft.
constexpr qsizetype tableDraftMinimum = 25;

// The words are lower case and the comparison is case-sensitive, so callers pass lower-cased text.
// The order of words in an array has no effect, as one match is enough.
template<std::size_t N> bool containsAny(QStringView text, const std::array<QLatin1StringView, N> &words)
{
    return std::any_of(words.begin(), words.end(), [text](QLatin1StringView word) { return text.contains(word); });
}

// Whether the text holds at least n user-perceived characters. Units below U+0300 other than CR
// (Latin letters without combining marks) are one character each, which decides nearly every
// real case without segmenting the text.
bool hasAtLeastCharacters(QStringView text, qsizetype n)
{
    // A character takes at least one unit, so fewer than n units cannot hold n characters. The
    // check also keeps begin() + n inside the text below.
    if (text.size() < n)
        return false;
    const bool simple
        = std::all_of(text.begin(), text.begin() + n, [](QChar c) { return c.unicode() < 0x300 && c != u'\r'; });
    return simple || Text::graphemeCount(text) >= n;
}

bool isBlank(QChar c)
{
    return c == u' ' || c == u'\t';
}

QStringView trimmedBlanks(QStringView text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && isBlank(text[begin]))
        ++begin;
    while (end > begin && isBlank(text[end - 1]))
        --end;
    return text.sliced(begin, end - begin);
}

// "\r\n", "\n" and "\r" each end one line.
QList<QStringView> lines(QStringView text)
{
    if (text.startsWith(QChar(0xFEFF)))
        text = text.sliced(1);
    QList<QStringView> result;
    qsizetype start = 0;
    const qsizetype size = text.size();
    for (qsizetype i = 0; i < size; ++i) {
        const QChar c = text[i];
        if (c != u'\n' && c != u'\r')
            continue;
        result.append(text.sliced(start, i - start));
        // A pair counts as one break: in "a\r\nb" the break at 1 also consumes index 2, and the
        // next line starts at 3.
        if (c == u'\r' && i + 1 < size && text[i + 1] == u'\n')
            ++i;
        start = i + 1;
    }
    // The rest after the last break is a line too, empty when the text ends with a break.
    result.append(text.sliced(start));
    return result;
}

// Label keys were lower-cased for matching, so their original spelling is gone when they are shown
// as details. Words start after white space alone: "e-mail privat" becomes "E-mail Privat".
QString capitalizedWords(const QString &text)
{
    QString result = text.toLower();
    bool wordStart = true;
    for (QChar &c : result) {
        if (c.isSpace()) {
            wordStart = true;
        } else {
            if (wordStart)
                c = c.toUpper();
            wordStart = false;
        }
    }
    return result;
}

// Name and company must be filled in before this call, because without a link they form the
// identifier: "Ana" at "Acme" becomes "Ana|Acme", and without a company "Ana|".
LinkedInContact finish(LinkedInContact contact, const std::optional<Link> &link)
{
    if (link) {
        contact.profileURL = link->url;
        contact.id = link->text;
    } else {
        contact.id = contact.name + u'|' + contact.company;
    }
    return contact;
}

struct Block
{
    QString name;
    QString product;
    // Views into the text given to parse; a block must not outlive it.
    QList<QStringView> lines;

    std::optional<LinkedInContact> contact() const;
};

// Works in two stages: the lines are first split into labels and free text, then the fields pick
// their labels and what is left over goes into the details.
std::optional<LinkedInContact> Block::contact() const
{
    if (name.isEmpty())
        return std::nullopt;
    struct Label
    {
        QString value;
        bool used = false;
    };
    QMap<QString, Label> labels;
    QStringList free;
    for (const QStringView line : lines) {
        // Bullets, quote signs and opening emphasis go before the label is read: "- **Firma:**
        // Acme" is cut to "Firma:** Acme", which clean turns into "Firma: Acme".
        qsizetype lead = 0;
        while (lead < line.size()
            && (line[lead] == u'-' || line[lead] == u'*' || line[lead] == QChar(0x2022) || line[lead] == u'>'
                || line[lead] == u' '))
            ++lead;
        const QString cleaned = clean(line.sliced(lead));
        const qsizetype colon = cleaned.indexOf(u':');
        // The limit is inclusive: a lead of 24 characters is still a label, one of 25 makes the
        // whole line free text.
        if (colon >= 0 && !hasAtLeastCharacters(QStringView(cleaned).first(colon), labelKeyLimit + 1)) {
            const QString value = trimmedBlanks(QStringView(cleaned).sliced(colon + 1)).toString();
            // A bare web address also has a colon near its start; the slashes after it show that
            // "https" is no label. A label without a value stays free text as well.
            if (!value.isEmpty() && !value.startsWith("//"_L1)) {
                // A repeated label overwrites the earlier one, so its last value counts.
                labels.insert(cleaned.first(colon).toLower(), Label { value });
                continue;
            }
        }
        free.append(cleaned);
    }

    std::optional<Link> link;
    // Searches the raw lines, because clean reduces a Markdown link to its caption and drops the
    // target. The first line with a valid link wins.
    for (const QStringView line : lines) {
        if ((link = url(line)))
            break;
    }

    const auto field = [&labels](const auto &words) {
        // The map runs in key order, so with both "text" and "nachricht" present the draft comes
        // from "nachricht". The other label stays unmarked and can still reach the details. A
        // marked label is not removed, so one label can serve several fields.
        for (auto it = labels.begin(); it != labels.end(); ++it) {
            if (containsAny(it.key(), words)) {
                it->used = true;
                return it->value;
            }
        }
        return QString();
    };

    LinkedInContact contact;
    contact.name = name;
    contact.product = product;
    contact.reason = field(blockReason);
    if (QString draft = field(blockDraft); !draft.isEmpty())
        contact.draft = std::move(draft);
    contact.company = field(companyWords);
    contact.role = field(roleWords);
    contact.location = field(blockLocation);
    for (const QString &line : std::as_const(free)) {
        if (!url(line))
            contact.details.append(line);
    }
    // Left-over labels follow the free lines, in key order and not in the order of the block.
    // Those whose value holds a link are left out.
    for (auto it = labels.cbegin(); it != labels.cend(); ++it) {
        if (!it->used && !url(it->value))
            contact.details.append(capitalizedWords(it.key()) + u": "_s + it->value);
    }
    return finish(std::move(contact), link);
}

// Matches rows such as "|---|:--:|". A row with blank cells or no cells passes too, so parse skips
// it instead of taking it for a header.
bool isSeparatorRow(const QStringList &cells)
{
    return std::all_of(cells.cbegin(), cells.cend(), [](const QString &cell) {
        return std::all_of(cell.cbegin(), cell.cend(), [](QChar c) { return c == u'-' || c == u':' || c == u' '; });
    });
}

// The columns of a table's fields, found once from its header row; -1 for a missing one.
struct TableColumns
{
    qsizetype name = -1;
    qsizetype profile = -1;
    qsizetype draft = -1;
    qsizetype company = -1;
    qsizetype role = -1;
    qsizetype location = -1;
    qsizetype reason = -1;

    explicit TableColumns(const QStringList &cells)
    {
        QStringList header;
        header.reserve(cells.size());
        for (const QString &cell : cells)
            header.append(cell.toLower());
        // The leftmost matching column wins, and one column may serve several fields: "Name |
        // Firma | Profil-Link" gives name 0, company 1 and profile 2.
        const auto column = [&header](const auto &words) -> qsizetype {
            for (qsizetype i = 0; i < header.size(); ++i) {
                if (containsAny(header[i], words))
                    return i;
            }
            return -1;
        };
        name = column(nameWords);
        profile = column(profileWords);
        draft = column(tableDraft);
        company = column(companyWords);
        role = column(roleWords);
        location = column(tableLocation);
        reason = column(tableReason);
    }
};

std::optional<LinkedInContact> tableContact(const QStringList &row, const TableColumns &columns, const QString &product)
{
    // A missing column (-1) and a row shorter than its header both read as an empty cell.
    const auto cell = [&row](qsizetype at) { return at >= 0 && at < row.size() ? clean(row[at]) : QString(); };

    LinkedInContact contact;
    contact.name = cell(columns.name);
    // The name is the one required cell; a table whose header has no name column therefore yields
    // no contacts.
    if (contact.name.isEmpty())
        return std::nullopt;
    std::optional<Link> link;
    // Takes the raw cell, since cleaning would lose the target of a Markdown link.
    if (columns.profile >= 0 && columns.profile < row.size())
        link = url(row[columns.profile]);
    if (QString draft = cell(columns.draft); hasAtLeastCharacters(draft, tableDraftMinimum))
        contact.draft = std::move(draft);
    contact.company = cell(columns.company);
    contact.role = cell(columns.role);
    contact.location = cell(columns.location);
    contact.reason = cell(columns.reason);
    contact.product = product;
    return finish(std::move(contact), link);
}

QString productOf(QStringView heading)
{
    // The compared prefix includes the space, so "Produkte" stays whole, while "Produkt Atlas:
    // Herbst" loses the prefix here and the part from the colon on below, leaving "Atlas".
    if (heading.size() >= 8 && heading.first(8).compare("produkt "_L1, Qt::CaseInsensitive) == 0)
        heading = heading.sliced(8);
    const qsizetype colon = heading.indexOf(u':');
    return clean(colon >= 0 ? heading.first(colon) : heading);
}

QStringView headingText(QStringView line)
{
    qsizetype hashes = 0;
    while (hashes < line.size() && line[hashes] == u'#')
        ++hashes;
    return trimmedBlanks(line.sliced(hashes));
}

} // namespace

// Returns the first link in the text, as written and as a parsed URL. The pattern stops at closing
// brackets, quotes and pipes, so the target of a Markdown link comes out without its parenthesis.
// If that first match is no valid URL in strict mode, the result is none.
std::optional<Link> url(QStringView text)
{
    // Unicode properties, so a no-break space ends a link like any other space.
    static const QRegularExpression pattern(
        u"https?://[^\\s)\\]>|\"']+"_s, QRegularExpression::UseUnicodePropertiesOption);
    // Most lines hold no link; the pattern is asked only about those that might.
    if (!text.contains("http"_L1))
        return std::nullopt;
    const QRegularExpressionMatch match = pattern.match(text);
    if (!match.hasMatch())
        return std::nullopt;
    Link link { match.captured(), {} };
    link.url = QUrl(link.text, QUrl::StrictMode);
    if (!link.url.isValid())
        return std::nullopt;
    return link;
}

QString clean(QStringView text)
{
    static const QRegularExpression markdownLink(u"\\[([^\\]]*)\\]\\([^)]*\\)"_s);
    QString result;
    const QRegularExpressionMatch match = text.contains(u'[') ? markdownLink.match(text) : QRegularExpressionMatch();
    if (match.hasMatch()) {
        result.reserve(text.size());
        result.append(text.first(match.capturedStart()))
            .append(match.capturedView(1))
            .append(text.sliced(match.capturedEnd()));
    } else
        result = text.toString();
    if (result.contains(u'*'))
        result.remove("**"_L1);
    if (result.contains(u'`'))
        result.remove(u'`');
    // Trimming comes last, because removing the markers can expose blanks: "** Ana **" becomes "
    // Ana " and then "Ana".
    return Text::trimmedWhitespaceAndNewlines(result);
}

QStringList splitRow(QStringView line)
{
    constexpr QChar placeholder(0x0001);
    QString text = line.toString();
    // Escaped pipes are hidden behind a control character during the split: "| a\|b | c |" gives
    // the cells "a|b" and "c".
    text.replace("\\|"_L1, QString(placeholder));
    QStringList pieces = text.split(u'|');
    // Drops one empty piece at each end, the ones outside the outer pipes. Empty cells further in
    // must stay, or later cells would move into the wrong columns: "| | b |" gives "" and "b".
    if (!pieces.isEmpty() && trimmedBlanks(pieces.constFirst()).isEmpty())
        pieces.removeFirst();
    if (!pieces.isEmpty() && trimmedBlanks(pieces.constLast()).isEmpty())
        pieces.removeLast();
    for (QString &piece : pieces) {
        piece.replace(placeholder, u'|');
        piece = trimmedBlanks(piece).toString();
    }
    return pieces;
}

std::optional<int> headingLevel(QStringView line)
{
    qsizetype hashes = 0;
    while (hashes < line.size() && line[hashes] == u'#')
        ++hashes;
    // The hashes need a space after them, so "#tag" and a bare "###" are ordinary text.
    if (hashes == 0 || hashes >= line.size() || line[hashes] != u' ')
        return std::nullopt;
    return int(hashes);
}

QList<LinkedInContact> parse(QStringView text)
{
    QList<LinkedInContact> result;
    QString product;
    std::optional<Block> block;
    std::optional<TableColumns> header;

    // Runs before anything that ends a block, which keeps the contacts in the order of the text. A
    // block with an empty name is discarded here.
    const auto closeBlock = [&] {
        if (block) {
            if (auto contact = block->contact())
                result.append(std::move(*contact));
            block.reset();
        }
    };

    for (const QStringView raw : lines(text)) {
        const QStringView line = trimmedBlanks(raw);
        if (line.startsWith(u'|')) {
            closeBlock();
            const QStringList cells = splitRow(line);
            // Tested before the header, so a separator row can neither become the header nor a
            // contact.
            if (isSeparatorRow(cells))
                continue;
            // The first remaining row of a table names the columns and yields no contact itself.
            if (!header) {
                header.emplace(cells);
            } else if (auto contact = tableContact(cells, *header, product)) {
                result.append(std::move(*contact));
            }
            continue;
        }
        // Anything but a table row ends the table, a blank line included; the next row is then
        // read as a new header.
        header.reset();
        const std::optional<int> level = headingLevel(line);
        if (!level) {
            // Blank lines leave the block open, and text outside a block is ignored.
            if (block && !line.isEmpty())
                block->lines.append(line);
        } else if (*level >= 3) {
            closeBlock();
            // The block copies the product that applies now, so a later product heading does not
            // affect it.
            block = Block { clean(headingText(line)), product, {} };
        } else {
            closeBlock();
            product = productOf(headingText(line));
        }
    }
    // The last block has no following heading or table to close it; without this call its contact
    // would be lost.
    closeBlock();
    return result;
}

} // namespace LinkedInListParser
