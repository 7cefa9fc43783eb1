#pragma once

// Whether the program starts when the user logs in. The desktop's own record is the only truth:
// the program reads it each time it is asked and keeps no copy.

#include <QObject>
#include <QString>

#include <optional>

class LoginItem : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

    enum class Status { NotRegistered, Enabled };
    Q_ENUM(Status)

    virtual Status status() const = 0;
    // Starts the program at login (on) or no longer (off). Nothing on success, else why not.
    virtual std::optional<QString> setRegistered(bool on) = 0;
};
