#pragma once

// Editing an iCalendar file as text: the file belongs to the user and to every program that syncs
// it, so a change rewrites only the content lines it means to change and keeps every other byte
// (components and properties of other programs, values a parser would not understand, line
// folding, line ends) as it was.

#include <QByteArray>
#include <QList>

#include <optional>

namespace IcsText {

// One content line as it stands in the file: its physical lines, continuations and line ends
// included.
struct Line
{
    qsizetype begin = 0; // offset of its first byte
    qsizetype end = 0; // offset after its last line end
    QByteArray name; // upper case, without parameters
    QByteArray unfolded; // the content line without line ends and folding
};

// One component's own content lines (not those of components nested in it), with where it ends.
struct Component
{
    QList<Line> properties;
    qsizetype firstChild = -1; // offset of its first nested BEGIN line, if any
    qsizetype endLine = 0; // offset of its END line
    QByteArray lineEnd; // what the END line ends with ("\r\n" or "\n")
    qsizetype depth = 0; // components it is nested in
};

// Every VTODO component of the document, in file order.
QList<Component> todos(const QByteArray &document);
// Every component of a kind ("VEVENT", upper case), in file order.
QList<Component> components(const QByteArray &document, const QByteArray &kind);

// The value of a content line: what follows the first colon outside a quoted parameter value.
QByteArray value(const Line &line);
// The name and the parameters of a content line, without the colon.
QByteArray head(const Line &line);

// One change of a component: `name` is replaced by `lines` (each one content line, unfolded and
// without line end) where it stands, or inserted before the component's nested components and its
// END line when absent. No lines remove the property.
struct Change
{
    QByteArray name;
    QList<QByteArray> lines;
};

// The document with the changes made to `component`; every other byte stays. Lines longer than
// 75 octets are folded as the standard asks.
QByteArray edited(const QByteArray &document, const Component &component, const QList<Change> &changes);

} // namespace IcsText
