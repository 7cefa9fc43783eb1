#pragma once

// What the composition root hands to the views of one QML engine: the objects that the QML
// singletons of every module return from their create(). The root fills it before the engine
// loads its first file; each engine has its own, so two engines in one process (as in tests)
// never share a state by accident. The engine owns the registry, never the objects in it.

#include <QHash>
#include <QJSEngine>
#include <QObject>
#include <QPointer>

class EngineObjects : public QObject
{
    Q_OBJECT

public:
    // The registry of the engine, made on first use.
    static EngineObjects &of(QJSEngine &engine);

    template<typename T> EngineObjects &set(T *object)
    {
        m_objects.insert(&T::staticMetaObject, object);
        return *this;
    }

    // The object of that type; none when the root handed none over.
    template<typename T> T *get() const { return static_cast<T *>(m_objects.value(&T::staticMetaObject).data()); }

    // For a singleton's create(): the object the root made, which stays the root's.
    template<typename T> static T *handOut(QJSEngine *engine)
    {
        T *object = engine ? of(*engine).get<T>() : nullptr;
        Q_ASSERT_X(object, T::staticMetaObject.className(), "the composition root hands it over before QML loads");
        QJSEngine::setObjectOwnership(object, QJSEngine::CppOwnership);
        return object;
    }

private:
    explicit EngineObjects(QObject *parent);

    QHash<const QMetaObject *, QPointer<QObject>> m_objects;
};
