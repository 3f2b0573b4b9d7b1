#pragma once
#include <exception>

namespace korva {

// The silent exception: ends the current action without a message
// (a rule has already told the user why).
struct Abort : std::exception {
    const char* what() const noexcept override { return "Operation aborted"; }
};

[[noreturn]] inline void abortAction() { throw Abort(); }

} // namespace korva
