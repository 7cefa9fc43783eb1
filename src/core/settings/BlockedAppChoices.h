#pragma once

// What the blocked-apps section offers to add: applications in the order of their names (plain
// code-point order, stable), never this program itself and never one the list already holds,
// also when the list holds it under another of its identifiers (a stored reverse-domain name
// for the desktop's "code", say).

#include <QList>
#include <QString>
#include <QStringList>

struct AppChoice
{
    QString id;
    QString name;
    friend bool operator==(const AppChoice &, const AppChoice &) = default;
};

namespace BlockedAppChoices {

// This program's own identifier: blocking it would hide our windows, the evening lock among them.
QString ownId();

// Whether the list already holds the application, under this or another of its identifiers.
bool isListed(const QString &appId, const QStringList &blocked);

QList<AppChoice> offered(QList<AppChoice> apps, const QStringList &blocked);

} // namespace BlockedAppChoices
