// Undo work at the end of a scope: it runs on every way out (or only on the way out by an exception),
// a failing undo never raises from the end of the scope but is reported there, UndoNow lets it reach
// the caller, and while the scope's own failure unwinds, that failure is the one the caller gets.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <type_traits>

#include "platform/rtl/runtime.h"
#include "platform/rtl/scope_exit.h"
#include "platform/rtl/string_list.h"
#include "platform/rtl/update_scope.h"

namespace {

// Collects what the runtime's exception report receives while it lives.
class ReportedErrors {
  public:
    ReportedErrors()
        : previous_(platform::Runtime().Exceptions.SetHandler([this](TObject*, std::exception_ptr error) {
              try {
                  std::rethrow_exception(error);
              } catch (const std::exception& e) {
                  texts_ += e.what();
              }
          })) {}
    ~ReportedErrors() { platform::Runtime().Exceptions.SetHandler(previous_); }
    const std::string& Texts() const { return texts_; }

  private:
    platform::ExceptionHook::Handler previous_;
    std::string texts_;
};

struct ScopeExitCase {
    bool bodyRaises;
    bool undoRaises;
    bool undoNow;
    const char* caught;
    const char* reported;
};

std::string Outcome(const ScopeExitCase& c, int& Undone) {
    try {
        TScopeExit undo([&] {
            ++Undone;
            if (c.undoRaises)
                throw std::runtime_error("undo");
        });
        if (c.bodyRaises)
            throw std::runtime_error("body");
        if (c.undoNow) {
            undo.UndoNow();
            undo.UndoNow();
        }
    } catch (const std::exception& e) {
        return e.what();
    }
    return "none";
}

static_assert(std::is_nothrow_destructible_v<TScopeExit<void (*)()>>);

TEST(ScopeExit, UndoesOnceOnEveryWayOutAndNoFailureIsLost) {
    const ScopeExitCase cases[] = {
        {false, false, false, "none", ""},    {true, false, false, "body", ""},
        {false, true, false, "none", "undo"}, {true, true, false, "body", ""},
        {false, false, true, "none", ""},     {false, true, true, "undo", ""},
    };
    for (const ScopeExitCase& c : cases) {
        SCOPED_TRACE(std::string(c.bodyRaises ? "body raises" : "body ends") +
                     (c.undoRaises ? ", undo raises" : "") + (c.undoNow ? ", undone now" : ""));
        const ReportedErrors reported;
        int undone = 0;
        EXPECT_EQ(Outcome(c, undone), c.caught);
        EXPECT_EQ(undone, 1);
        EXPECT_EQ(reported.Texts(), c.reported);
    }
}

// The undo runs only on the way out by an exception; the body's failure is the one the caller gets.
TEST(ScopeFail, UndoesOnlyWhenTheScopeFails) {
    struct Case {
        bool bodyRaises;
        bool undoRaises;
        const char* caught;
        int undone;
    };
    const Case cases[] = {
        {false, false, "none", 0},
        {false, true, "none", 0},
        {true, false, "body", 1},
        {true, true, "body", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.bodyRaises ? "body raises" : "body ends") +
                     (c.undoRaises ? ", undo raises" : ""));
        int undone = 0;
        std::string caught = "none";
        try {
            const TScopeFail undo([&] {
                ++undone;
                if (c.undoRaises)
                    throw std::runtime_error("undo");
            });
            if (c.bodyRaises)
                throw std::runtime_error("body");
        } catch (const std::exception& e) {
            caught = e.what();
        }
        EXPECT_EQ(caught, c.caught);
        EXPECT_EQ(undone, c.undone);
    }
}

// A scope that ends normally inside a handler that is still running for an earlier exception keeps
// its work: only exceptions thrown after the scope began count.
TEST(ScopeFail, AnExceptionAlreadyBeingHandledIsNotTheScopesFailure) {
    int undone = 0;
    struct Unwinder {
        int& undone;
        ~Unwinder() {
            const TScopeFail undo([this] { ++undone; });
        }
    };
    try {
        Unwinder unwinder{undone};
        throw std::runtime_error("earlier");
    } catch (const std::exception&) {
    }
    EXPECT_EQ(undone, 0);
}

// Nested brackets send one notice, at the outermost end, also when the work inside fails.
TEST(UpdateScope, EndsTheUpdateOnEveryWayOut) {
    TStringList list;
    int changes = 0;
    list.OnChange = [&] { ++changes; };
    EXPECT_THROW(
        {
            const auto outer = UpdateScope(list);
            const auto inner = UpdateScope(list);
            list.Add("a");
            EXPECT_EQ(changes, 0);
            throw std::runtime_error("work");
        },
        std::runtime_error);
    EXPECT_EQ(changes, 1);
    list.Add("b");
    EXPECT_EQ(changes, 2);
}

// A change handler that fails at the end of an update reaches the caller of the change, as it
// would without the bracket, and is not reported a second time.
TEST(UpdateScope, AFailingChangeNoticeReachesTheCaller) {
    TStringList list;
    list.OnChange = [] { throw std::runtime_error("notice"); };
    const ReportedErrors reported;
    EXPECT_THROW(list.SetCommaText("a,b"), std::runtime_error);
    EXPECT_EQ(list.Count(), 2);
    EXPECT_EQ(reported.Texts(), "");
}

}  // namespace
