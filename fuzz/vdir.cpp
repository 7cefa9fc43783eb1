// One iCalendar file in a calendar folder, as any CalDAV client or editor may have written it:
// read as events and as to-dos through libical, and each to-do read completed in the text.

#include "FuzzSupport.h"
#include "vdir/IcsText.h"
#include "vdir/TodoEdit.h"
#include "vdir/VdirFolder.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <optional>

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
    // libical reads some mangled files (an "END:?VTODO") that the completion, which edits the text
    // itself, does not take apart: completing such a to-do fails as "not found" and leaves the
    // file as it is. What must hold is that an edit touches only its own to-do.
    const qsizetype components = IcsText::todos(document).size();
    for (const CalendarTodo &todo : *todos.items) {
        const std::optional<QByteArray> edited = TodoEdit::completion(document, todo.identifier, true, fuzzNow());
        if (!TodoEdit::holds(document, todo.identifier))
            KOLVEXA_FUZZ_REQUIRE(!edited);
        if (edited)
            KOLVEXA_FUZZ_REQUIRE(IcsText::todos(*edited).size() == components);
    }
    return 0;
}
