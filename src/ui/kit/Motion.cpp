#include "kit/Motion.h"

#include <QCoreApplication>

Motion::Motion(QObject *parent)
    : QObject(parent)
{ }

Motion *Motion::instance()
{
    static Motion *shared = new Motion(qApp);
    return shared;
}

Motion *Motion::create(QQmlEngine *, QJSEngine *)
{
    Motion *motion = instance();
    QJSEngine::setObjectOwnership(motion, QJSEngine::CppOwnership);
    return motion;
}

void Motion::setReduceMotion(bool reduce)
{
    if (reduce == m_reduceMotion)
        return;
    m_reduceMotion = reduce;
    Q_EMIT reduceMotionChanged();
}
