#pragma once
// How long a test waits for a step before it calls the step stuck. A step that is done ends the
// wait at once, so the bound is generous: on a busy machine of two cores a program may take many
// seconds to start, to draw or to answer, and a test waits for what it checks, not for a time.
#include <chrono>

namespace testsupport {

inline constexpr std::chrono::seconds kPatience{60};

}  // namespace testsupport
