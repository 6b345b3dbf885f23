/*
 * Each logger holds a const appender list behind a shared pointer, replaced copy-on-write under
 * the logger's lock. The level entry points check the level, build an event and pass it up the
 * parent chain. Each logger calls its own appenders with its lock held, until a non-additive
 * logger ends the walk. A list replaced during a dispatch is parked and let go only when that
 * logger's outermost dispatch ends. When no appender is reached at all, the internal logger
 * reports it without recursing into the report.
 */
#include "logging/logger.h"

#include <algorithm>
#include <mutex>

#include "logging/log_event.h"
#include "logging/log_exception.h"
#include "logging/log_hierarchy.h"
#include "logging/log_internal.h"
#include "platform/rtl/flag_scope.h"

namespace {

// Numbers loggers from 1 in creation order, atomically across threads.
std::uint64_t NextSerial() {
    static std::atomic<std::uint64_t> last{0};
    return ++last;
}

}  // namespace

TLogLogger::TLogLogger(std::string name)
    : appenders_(std::make_shared<const AppenderList>()), name_(std::move(name)), serial_(NextSerial()) {}

TLogLogger::~TLogLogger() = default;

TLogLogger* TLogLogger::GetLogger(std::string_view name, ILogLoggerFactory* factory) {
    return LogHierarchy().GetLogger(name, factory);
}

void TLogLogger::Log(const TLogLevel* level, std::string_view message, const std::exception* error) {
    TLogEvent event(level, this, message, error);
    CallAppenders(event);
}

void TLogLogger::Log(const TLogLevel* level, const TLogObject& message, const std::exception* error) {
    // Without a hierarchy, or without a renderer registered for the object's class, the call is
    // reported and aborted with ELogAbort.
    std::shared_ptr<ILogRenderer> renderer =
        hierarchy_ ? hierarchy_->FindRenderer(message.LogClass()) : nullptr;
    if (!renderer) {
        LogLog().Error("No renderer found for class %s", {message.LogClass().Name});
        throw ELogAbort("Operation aborted");
    }
    Log(level, renderer->Render(message), error);
}

const TLogLevel* TLogLogger::GetEffectiveLevel() const {
    for (const TLogLogger* logger = this; logger; logger = logger->parent_) {
        if (const TLogLevel* level = logger->Level())
            return level;
    }
    return TLogLevel::Debug();  // only a logger cut off from the root gets here
}

void TLogLogger::SetLevel(const TLogLevel* level) {
    level_.store(level, std::memory_order_relaxed);
}

bool TLogLogger::IsEnabledFor(const TLogLevel* level) const {
    return level->IsGreaterOrEqual(GetEffectiveLevel());
}

bool TLogLogger::PassesThreshold(const TLogLevel* level) const {
    const TLogLevel* threshold = hierarchy_ ? hierarchy_->Threshold() : nullptr;
    return !threshold || level->IsGreaterOrEqual(threshold);
}

void TLogLogger::LogFormatted(const TLogLevel* level, std::string_view format,
                              std::initializer_list<FormatArg> args, const std::exception* error) {
    std::string text;
    try {
        text = ::Format(format, args);
    } catch (const std::exception& e) {
        // A bad format is reported at error level, and the format text with the reason is then
        // logged at the requested level in place of the message.
        text = "Invalid format string: " + std::string(format) + "\r\n" + e.what();
        Error(std::string_view(text));
    }
    Log(level, text, error);
}

// Expands to the three overloads of each level method; each one looks up its level and builds an
// event or formats text only after ShouldLog accepts it.
#define LOG_LEVEL_ENTRY_POINTS(Method, LevelFn)                                             \
    void TLogLogger::Method(std::string_view message, const std::exception* error) {        \
        if (const TLogLevel* level = TLogLevel::LevelFn(); ShouldLog(level))                \
            Log(level, message, error);                                                     \
    }                                                                                       \
    void TLogLogger::Method(const TLogObject& message, const std::exception* error) {       \
        if (const TLogLevel* level = TLogLevel::LevelFn(); ShouldLog(level))                \
            Log(level, message, error);                                                     \
    }                                                                                       \
    void TLogLogger::Method(std::string_view format, std::initializer_list<FormatArg> args, \
                            const std::exception* error) {                                  \
        if (const TLogLevel* level = TLogLevel::LevelFn(); ShouldLog(level))                \
            LogFormatted(level, format, args, error);                                       \
    }

LOG_LEVEL_ENTRY_POINTS(Debug, Debug)
LOG_LEVEL_ENTRY_POINTS(Error, Error)
LOG_LEVEL_ENTRY_POINTS(Fatal, Fatal)
LOG_LEVEL_ENTRY_POINTS(Info, Info)
LOG_LEVEL_ENTRY_POINTS(Warn, Warn)

#undef LOG_LEVEL_ENTRY_POINTS

void TLogLogger::AddAppender(ILogAppenderPtr appender) {
    if (!appender)
        return;
    std::lock_guard guard(lock_);
    // A duplicate is ignored, so this logger hands each event to an appender once.
    if (std::find(appenders_->begin(), appenders_->end(), appender) != appenders_->end())
        return;
    // The list is copied and swapped rather than changed in place, because a dispatch under way
    // iterates the old list by reference.
    auto changed = std::make_shared<AppenderList>(*appenders_);
    changed->push_back(std::move(appender));
    ReplaceAppenders(std::move(changed));
}

void TLogLogger::RemoveAppender(const ILogAppenderPtr& appender) {
    std::lock_guard guard(lock_);
    auto changed = std::make_shared<AppenderList>(*appenders_);
    changed->erase(std::remove(changed->begin(), changed->end(), appender), changed->end());
    ReplaceAppenders(std::move(changed));
}

void TLogLogger::RemoveAllAppenders() {
    std::lock_guard guard(lock_);
    ReplaceAppenders(std::make_shared<const AppenderList>());
}

void TLogLogger::ReplaceAppenders(std::shared_ptr<const AppenderList> appenders) {
    // During a dispatch the old list is parked rather than released, for example when an appender
    // removes itself while handling an event.
    if (dispatchDepth_ > 0)
        retired_.push_back(std::move(appenders_));
    appenders_ = std::move(appenders);
    // The flag is only raised here; DispatchHere lowers it when it finds the list empty.
    if (!appenders_->empty())
        mayHaveAppenders_.store(true, std::memory_order_relaxed);
}

void TLogLogger::CloseAllAppenders() {
    std::lock_guard guard(lock_);
    // The snapshot keeps the list alive even if an appender's Close replaces it.
    for (const auto& appender : *AppenderSnapshot()) appender->Close();
}

std::vector<ILogAppenderPtr> TLogLogger::Appenders() const {
    return *AppenderSnapshot();
}

std::shared_ptr<const TLogLogger::AppenderList> TLogLogger::AppenderSnapshot() const {
    std::lock_guard guard(lock_);
    return appenders_;
}

void TLogLogger::CallAppenders(const TLogEvent& event) {
    // The report goes through the internal logger; without appenders of its own it must not
    // report itself again.
    thread_local bool reportingNoAppenders = false;
    // Counted on the way: where none is reached, nothing was handed anything either.
    if (DispatchUpward(event) > 0 || reportingNoAppenders)
        return;
    TFlagScope reporting(reportingNoAppenders);
    LogLog().Error("No appenders could be found for logger \"%s\"", {name_});
    LogLog().Error(std::string_view("Please initialise the AppLog system properly"));
}

// Counts a dispatch of this logger, whose lock is held; the last one to end lets the lists
// replaced meanwhile go (after the count is down, as an appender's end may log again).
class TLogLogger::DispatchScope {
  public:
    explicit DispatchScope(TLogLogger& logger) : logger_(logger) { ++logger_.dispatchDepth_; }
    ~DispatchScope() {
        // Only the outermost scope, back at depth 0, releases the parked lists; nested dispatches
        // from re-entrant logging leave them alone.
        if (--logger_.dispatchDepth_ > 0 || logger_.retired_.empty())
            return;
        // The lists are moved into a local so that retired_ is already empty when any appender is
        // destroyed; clear gives the moved-from vector a known empty state.
        const auto released = std::move(logger_.retired_);
        logger_.retired_.clear();
    }
    DispatchScope(const DispatchScope&) = delete;
    DispatchScope& operator=(const DispatchScope&) = delete;

  private:
    TLogLogger& logger_;
};

int TLogLogger::DispatchUpward(const TLogEvent& event) {
    int count = 0;
    for (TLogLogger* logger = this; logger; logger = logger->parent_) {
        // This counts the appenders reached across the chain; for example, a child with 1 appender
        // under an additive root with 2 gives 3.
        count += logger->DispatchHere(event);
        // A non-additive logger still dispatches to its own appenders before the walk stops.
        if (!logger->Additive())
            break;
    }
    return count;
}

int TLogLogger::DispatchHere(const TLogEvent& event) {
    // A relaxed read skips the lock for a logger whose list was last found empty.
    if (!mayHaveAppenders_.load(std::memory_order_relaxed))
        return 0;
    std::lock_guard guard(lock_);
    const AppenderList& appenders = *appenders_;
    if (appenders.empty()) {
        // The flag is lowered only under the lock, as ReplaceAppenders raises it, so it is never
        // left down while a non-empty list is installed.
        mayHaveAppenders_.store(false, std::memory_order_relaxed);
        return 0;
    }
    DispatchScope dispatch(*this);
    // The lock is held across every appender call, so events from different threads reach this
    // logger's appenders one at a time.
    for (const auto& appender : appenders) appender->DoAppend(event);
    return static_cast<int>(appenders.size());
}
