#pragma once

// The application's icon with a round badge for the phase of the day: a sunrise before work, a
// sun during work, a sunset after work and a moon at night. The badge is always drawn over the
// plain icon, never over an earlier badged one, and only the running program's icon changes.

#include "shell/DockPhase.h"

#include <QColor>
#include <QImage>

#include <optional>

namespace ApplicationIcons {

inline constexpr int size = 512;
// The edge of the window icon the application shows.
inline constexpr int windowIconSize = 256;

// The program's own icon rendered at 512 × 512; a null image when it cannot be rendered.
QImage base();

// The badge colour of a phase.
QColor tint(DockPhase phase);

// A new 512 × 512 image: `base` scaled to the full square, then the badge, a 176-point circle
// 24 points from the right and bottom edges.
QImage image(const QImage &base, DockPhase phase);

} // namespace ApplicationIcons

// Keeps the window icon of the application in step with the phase, redrawing it only when the
// phase differs from the one shown. The plain icon is rendered again for each of the few changes a
// day rather than kept: a megabyte held all day for a few milliseconds four times a day.
class ApplicationIcon
{
public:
    // True when the icon changed.
    bool show(DockPhase phase);
    std::optional<DockPhase> shown() const { return m_shown; }

private:
    std::optional<DockPhase> m_shown;
};
