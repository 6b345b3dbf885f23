#pragma once
// A private X server (Xvfb) on a display number it picks itself, stopped on destruction.
#include <chrono>
#include <string>
#include <vector>

#include "tests/support/child_process.h"
#include "tests/support/patience.h"

namespace testsupport {

class XvfbServer {
  public:
    // screen as Xvfb takes it: "WIDTHxHEIGHTxDEPTH".
    explicit XvfbServer(const std::string& screen);
    // The same, keeping its screen in fbdir as an xwd file (FramebufferFile), as the display shows
    // it to a viewer: every window at its own depth, read with XwdImage.
    XvfbServer(const std::string& screen, const std::string& fbdir);

    // ":N", or empty when the server did not start.
    const std::string& Display() const { return display_; }

    // Runs a helper program (xdotool, setxkbmap, xwd ...) against this display; true when it
    // ended with status 0 within the time.
    bool Run(const std::vector<std::string>& argv, std::chrono::milliseconds timeout = kPatience) const;

    // Xvfb's own screen file; empty without fbdir.
    const std::string& FramebufferFile() const { return framebuffer_; }

  private:
    ChildProcess server_;
    std::string framebuffer_;
    std::string display_;
};

}  // namespace testsupport
