#pragma once

// The view model of the check-in prompts: whether a check-in is due, and the top-bar button's
// texts and icon in either form (the accent button that records the check-in at once, or the
// ghost button that opens the form once it is made).

#include "kit/DaySurfaceModel.h"

class CheckInPromptModel : public DaySurfaceModel
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool needsCheckIn READ needsCheckIn NOTIFY shownChanged)
    Q_PROPERTY(QString label READ label NOTIFY shownChanged)
    Q_PROPERTY(QString accessibleLabel READ accessibleLabel NOTIFY shownChanged)
    // A symbol name: "sun.horizon.fill", "checkmark" or "sun.horizon".
    Q_PROPERTY(QString icon READ icon NOTIFY shownChanged)

public:
    explicit CheckInPromptModel(QObject *parent = nullptr);

    bool needsCheckIn() const { return m_shown.needsCheckIn; }
    QString label() const { return m_shown.label; }
    QString accessibleLabel() const { return m_shown.accessibleLabel; }
    QString icon() const { return m_shown.icon; }

    // Records today's check-in without the form.
    Q_INVOKABLE void checkInNow();

Q_SIGNALS:
    void shownChanged();

protected:
    void recompute() override;

private:
    struct Shown
    {
        bool needsCheckIn = false;
        QString label;
        QString accessibleLabel;
        QString icon;
        friend bool operator==(const Shown &, const Shown &) = default;
    };
    Shown m_shown;
};
