#pragma once

// Which scene graph backend the windows use. Without a GPU, OpenGL is rasterised on the CPU by
// Mesa: on such a machine Qt's software renderer starts the day window about twice as fast and
// keeps the always-visible animations at a seventh of the CPU. With a GPU, Qt's own choice
// stands, and so does any backend the user names in the environment.

namespace GraphicsBackend {

// Chooses the software renderer when the machine has no GPU render node and the user set neither
// QT_QUICK_BACKEND nor QSG_RHI_BACKEND; before the first window is made.
void choose();

} // namespace GraphicsBackend
