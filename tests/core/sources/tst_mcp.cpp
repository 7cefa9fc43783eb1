/*
 * Checks the pieces of an MCP client that work on bytes and values alone: encoding messages,
 * picking an answer out of a JSON body or event stream, reading tool results, cutting a stream
 * into lines, and finding which users own the listeners on a port. No connection is opened;
 * bodies, stream pieces and socket tables are built in place. Fixture helpers turn short notation
 * into wire text, and decoder results and errors are flattened to one string so that a table can
 * hold either outcome.
 */
#include "sources/ListenerTable.h"
#include "sources/MCPDecoder.h"
#include "sources/MCPLineReader.h"
#include "sources/MCPMessage.h"

#include <QTest>

#include <array>
#include <cstring>

using namespace Qt::StringLiterals;

namespace tst_mcp {

namespace {

// Fixtures are written with single quotes; the wire has double ones.
QByteArray json(const char *singleQuoted)
{
    // Every single quote is replaced, so a fixture cannot hold an apostrophe. A quote with a
    // backslash before it becomes an escaped double quote, which is how JSON nested in a text
    // field is spelled below.
    return QByteArray(singleQuoted).replace('\'', '"');
}

JSONValue value(const char *singleQuoted)
{
    const auto decoded = JSONValue::decode(json(singleQuoted));
    if (!decoded)
        qFatal("bad fixture: %s", singleQuoted);
    return *decoded.value;
}

// A result as compact JSON, an error as the log shows it.
QString described(const MCPDecoder::Result &result)
{
    // JSON strings keep their quotes and error names have none, so a result with the text
    // "invalidResponse" and the error of that name stay distinct.
    if (const auto *error = std::get_if<MCPError>(&result)) {
        QString text;
        QDebug(&text).nospace() << *error;
        return text;
    }
    return QString::fromUtf8(std::get<JSONValue>(result).encoded().bytes);
}

// One row of the kernel's socket table: the address words as the kernel prints them, in the
// machine's byte order.
QByteArray row(std::initializer_list<unsigned char> address, quint16 port, const char *state, uint uid)
{
    QByteArray hex;
    const std::vector<unsigned char> bytes(address);
    for (size_t at = 0; at < bytes.size(); at += 4) {
        quint32 word = 0;
        std::memcpy(&word, bytes.data() + at, 4);
        hex += QByteArray::number(word, 16).rightJustified(8, '0').toUpper();
    }
    return "   0: " + hex + ':' + QByteArray::number(port, 16).rightJustified(4, '0').toUpper() + ' '
        + QByteArray(hex.size(), '0') + ":0000 " + state + " 00000000:00000000 00:00000000 00000000 "
        + QByteArray::number(uid) + "        0 4711 1 0000000000000000 100 0 0 10 0\n";
}

// In hexadecimal this is 6068, the form used in the hand-written damaged rows.
constexpr quint16 servicePort = 24680;
const QByteArray tableHead = "  sl  local_address rem_address   st tx_queue rx_queue tr tm->when retrnsmt   uid  "
                             "timeout inode\n";

} // namespace

class TestMCP : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void shouldWriteMessagesCompactWithSortedKeys()
    {
        QCOMPARE(MCPMessage::request(1, u"initialize"_s, MCPMessage::initializeParams()).encoded().bytes,
            json("{'id':1,'jsonrpc':'2.0','method':'initialize','params':{'capabilities':{},"
                 "'clientInfo':{'name':'Kolvexa','version':'1'},'protocolVersion':'2025-03-26'}}"));
        QCOMPARE(MCPMessage::notification(u"notifications/initialized"_s).encoded().bytes,
            json("{'jsonrpc':'2.0','method':'notifications/initialized'}"));
        // The slashes in the date must stay as they are, though JSON would also allow them
        // escaped.
        QCOMPARE(MCPMessage::request(7, u"tools/call"_s,
                     MCPMessage::toolCallParams(u"get_agenda"_s, { { u"date"_s, u"2026/03/12"_s } }))
                     .encoded()
                     .bytes,
            json("{'id':7,'jsonrpc':'2.0','method':'tools/call','params':{'arguments':{'date':'2026/03/12'},"
                 "'name':'get_agenda'}}"));
    }

    void shouldPickTheAnswerOutOfABody_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("contentType"); // null: the answer named none
        QTest::addColumn<QString>("expected");

        const QString plain = u"application/json"_s;
        const QString stream = u"text/event-stream"_s;
        QTest::newRow("single answer") << json("{'jsonrpc':'2.0','id':1,'result':{'ok':true}}") << plain
                                       << u"{\"ok\":true}"_s;
        QTest::newRow("no content type reads JSON") << json("{'id':1,'result':2}") << QString() << u"2"_s;
        // The entry is chosen by its identifier, not its position: the notification has none and
        // the last entry answers request 2.
        QTest::newRow("batch: the second answers") << json(
            "[{'jsonrpc':'2.0','method':'notifications/progress'},{'id':1,'result':'mine'},"
            "{'id':2,'result':'other'}]") << plain << u"\"mine\""_s;
        QTest::newRow("batch without the answer") << json("[{'id':2,'result':1}]") << plain << u"invalidResponse"_s;
        QTest::newRow("not JSON") << QByteArray("{'id':1,") << plain << u"invalidResponse"_s;
        // The identifier is compared as a number: the text '1' does not match, while 1.0 in the
        // next row does.
        QTest::newRow("identifier as text") << json("{'id':'1','result':1}") << plain << u"invalidResponse"_s;
        QTest::newRow("identifier 1.0 answers 1") << json("{'id':1.0,'result':1}") << plain << u"1"_s;
        QTest::newRow("result null is a result") << json("{'id':1,'result':null}") << plain << u"null"_s;
        QTest::newRow("neither result nor error") << json("{'id':1}") << plain << u"invalidResponse"_s;
        // The mere presence of an error key makes this a failure, even with a result beside it.
        // Missing code and message fall back to 0 and an empty text.
        QTest::newRow("error null beside a result")
            << json("{'id':1,'error':null,'result':1}") << plain << u"rpc(code: 0, message: \"\")"_s;
        QTest::newRow("error with code and message")
            << json("{'id':1,'error':{'code':-32601,'message':'no such method'}}") << plain
            << u"rpc(code: -32601, message: \"no such method\")"_s;
        QTest::newRow("fractional code, numeric message")
            << json("{'id':1,'error':{'code':1.5,'message':404}}") << plain << u"rpc(code: 0, message: \"404\")"_s;
        // 1e19 exceeds the largest signed 64-bit value, about 9.22e18, so the code falls back to 0
        // just as a fractional one does.
        QTest::newRow("code beyond 64 bits")
            << json("{'id':1,'error':{'code':1e19}}") << plain << u"rpc(code: 0, message: \"\")"_s;

        QTest::newRow("stream: notification, blank, event name, then the answer")
            << json("data: {'method':'notifications/progress'}\n\nevent: message\ndata: {'id':1,'result':'a'}\n\n")
            << stream << u"\"a\""_s;
        QTest::newRow("stream: no space after the prefix")
            << json("data:{'id':1,'result':'a'}\n") << stream << u"\"a\""_s;
        QTest::newRow("stream: prefix in capitals carries nothing")
            << json("DATA: {'id':1,'result':'a'}\n") << stream << u"invalidResponse"_s;
        QTest::newRow("stream: content type in other letters, with parameters")
            << json("data: {'id':1,'result':'a'}") << u"Text/Event-Stream; charset=utf-8"_s << u"\"a\""_s;
        QTest::newRow("stream: CR and CR LF end lines")
            << json("event: message\rdata: {'id':2,'result':'b'}\r\ndata: {'id':1,'result':'a'}\r") << stream
            << u"\"a\""_s;
        // Each data line is decoded alone. Neither half is valid JSON, so no answer is found.
        QTest::newRow("stream: data over two lines is not joined")
            << json("data: {'id':1,\ndata: 'result':'a'}\n") << stream << u"invalidResponse"_s;
        QTest::newRow("stream: tabs and spaces around the message")
            << json("data: \t {'id':1,'result':'a'} \t\n") << stream << u"\"a\""_s;
        // The literal is split before "four" because the letter f would otherwise be read as part
        // of the hex escape in front of it.
        QTest::newRow("stream: U+2028, U+2029 and U+0085 stand raw inside a title") << json(
            "data: {'id':1,'result':{'title':'one\xe2\x80\xa8two\xe2\x80\xa9three\xc2\x85"
            "four'}}\n") << stream << u"{\"title\":\"one\u2028two\u2029three\u0085four\"}"_s;
        QTest::newRow("stream: invalid UTF-8 reads as a replacement character")
            << json("data: {'id':1,'result':'a\xff'}\n") << stream << u"\"a\uFFFD\""_s;
    }
    void shouldPickTheAnswerOutOfABody()
    {
        QFETCH(QByteArray, body);
        QFETCH(QString, contentType);
        QFETCH(QString, expected);

        // Only a null string stands for a missing content type; an empty one would be passed on as
        // an empty type.
        const std::optional<QString> type = contentType.isNull() ? std::nullopt : std::optional(contentType);
        QCOMPARE(described(MCPDecoder::response(body, type, 1)), expected);
    }

    void shouldReadTheDataOfAToolResult_data()
    {
        QTest::addColumn<QByteArray>("toolResult");
        QTest::addColumn<QString>("expected");

        QTest::newRow("structured content")
            << json("{'structuredContent':{'tasks':[]},'content':[{'text':'1'}]}") << u"{\"tasks\":[]}"_s;
        QTest::newRow("failure without content") << json("{'isError':true}") << u"tool(\"tool error\")"_s;
        QTest::newRow("failure names its first text")
            << json("{'isError':true,'content':[{'text':'no such task'},{'text':'later'}]}")
            << u"tool(\"no such task\")"_s;
        // The message comes from the first block alone. A later text is not searched for, and the
        // fixed wording takes its place.
        QTest::newRow("failure whose first block has no text")
            << json("{'isError':true,'content':[{'type':'image'},{'text':'later'}]}") << u"tool(\"tool error\")"_s;
        // A failure needs the boolean true. With a text here the result is read as usual.
        QTest::newRow("isError as text is no failure")
            << json("{'isError':'true','content':[{'text':'{\\'a\\':1}'}]}") << u"{\"a\":1}"_s;
        QTest::newRow("structured null: a text block's object")
            << json("{'structuredContent':null,'content':[{'text':'{\\'a\\':1}'}]}") << u"{\"a\":1}"_s;
        // Blocks are tried in order and their text is decoded as JSON. Null and undecodable texts
        // are skipped, so the third block supplies the data.
        QTest::newRow("null and non-JSON blocks are passed over")
            << json("{'content':[{'text':'null'},{'text':'not json'},{'text':'[1]'}]}") << u"[1]"_s;
        QTest::newRow("a number as text") << json("{'content':[{'text':42}]}") << u"42"_s;
        QTest::newRow("nothing usable") << json("{'content':[{'text':'hello'}]}") << u"invalidResponse"_s;
        QTest::newRow("content not a list") << json("{'content':{'text':'1'}}") << u"invalidResponse"_s;
    }
    void shouldReadTheDataOfAToolResult()
    {
        QFETCH(QByteArray, toolResult);
        QFETCH(QString, expected);

        const auto decoded = JSONValue::decode(toolResult);
        QVERIFY(decoded);
        QCOMPARE(described(MCPDecoder::toolPayload(*decoded.value)), expected);
    }

    void shouldCheckAToolResultWithoutReadingItsData()
    {
        // The same content gives invalidResponse when its data is read; here it passes, because it
        // is not marked as a failure.
        QCOMPARE(MCPDecoder::checkToolError(value("{'content':[{'text':'hello'}]}")), std::nullopt);
        QCOMPARE(MCPDecoder::checkToolError(value("{'isError':true,'content':[{'text':'gone'}]}")),
            MCPError::tool(u"gone"_s));
    }

    void shouldCutLinesOnlyAtLineFeedsAndCarriageReturns_data()
    {
        QTest::addColumn<QList<QByteArray>>("pieces");
        QTest::addColumn<QList<QByteArray>>("lines");

        QTest::newRow("CR LF split across pieces")
            << QList<QByteArray> { "data: a\r", "\ndata: b\r\n" } << QList<QByteArray> { "data: a", "data: b" };
        QTest::newRow("a line in three pieces, the last one unended")
            << QList<QByteArray> { "da", "ta: ", "x" } << QList<QByteArray> { "data: x" };
        QTest::newRow("empty lines are skipped") << QList<QByteArray> { "\n\r\n\ra\n\n" } << QList<QByteArray> { "a" };
        QTest::newRow("Unicode separators are no line ends") << QList<QByteArray> { "a\xe2\x80\xa8"
                                                                                    "b\xc2\x85"
                                                                                    "c\v\fd\n" }
                                                             << QList<QByteArray> { "a\xe2\x80\xa8"
                                                                                    "b\xc2\x85"
                                                                                    "c\v\fd" };
    }
    void shouldCutLinesOnlyAtLineFeedsAndCarriageReturns()
    {
        QFETCH(QList<QByteArray>, pieces);
        QFETCH(QList<QByteArray>, lines);

        MCPLineReader reader;
        QList<QByteArray> read;
        for (const QByteArray &piece : pieces) {
            QVERIFY(reader.append(piece));
            // Lines are drained after each piece, so a CR at the end of one piece is handled
            // before its LF arrives. What has no line end comes out through takeRest once all
            // pieces are in.
            while (const auto line = reader.takeLine())
                read.append(*line);
        }
        if (const auto rest = reader.takeRest())
            read.append(*rest);
        QCOMPARE(read, lines);
    }

    void shouldStopAtALineLongerThanTheLimit()
    {
        // Ended lines up to the limit pass, a longer one stops the reader whether or not its end
        // has arrived.
        MCPLineReader ended(4);
        // append accepts both lines although the second has five bytes; the limit takes hold when
        // that line is about to be taken.
        QVERIFY(ended.append("abcd\nabcde\n"));
        QCOMPARE(ended.takeLine(), QByteArray("abcd"));
        QCOMPARE(ended.takeLine(), std::nullopt);
        QVERIFY(ended.isOverLimit());

        MCPLineReader growing(4);
        QVERIFY(growing.append("ab"));
        // Two bytes are held already, so three more make five without a line end. Here append
        // itself reports the limit, and the held bytes are not handed out as a rest.
        QVERIFY(!growing.append("cde"));
        QVERIFY(growing.isOverLimit());
        QCOMPARE(growing.takeRest(), std::nullopt);
    }

    void shouldFindTheOwnersOfListenersThatTakeTheConnection_data()
    {
        QTest::addColumn<QByteArray>("table");
        QTest::addColumn<QString>("host");
        QTest::addColumn<QList<uint>>("owners");

        // Owners 1000 and 1001 match. The others differ in one respect each: 1002 in the port,
        // 1003 and 1005 in the address, 1004 in the state, where 0A is listening and 01 is an
        // established connection.
        const QByteArray v4 = tableHead + row({ 127, 0, 0, 1 }, servicePort, "0A", 1000)
            + row({ 0, 0, 0, 0 }, servicePort, "0A", 1001) + row({ 127, 0, 0, 1 }, 24681, "0A", 1002)
            + row({ 127, 0, 0, 2 }, servicePort, "0A", 1003) + row({ 127, 0, 0, 1 }, servicePort, "01", 1004)
            + row({ 192, 168, 1, 5 }, servicePort, "0A", 1005);
        const QByteArray v6 = tableHead
            + row({ 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0 }, servicePort, "0A", 2000)
            + row({ 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xff, 0xff, 127, 0, 0, 1 }, servicePort, "0A", 2001)
            + row({ 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1 }, servicePort, "0A", 2002)
            + row({ 0xfe, 0x80, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1 }, servicePort, "0A", 2003);

        QTest::newRow("IPv4: loopback and wildcard, listening, on the port")
            << v4 << u"127.0.0.1"_s << QList<uint> { 1000, 1001 };
        QTest::newRow("IPv6: wildcard and mapped loopback take IPv4")
            << v6 << u"127.0.0.1"_s << QList<uint> { 2000, 2001 };
        QTest::newRow("IPv6 loopback host") << v6 << u"::1"_s << QList<uint> { 2000, 2002 };
        QTest::newRow("localhost may be either") << v6 << u"localhost"_s << QList<uint> { 2000, 2001, 2002 };
        // Owner 1005 listens on exactly this address and port, yet the list stays empty because
        // the host is not a loopback one.
        QTest::newRow("another host is not judged") << v4 << u"192.168.1.5"_s << QList<uint> {};
        // The first row breaks off before the owner column, and the second has an address that is
        // not hexadecimal. The table's heading must be passed over too.
        QTest::newRow("damaged rows are skipped")
            << QByteArray("  0: 0100007F:6068 00000000:0000 0A x\n   1: zz:6068 0:0 0A 0:0 0:0 0 5\n") + tableHead
            << u"127.0.0.1"_s << QList<uint> {};
    }
    void shouldFindTheOwnersOfListenersThatTakeTheConnection()
    {
        QFETCH(QByteArray, table);
        QFETCH(QString, host);
        QFETCH(QList<uint>, owners);

        QCOMPARE(ListenerTable::owners(ListenerTable::parse(table), host, servicePort), owners);
    }

    void shouldTrustOnlyTheUserAndRoot()
    {
        // The arguments are the owners found and the current user. The user's own id and 0, which
        // is root, pass; the first other one is returned, so 0, 1001, 1002 gives 1001. An empty
        // list gives nothing.
        QCOMPARE(ListenerTable::foreignOwner({ 1000, 0, 1000 }, 1000), std::nullopt);
        QCOMPARE(ListenerTable::foreignOwner({}, 1000), std::nullopt);
        QCOMPARE(ListenerTable::foreignOwner({ 0, 1001, 1002 }, 1000), std::optional<uint>(1001));
    }
};

} // namespace tst_mcp

QTEST_APPLESS_MAIN(tst_mcp::TestMCP)
#include "tst_mcp.moc"
