/*
 * Builds a stream appender around a stream it owns, writing the header at construction and closing
 * on destruction.
 */
#include "logging/stream_appender.h"

TLogStreamAppender::TLogStreamAppender(std::string_view name, std::unique_ptr<TLogStream> stream,
                                       ILogLayoutPtr layout)
    : TLogCustomAppender(name, std::move(layout)), stream_(std::move(stream)) {
    WriteHeader();
}

TLogStreamAppender::~TLogStreamAppender() {
    Close();
}
