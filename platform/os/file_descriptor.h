#pragma once
// An open file descriptor, closed when the object goes. It neither copies nor moves: it lives in
// the scope that opened the file.
#include <unistd.h>

class TFileDescriptor {
  public:
    explicit TFileDescriptor(int fd) : fd_(fd) {}
    ~TFileDescriptor() {
        if (fd_ >= 0)
            ::close(fd_);
    }
    TFileDescriptor(const TFileDescriptor&) = delete;
    TFileDescriptor& operator=(const TFileDescriptor&) = delete;
    int Get() const { return fd_; }

  private:
    int fd_;
};
