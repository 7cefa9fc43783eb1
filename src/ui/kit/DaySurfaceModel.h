#pragma once

// The common ground of the day window's view models: each one reads the state object and the
// texts its view gives it (the singletons `AppState` and `Texts.source` in the window),
// recomputes what its surface shows once per change of the state (a burst of changes, such as
// an operation and its replan, counts once) and hands the views finished values. Nothing is
// computed per frame.

#include "kit/Texts.h"
#include "model/StoredState.h"
#include "state/AppState.h"
#include "support/Calendar.h"
#include "views/StateView.h"
#include "views/UiTexts.h"

#include <QDateTime>
#include <QObject>
#include <QPointer>
#include <QQmlEngine>
#include <QQmlParserStatus>

class DaySurfaceModel : public QObject, public QQmlParserStatus
{
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    Q_PROPERTY(AppState *state READ state WRITE setState NOTIFY stateChanged)
    Q_PROPERTY(Texts *texts READ texts WRITE setTexts NOTIFY textSourceChanged)

public:
    explicit DaySurfaceModel(QObject *parent = nullptr);

    AppState *state() const { return m_state; }
    void setState(AppState *state);
    Texts *texts() const { return m_texts; }
    void setTexts(Texts *texts);

    // Recomputes at once instead of after the current burst of changes.
    Q_INVOKABLE void refresh();

    void classBegin() override;
    void componentComplete() override;

Q_SIGNALS:
    void stateChanged();
    void textSourceChanged();

protected:
    // Called with the document, the time and the calendar of the state in place.
    virtual void recompute() = 0;
    // Asks for a recomputation after the current burst of changes.
    void scheduleRefresh();

    const StoredState &document() const { return m_document; }
    const QDateTime &now() const { return m_now; }
    const Calendar &calendar() const { return m_calendar; }
    StateView view() const { return StateView(m_document, m_now, m_calendar); }

    // Puts a group of shown values in place and says whether it differed. Each group has its own
    // signal, so that a tick of the clock re-evaluates only the bindings of what moved.
    template<typename Group> static bool replace(Group &shown, Group &&next)
    {
        if (next == shown)
            return false;
        shown = std::move(next);
        return true;
    }

    // Texts of the table "UI" in the current language, for C++ and pure code.
    QString L(const QString &key, const QVariantList &arguments = {}) const;
    UiTexts uiTexts() const;
    // The locale the texts write numbers and dates in.
    QLocale locale() const;
    // The language the texts are shown in; empty without texts.
    QString language() const;
    // The wall clock the state reads, for spans measured from the replan note's time.
    QDateTime wallNow() const;
    // "09:05" of an instant on the state's calendar.
    QString hhmm(const QDateTime &instant) const;

private Q_SLOTS:
    void onSourceChanged();

private:
    void connectState();

    QPointer<AppState> m_state;
    QPointer<Texts> m_texts;
    QList<QMetaObject::Connection> m_connections;
    StoredState m_document;
    QDateTime m_now;
    Calendar m_calendar;
    bool m_pending = false;
    bool m_complete = true;
};

// Formatting shared by the day window's texts.
namespace DayFormat {
// "1:30" from seconds, rounded to whole minutes, never below 0:00.
QString hoursAndMinutes(double seconds);
// "1,5" or "1.5" or "2": hours with at most one decimal in the locale.
QString decimalHours(double seconds, const QLocale &locale);
} // namespace DayFormat
