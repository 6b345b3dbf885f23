/*
 * Provides an appender base that screens each event and writes it through a layout into
 * DoAppendText. DoAppend drops events below the threshold, then, under lock_, checks the closed
 * flag and the layout and runs the filters before Append formats and writes. Any exception raised
 * while writing or closing goes to the error handler, and a failing handler is swallowed, so
 * logging never throws to its caller. Close writes the footer once and marks the appender closed,
 * after which appends are refused with a warning. The name, layout, error handler and filters are
 * read and replaced under the same lock.
 */
#include "logging/custom_appender.h"

#include <algorithm>
#include <mutex>

#include "logging/error_handlers.h"
#include "logging/log_event.h"
#include "logging/log_exception.h"
#include "logging/log_internal.h"
#include "logging/simple_layout.h"
#include "platform/rtl/flag_scope.h"
#include "platform/rtl/format.h"

// By default the appender reports through a handler whose type name says it reports only once, and
// its threshold is All.
TLogCustomAppender::TLogCustomAppender()
    : errorHandler_(std::make_shared<TLogOnlyOnceErrorHandler>()), threshold_(TLogLevel::All()) {}

TLogCustomAppender::TLogCustomAppender(std::string_view name, ILogLayoutPtr layout) : TLogCustomAppender() {
    name_ = name;
    // A null layout is replaced with a simple layout, so an appender built by name always has one.
    layout_ = layout ? std::move(layout) : std::make_shared<TLogSimpleLayout>();
}

TLogCustomAppender::~TLogCustomAppender() = default;

void TLogCustomAppender::SetOption(std::string_view name, std::string_view value) {
    TLogOptionHandler::SetOption(name, value);
    // The base handler sees every option first; a threshold value GetLevel does not recognise
    // falls back to All.
    if (name == "threshold")
        SetThreshold(TLogLevel::GetLevel(value, TLogLevel::All()));
}

void TLogCustomAppender::DoAppend(const TLogEvent& event) {
    // The threshold is checked before taking the lock, so events below it never wait on lock_.
    const TLogLevel* threshold = Threshold();
    if (threshold && !event.Level->IsGreaterOrEqual(threshold))
        return;
    std::lock_guard guard(lock_);
    try {
        // Entry conditions come first, so a closed appender warns and returns without running any
        // filter.
        if (CheckEntryConditions() && CheckFilters(event))
            Append(event);
    } catch (const ELogFileError& e) {
        // Only ELogFileError supplies an error code; other exceptions report 0, and unknown throws
        // report no exception object.
        ReportFailure(&e, e.ErrorCode, &event);
    } catch (const std::exception& e) {
        ReportFailure(&e, 0, &event);
    } catch (...) {
        ReportFailure(nullptr, 0, &event);
    }
}

void TLogCustomAppender::ReportFailure(const std::exception* error, int errorCode, const TLogEvent* event) {
    try {
        if (errorHandler_) {
            errorHandler_->Error(::Format("Failed to write to appender \"%s\"", {name_}), error, errorCode,
                                 event);
        }
    } catch (...) {
        // The handler failed as well; the caller of the logging call must still not see it.
    }
}

bool TLogCustomAppender::CheckEntryConditions() {
    if (closed_) {
        LogLog().Warn(std::string_view("Not allowed to write to a closed appender"));
        return false;
    }
    // A missing layout fails only for appenders that require one; the others go on to the filters.
    if (!layout_ && RequiresLayout()) {
        if (errorHandler_)
            errorHandler_->Error(::Format("No layout set for appender named \"%s\"", {name_}));
        return false;
    }
    return true;
}

bool TLogCustomAppender::CheckFilters(const TLogEvent& event) {
    // The first filter that denies or accepts decides. Neutral hands the event on. With filters
    // Neutral, Deny, Accept the result is false. With no filters, or only neutral ones, the event
    // is written.
    for (const auto& filter : filters_) {
        switch (filter->Decide(event)) {
            case TLogFilterDecision::fdDeny:
                return false;
            case TLogFilterDecision::fdAccept:
                return true;
            case TLogFilterDecision::fdNeutral:
                break;
        }
    }
    return true;
}

void TLogCustomAppender::Append(const TLogEvent& event) {
    // An event logged to this appender from inside the layout or the write gets a buffer of its own.
    if (lineBufferInUse_) {
        std::string line;
        layout_->AppendFormatted(event, line);
        return DoAppendText(line);
    }
    TFlagScope inUse(lineBufferInUse_);
    lineBuffer_.clear();
    layout_->AppendFormatted(event, lineBuffer_);
    DoAppendText(lineBuffer_);
    // The buffer is kept for reuse unless one line grew it past MaxKeptLineBuffer; swapping with
    // an empty string then releases that memory.
    if (lineBuffer_.capacity() > MaxKeptLineBuffer)
        std::string().swap(lineBuffer_);
}

void TLogCustomAppender::WriteFooter() {
    if (layout_)
        DoAppendText(layout_->GetFooter());
}

void TLogCustomAppender::WriteHeader() {
    if (layout_)
        DoAppendText(layout_->GetHeader());
}

void TLogCustomAppender::Close() {
    std::lock_guard guard(lock_);
    // Repeated calls do nothing. closed_ is set even when the footer fails, so a closed appender
    // never writes its footer twice.
    if (closed_)
        return;
    try {
        WriteFooter();
    } catch (const ELogFileError& e) {
        ReportFailure(&e, e.ErrorCode, nullptr);
    } catch (const std::exception& e) {
        ReportFailure(&e, 0, nullptr);
    } catch (...) {
        ReportFailure(nullptr, 0, nullptr);
    }
    closed_ = true;
}

std::string TLogCustomAppender::GetName() {
    std::lock_guard guard(lock_);
    return name_;
}

void TLogCustomAppender::SetName(std::string_view name) {
    std::lock_guard guard(lock_);
    name_ = name;
}

ILogLayoutPtr TLogCustomAppender::GetLayout() {
    std::lock_guard guard(lock_);
    return layout_;
}

void TLogCustomAppender::SetLayout(ILogLayoutPtr layout) {
    std::lock_guard guard(lock_);
    layout_ = std::move(layout);
}

ILogErrorHandlerPtr TLogCustomAppender::GetErrorHandler() {
    std::lock_guard guard(lock_);
    return errorHandler_;
}

void TLogCustomAppender::SetErrorHandler(ILogErrorHandlerPtr handler) {
    std::lock_guard guard(lock_);
    errorHandler_ = std::move(handler);
}

void TLogCustomAppender::AddFilter(ILogFilterPtr filter) {
    std::lock_guard guard(lock_);
    // Null filters and filters already present, compared by pointer, are ignored.
    if (filter && std::find(filters_.begin(), filters_.end(), filter) == filters_.end())
        filters_.push_back(std::move(filter));
}

void TLogCustomAppender::RemoveFilter(const ILogFilterPtr& filter) {
    std::lock_guard guard(lock_);
    // Removes every entry equal to filter; one that is absent leaves the list unchanged.
    filters_.erase(std::remove(filters_.begin(), filters_.end(), filter), filters_.end());
}

void TLogCustomAppender::RemoveAllFilters() {
    std::lock_guard guard(lock_);
    filters_.clear();
}
