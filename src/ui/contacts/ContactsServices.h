#pragma once

// What the outreach views take from the composition root: the shared lists and the sent set.
// A view made without them (a test scene of another area) shows no list.

class ContactLists;
class LinkedInProgress;
class QObject;

namespace ContactsServices {

ContactLists *lists(const QObject *view);
LinkedInProgress *progress(const QObject *view);

} // namespace ContactsServices
