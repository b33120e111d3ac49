#pragma once

#include "engine/base/Types.h"

namespace kit {

// The scale that leaves a child of a picture stretched to the window
// (factorX by factorY) scaled evenly by factorMin, so it keeps its shape on
// windows wider or taller than the design. At the design shape it is (1, 1).
inline eng::Vec2 undoStretch(float factorX, float factorY, float factorMin) {
    return {factorMin / factorX, factorMin / factorY};
}

}  // namespace kit
