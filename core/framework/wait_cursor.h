#pragma once

namespace korva::framework {

// Shows the hourglass cursor while alive (restored also on failure).
class WaitCursor {
public:
    WaitCursor();
    ~WaitCursor();
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
};

} // namespace korva::framework
