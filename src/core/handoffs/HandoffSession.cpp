/*
 * Reads the question files left for a marker and joins each asked session with the document that
 * answers it. The suffix built from the marker's identifier tells how much of a file name to cut
 * off, which leaves the session key that resolve later matches against.
 */
#include "handoffs/HandoffSession.h"

#include "handoffs/SessionKey.h"

using namespace Qt::StringLiterals;

QString AskedSession::suffix(const QString &markerID)
{
    return u'.' + SessionKey::sanitizedID(markerID) + u".asked"_s;
}

AskedSession AskedSession::fromFile(const QString &fileName, QStringView text, qsizetype suffixLength)
{
    const QList<QStringView> lines = text.split(u'\n');
    AskedSession session;
    // With the nine characters of ".M1.asked", "abc.M1.asked" gives "abc". The ending itself is
    // not compared, and a name shorter than the suffix gives an empty key.
    session.sessionID = fileName.first(std::max<qsizetype>(0, fileName.size() - suffixLength));
    // value gives an empty view for a line that is not there, so a short file is no error.
    session.project = lines.value(0).toString();
    session.target = lines.value(1).toString();
    session.isLong = lines.size() >= 3 && lines[2] == u"long";
    return session;
}

QList<HandoffSession> HandoffSession::resolve(const QList<AskedSession> &asked, const QList<Handoff> &handoffs)
{
    // A copy to take from: a document that has been matched is erased, so it cannot answer a
    // second session.
    QList<Handoff> remaining = handoffs;
    QList<HandoffSession> sessions;
    for (const AskedSession &session : asked) {
        const auto match = std::find_if(remaining.begin(), remaining.end(), [&](const Handoff &handoff) {
            // One pass tests both conditions, so list order decides, not whether the path or the
            // key matched.
            return handoff.path == session.target
                || (handoff.sessionID && SessionKey::sanitizedID(*handoff.sessionID) == session.sessionID);
        });
        HandoffSession joined { session.sessionID, session.project, std::nullopt, session.target, session.isLong };
        if (match != remaining.end()) {
            joined.path = match->path;
            joined.handoff = *match;
            // Comes last because erasing invalidates the iterator.
            remaining.erase(match);
        }
        sessions.append(joined);
    }
    for (const Handoff &handoff : std::as_const(remaining))
        sessions.append({ handoff.sessionID.value_or(handoff.path), handoff.project, handoff, handoff.path, false });
    return sessions;
}
