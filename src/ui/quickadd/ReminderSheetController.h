#pragma once

// Owns the reminder sheet: one floating panel at a time in which the user writes a new reminder.
// `show` opens it with the attachments given, or brings an open one to the front and deletes the
// image copies of the attachments given (the open draft stays as it is). The panel closes only
// by the sheet's cancel or save; a closed panel is destroyed with its scene and its draft.

#include <QObject>
#include <QPointer>
#include <QQmlEngine>
#include <QQuickWindow>
#include <QVariantList>

#include <memory>

class AppState;
class QQmlComponent;
class WindowSystem;

class ReminderSheetController : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    // The sheet's 560-wide card in a transparent margin of 20 on every side; the panel's
    // height follows the sheet's.
    static constexpr int panelWidth = 600;
    // The panel's top lies this share of the usable height below the usable top.
    static constexpr double topFraction = 0.12;

    // The window system, the state and the engine must outlive the controller.
    ReminderSheetController(WindowSystem &windows, AppState &state, QQmlEngine &engine, QObject *parent = nullptr);
    ~ReminderSheetController() override;
    static ReminderSheetController *create(QQmlEngine *, QJSEngine *engine);

    // `attachments` are maps of their stored form.
    Q_INVOKABLE void show(const QVariantList &attachments);
    // The open panel; none while closed.
    QQuickWindow *panel() const { return m_panel; }

Q_SIGNALS:
    void panelChanged();

private:
    // Deletes the image copies among the attachments, then takes the panel away.
    Q_INVOKABLE void close(const QVariant &discarding);
    void discard(const QVariantList &attachments) const;
    // Where the panel opens: `m_topLeft`, and the panel sized to its sheet there.
    void place(QQuickWindow *window);
    // The panel sized to its sheet again, its top-left where it opened.
    Q_INVOKABLE void fit();

    WindowSystem &m_windows;
    AppState &m_state;
    QQmlEngine &m_engine;
    std::unique_ptr<QQmlComponent> m_component;
    QPointer<QQuickWindow> m_panel;
    QPoint m_topLeft;
};
