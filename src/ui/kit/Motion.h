#pragma once

// Whether the user asked the desktop to reduce motion. Every animated component reads it: the
// mascot stands still and overdue marks stop pulsing while it is on. Off until the desktop
// setting is read.

#include <QObject>
#include <QQmlEngine>

class Motion : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(bool reduceMotion READ reduceMotion WRITE setReduceMotion NOTIFY reduceMotionChanged)

public:
    // No default constructor: QML must take the root's instance from create().
    explicit Motion(QObject *parent);

    // The instance the composition root handed to the engine.
    static Motion *create(QQmlEngine *, QJSEngine *);

    bool reduceMotion() const { return m_reduceMotion; }
    void setReduceMotion(bool reduce);

Q_SIGNALS:
    void reduceMotionChanged();

private:
    bool m_reduceMotion = false;
};
