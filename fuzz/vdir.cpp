// One iCalendar file in a calendar folder, as any CalDAV client or editor may have written it:
// read as events and as to-dos through libical, and every to-do read can be found in its file
// and completed there.

#include "FuzzSupport.h"
#include "vdir/TodoEdit.h"
#include "vdir/VdirFolder.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

// One collection folder for the whole run; each input replaces its one file.
QString vdirRoot()
{
    static const QTemporaryDir root;
    QDir(root.path()).mkpath(QStringLiteral("personal"));
    return root.path();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray document = fuzzBytes(data, size);
    const QString root = vdirRoot();
    QFile file(root + QStringLiteral("/personal/item.ics"));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(document) != document.size())
        fuzzFail("the input could not be written", __FILE__, __LINE__);
    file.close();

    const QDateTime from = fuzzCalendar().startOfDay(fuzzNow()).addDays(-1);
    (void)VdirFolder::readEvents(
        root, from, from.addDays(3), fuzzCalendar(), { QStringLiteral("mailto:me@example.org") });
    const VdirFolder::Result<QList<CalendarTodo>> todos = VdirFolder::readTodos(root);
    KOLVEXA_FUZZ_REQUIRE(todos.items.has_value());
    for (const CalendarTodo &todo : *todos.items) {
        KOLVEXA_FUZZ_REQUIRE(TodoEdit::holds(document, todo.identifier));
        KOLVEXA_FUZZ_REQUIRE(TodoEdit::completion(document, todo.identifier, true, fuzzNow()).has_value());
    }
    return 0;
}
