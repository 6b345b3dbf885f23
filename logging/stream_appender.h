/*
 * The stream is held as a unique_ptr. Subclasses replace it with SetStream or take it away with
 * ReleaseStream, after which appends write nothing until a new stream is set.
 */
#pragma once
// Writes each formatted event at the end of a stream it owns.
#include <memory>

#include "logging/custom_appender.h"
#include "logging/log_stream.h"

class TLogStreamAppender : public TLogCustomAppender {
  public:
    TLogStreamAppender() = default;
    TLogStreamAppender(std::string_view name, std::unique_ptr<TLogStream> stream, ILogLayoutPtr layout);
    ~TLogStreamAppender() override;

    TLogStream* Stream() const { return stream_.get(); }

  protected:
    void DoAppendText(std::string_view text) override {
        // A missing stream or an empty text is dropped without error.
        if (stream_ && !text.empty())
            stream_->WriteAtEnd(text);
    }
    void SetStream(std::unique_ptr<TLogStream> stream) { stream_ = std::move(stream); }
    std::unique_ptr<TLogStream> ReleaseStream() { return std::move(stream_); }

  private:
    std::unique_ptr<TLogStream> stream_;
};
