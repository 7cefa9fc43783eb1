#pragma once

// A window that hosts a QML view outside the day window: hand-off windows, previews of the
// full-screen screens, update messages. The window is made on the first show and kept for the
// life of its owner; closing only hides it, so the next show brings back the same window where
// the user left it. A floating tool window is a borderless card with a transparent background,
// moved by dragging its background; otherwise it is an ordinary titled window.

#include <QObject>
#include <QPointer>
#include <QSizeF>
#include <QUrl>
#include <QVariantMap>

#include <functional>
#include <memory>

class QQmlEngine;
class QQuickItem;
class QQuickWindow;

class ToolWindow : public QObject
{
    Q_OBJECT

public:
    // The content: a QML component and the properties it starts with.
    struct Root
    {
        QUrl component;
        QVariantMap properties;
    };

    ToolWindow(QQmlEngine &engine, std::function<QString()> title, QSizeF size, bool resizable, bool floating,
        QObject *parent = nullptr);
    ~ToolWindow() override;

    // Creates the window on first use, with the title of that moment, the given content size and
    // centred on the screen. Later shows rebuild the content only when `refresh` is set (`root`
    // is not called otherwise), keeping the window's place and size. `activate` gives the window
    // the keyboard focus; otherwise it only comes to the front, and the focus stays where it was.
    void show(bool activate, bool refresh, const std::function<Root()> &root);
    // Hides the window, as its close button does.
    void close();

    QQuickWindow *window() const;
    QQuickItem *content() const;

Q_SIGNALS:
    // The content asked to close (a `closeRequested` signal of the root item).
    void closeRequested();

private:
    void setContent(const Root &root);

    QQmlEngine &m_engine;
    std::function<QString()> m_title;
    QSizeF m_size;
    bool m_resizable;
    bool m_floating;
    std::unique_ptr<QQuickWindow> m_window;
    QPointer<QQuickItem> m_content;
};
