/*
 * Picks the text key for the kind of a pull's outcome and passes the stored values as arguments in
 * the order of the key's placeholders.
 */
#include "sources/SourceState.h"

using namespace Qt::StringLiterals;

QString SourceState::text(const Lookup &sources) const
{
    switch (kind) {
    case Kind::Failed:
        return sources(u"source.state.failed %@"_s, { message });
    case Kind::Ok:
        // Tested before `partial`, which `ok` also sets when files were unreadable; the other
        // order would hide the count and the first file.
        if (unreadable > 0) {
            return sources(
                u"source.state.unreadable %lld %lld %lld %@"_s, { events, tasks, unreadable, firstUnreadable });
        }
        return sources(
            partial ? u"source.state.partial %lld %lld"_s : u"source.state.ok %lld %lld"_s, { events, tasks });
    case Kind::Idle:
        return sources(u"source.state.idle"_s, {});
    case Kind::NotConnected:
        return sources(u"source.state.notConnected"_s, {});
    case Kind::Denied:
        return sources(u"source.state.denied"_s, {});
    case Kind::Unreachable:
        return sources(u"source.state.unreachable"_s, {});
    case Kind::TokenRejected:
        return sources(u"source.state.tokenRejected"_s, {});
    }
    return {};
}
