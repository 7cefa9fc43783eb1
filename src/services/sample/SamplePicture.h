#pragma once

// The picture attached to the sample reminder "reifen": a dark grey card with a steering wheel,
// drawn here so a demonstration needs no image file of its own.

#include <QByteArray>

#include <optional>

namespace SamplePicture {

inline constexpr int width = 480;
inline constexpr int height = 200;

// The picture as PNG bytes; nothing when it cannot be drawn or encoded.
std::optional<QByteArray> png();

} // namespace SamplePicture
