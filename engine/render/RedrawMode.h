#pragma once

namespace eng {

// How much of the window a frame draws: all of it every frame, or only what
// changed since the frame before (nothing at all when nothing did).
enum class RedrawMode { Full, Damage };

}  // namespace eng
