#pragma once

// The program's sidebar control as the settings see it: an availability the test sets and a
// record of every request to apply the sidebar settings.

#include "sidebar/SidebarControl.h"

#include <QList>

class FakeSidebarControl : public SidebarControl
{
public:
    using SidebarControl::SidebarControl;

    QList<bool> applied; // the `animated` argument of each call

    bool reservationAvailable() const override { return m_available; }
    void setReservationAvailable(bool available)
    {
        m_available = available;
        Q_EMIT reservationAvailableChanged();
    }
    void applySidebarSettings(bool animated) override { applied.append(animated); }

private:
    bool m_available = false;
};
