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
    // screen as Xvfb takes it: "WIDTHxHEIGHTxDEPTH". With a framebuffer folder the server keeps its
    // screen in a file there (Xvfb -fbdir), the screen as it is in the server's memory, whatever the
    // depth of the windows on it (xwd -root shows windows of another depth as black).
    explicit XvfbServer(const std::string& screen, const std::string& framebufferFolder = {});

    // ":N", or empty when the server did not start.
    const std::string& Display() const { return display_; }

    // The screen's file in the framebuffer folder (an XWD image), empty without one.
    const std::string& FramebufferFile() const { return framebufferFile_; }

    // Runs a helper program (xdotool, setxkbmap, xwd ...) against this display; true when it
    // ended with status 0 within the time.
    bool Run(const std::vector<std::string>& argv, std::chrono::milliseconds timeout = kPatience) const;

  private:
    ChildProcess server_;
    std::string display_;
    std::string framebufferFile_;
};

}  // namespace testsupport
