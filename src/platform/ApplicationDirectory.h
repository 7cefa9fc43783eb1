#pragma once

// The installed applications, by their desktop-file identifier ("org.gnome.Terminal", "code"):
// what identifies a running program as one of them, and how to name and draw it.

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include <optional>

struct InstalledApplication
{
    QString id;
    QString name;
    // An icon-theme name or an absolute file, as the entry gives it.
    QString icon;

    friend bool operator==(const InstalledApplication &, const InstalledApplication &) = default;
};

class ApplicationDirectory : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

    // The application an identifier names, directly or through its Linux counterparts; the name
    // in the given language ("de", "en_GB").
    virtual std::optional<InstalledApplication> find(const QString &appId, const QString &locale) const = 0;

    // The entry that claims windows of this WM_CLASS class or instance name: by its
    // StartupWMClass, else by an identifier spelled like the name. Empty when none does.
    virtual QString idForWindowClass(const QString &instanceName, const QString &className) const = 0;

    // The entry whose Exec program is this executable (an absolute, resolved path).
    virtual QString idForExecutable(const QString &path) const = 0;

    // Every application a user can start: entries of the type Application that are neither
    // hidden nor kept out of menus, named in the given language. None by default.
    virtual QList<InstalledApplication> applications(const QString &locale) const
    {
        Q_UNUSED(locale);
        return {};
    }

    // Whether the first reading of the entries has finished.
    virtual bool isReady() const = 0;

Q_SIGNALS:
    // The entries were read again (an application was installed, removed or changed).
    void changed();
};
