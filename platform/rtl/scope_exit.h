#pragma once
// Undo work when a scope ends. TScopeExit undoes however the scope ends; TScopeFail undoes only when
// the scope is left by an exception, taking back what a failed step left half done while a normal
// end keeps it. No undo raises from a destructor: while an exception leaves the scope, the undo's own
// failure is dropped so that the first one goes on; on a normal end it goes to the runtime's
// exception report. Where the caller must hear of a failing undo, the scope calls UndoNow on each
// normal way out (its end and every early return), which raises as the same call after the scope would.
#include <exception>
#include <utility>

namespace scope_detail {

// The undo's failure on a normal end of its scope: reported, since no caller can take it there.
void ReportUndoFailure(std::exception_ptr error) noexcept;

template <class Undo>
void UndoQuietly(Undo& undo, bool unwinding) noexcept {
    try {
        undo();
    } catch (...) {
        // While unwinding, the exception that leaves the scope is the one to report.
        if (!unwinding)
            ReportUndoFailure(std::current_exception());
    }
}

}  // namespace scope_detail

template <class Undo>
class TScopeExit {
  public:
    explicit TScopeExit(Undo undo) : undo_(std::move(undo)) {}
    ~TScopeExit() {
        if (armed_)
            scope_detail::UndoQuietly(undo_, std::uncaught_exceptions() != exceptions_);
    }
    TScopeExit(const TScopeExit&) = delete;
    TScopeExit& operator=(const TScopeExit&) = delete;

    // Undoes now, letting the undo's failure reach the caller. The undo runs once: neither a second
    // call nor the end of the scope repeats it, also when it failed.
    void UndoNow() {
        if (std::exchange(armed_, false))
            undo_();
    }

  private:
    Undo undo_;
    int exceptions_ = std::uncaught_exceptions();
    bool armed_ = true;
};

template <class Undo>
class TScopeFail {
  public:
    explicit TScopeFail(Undo undo) : undo_(std::move(undo)) {}
    ~TScopeFail() {
        if (std::uncaught_exceptions() != exceptions_)
            scope_detail::UndoQuietly(undo_, true);
    }
    TScopeFail(const TScopeFail&) = delete;
    TScopeFail& operator=(const TScopeFail&) = delete;

  private:
    Undo undo_;
    int exceptions_ = std::uncaught_exceptions();
};
