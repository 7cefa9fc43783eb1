#pragma once

// Opens outside links with the desktop's handler: only http and https, so a link taken from a
// calendar or a model can never start a program or open a local file.

#include <QObject>
#include <QQmlEngine>
#include <QUrl>

class LinkOpener : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;

    // Whether the link is a web link this opener hands on.
    static bool isWebLink(const QUrl &link);
    // Answers whether the link was handed to the desktop.
    Q_INVOKABLE bool open(const QUrl &link) const;
    // The link's host; empty when it has none.
    Q_INVOKABLE QString host(const QUrl &link) const { return link.host(); }
};
