#pragma once

#include <memory>
#include <string>

#include <sys/types.h>

namespace frontend {

// An X server of our own (Xvfb) for drawing where there is no display: a screenshot on a build
// machine or over ssh. It sets DISPLAY for this process while it lives and stops the server
// when it goes, so nothing outlives the run.
class PrivateDisplay {
public:
    // Null when a display is already named (nothing to do) or, with the reason in `error`, when
    // Xvfb is not installed or does not start.
    static std::unique_ptr<PrivateDisplay> Start(std::string& error);
    ~PrivateDisplay();
    PrivateDisplay(const PrivateDisplay&) = delete;
    PrivateDisplay& operator=(const PrivateDisplay&) = delete;

    const std::string& name() const { return name_; }

private:
    PrivateDisplay() = default;
    pid_t pid_ = -1;
    std::string name_;
};

// Whether this process names a display (X or Wayland) a window could open on.
bool DisplayNamed();

}  // namespace frontend
