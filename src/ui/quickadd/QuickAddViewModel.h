#pragma once

// The quick-add panel's one view model: hands a typed line to the state, says what became of the
// last task added from this panel (placed today, moved to tomorrow, only saved) as the plan
// changes, and asks to close the panel a while after a submit unless the user types again.

#include "kit/Texts.h"
#include "quickadd/QuickAddPlacement.h"
#include "state/AppState.h"

#include <QObject>
#include <QPointer>
#include <QQmlEngine>
#include <QString>
#include <QTimer>

class QuickAddViewModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(AppState *state READ state WRITE setState NOTIFY stateChanged)
    Q_PROPERTY(Texts *texts READ texts WRITE setTexts NOTIFY textsChanged)
    // Milliseconds from a submit to the automatic close.
    Q_PROPERTY(int closeDelay READ closeDelay WRITE setCloseDelay NOTIFY closeDelayChanged)

    // The card of the last added task; `hasCard` is false before the first submit.
    Q_PROPERTY(bool hasCard READ hasCard NOTIFY cardChanged)
    Q_PROPERTY(QString addedID READ addedID NOTIFY cardChanged)
    Q_PROPERTY(QString addedTitle READ addedTitle NOTIFY cardChanged)
    // "planned", "tomorrow" or "saved".
    Q_PROPERTY(QString placement READ placement NOTIFY cardChanged)
    Q_PROPERTY(QString line READ line NOTIFY cardChanged)
    Q_PROPERTY(bool closePending READ closePending NOTIFY closePendingChanged)

public:
    static constexpr int defaultCloseDelay = 4000;

    explicit QuickAddViewModel(QObject *parent = nullptr);

    AppState *state() const { return m_state; }
    void setState(AppState *state);
    Texts *texts() const { return m_texts; }
    void setTexts(Texts *texts);
    int closeDelay() const { return m_closeTimer.interval(); }
    void setCloseDelay(int ms);

    bool hasCard() const { return !m_addedID.isEmpty(); }
    QString addedID() const { return m_addedID; }
    QString addedTitle() const { return m_addedTitle; }
    QString placement() const;
    QString line() const { return m_line; }
    bool closePending() const { return m_closeTimer.isActive(); }

    // Adds the trimmed line as a task and starts the close; false for a blank line, which
    // changes nothing. The view empties its field on true.
    Q_INVOKABLE bool submit(const QString &text);
    // The user changed the field's text (not the emptying after a submit): the panel stays.
    Q_INVOKABLE void textEdited();

Q_SIGNALS:
    void stateChanged();
    void textsChanged();
    void closeDelayChanged();
    void cardChanged();
    void closePendingChanged();
    void closeRequested();

private:
    void recompute();

    QPointer<AppState> m_state;
    QPointer<Texts> m_texts;
    QList<QMetaObject::Connection> m_connections;
    QString m_addedID;
    QString m_addedTitle;
    QuickAddPlacement m_placement;
    QString m_line;
    QTimer m_closeTimer;
};
