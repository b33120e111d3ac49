#pragma once

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "engine/base/Types.h"

namespace eng {
// Window sizes read as "640x1136" in test names and messages.
inline void PrintTo(const Size& size, std::ostream* out) {
    *out << size.width << "x" << size.height;
}
}  // namespace eng

namespace testing_support {

// The shapes every scene is tested at: the design, a tablet (relatively wider
// than the design) and a tall phone (relatively taller, the commonest shape).
inline const eng::Size kDesignWindow{640, 1136};
inline const eng::Size kWideWindow{1536, 2048};
inline const eng::Size kTallWindow{1080, 2400};

inline auto threeWindowShapes() {
    return ::testing::Values(kDesignWindow, kWideWindow, kTallWindow);
}

// "640x1136": a window-parameterised test's name.
inline std::string windowName(const ::testing::TestParamInfo<eng::Size>& info) {
    return std::to_string(static_cast<int>(info.param.width)) + "x" +
           std::to_string(static_cast<int>(info.param.height));
}

}  // namespace testing_support
