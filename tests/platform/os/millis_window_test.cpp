#include "platform/os/millis_window.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace {

using platform::TMillisWindow;

constexpr std::int64_t Milli = TMillisWindow::NanosPerMilli;

// A machine whose time the test moves: a cycle counter at Rate ticks per nanosecond and a wall clock
// that may be stepped; a clock read may be held up, as a preempted thread's is.
struct FakeMachine {
    double Rate = 2.5;
    std::int64_t Elapsed = 0;  // true nanoseconds since the counter started
    std::int64_t WallAtStart = 1700000000123456789;
    std::int64_t Step = 0;           // added to the wall clock
    std::int64_t DelayNextRead = 0;  // true nanoseconds the next clock read takes
    int Reads = 0;

    std::int64_t Wall() const { return WallAtStart + Elapsed + Step; }
    std::int64_t WallMillis() const { return Wall() / Milli; }
    std::int64_t Millis(TMillisWindow& window) {
        return window.Millis(
            [this] { return static_cast<std::uint64_t>(static_cast<double>(Elapsed) * Rate); },
            [this] {
                ++Reads;
                Elapsed += DelayNextRead / 2;
                const std::int64_t now = Wall();
                Elapsed += DelayNextRead - DelayNextRead / 2;
                DelayNextRead = 0;
                return now;
            });
    }
};

std::int64_t Instant(std::int64_t, int) {
    return 0;
}

struct Scenario {
    std::string Name;
    double Rate;
    std::int64_t MaxGap;                                        // nanoseconds between calls: 1 .. MaxGap
    std::int64_t (*ReadDelay)(std::int64_t elapsed, int call);  // how long a clock read takes
    std::int64_t StepAt;                                        // true time of a clock step (0: none)
    std::int64_t StepBy;
};

// Every call returns the millisecond the wall clock is in at that call, however the calls are spaced
// and whatever the counter's rate; a read held up mid-look does not skew what is measured. After a
// clock step the new time shows within a millisecond. The clock is read about once per millisecond.
TEST(MillisWindow, ReturnsTheClocksMillisecondAndReadsItAboutOncePerMillisecond) {
    const std::vector<Scenario> scenarios{
        {"dense calls", 2.5, 400, Instant, 0, 0},
        {"slow counter", 0.4, 400, Instant, 0, 0},
        {"fast counter, sparse calls", 3.7, 300000, Instant, 0, 0},
        {"every third read held up", 2.5, 400,
         [](std::int64_t, int call) { return call % 3 ? 0 : Milli / 2; }, 0, 0},
        // Each look pinned later than the one before it: every span measured alike, and too short.
        {"reads held up less and less", 2.5, 400,
         [](std::int64_t elapsed, int) {
             return std::max<std::int64_t>(0, 2 * (Milli - elapsed * 15 / 100));
         },
         0, 0},
        {"clock stepped back while the rate is measured", 2.5, 400, Instant, 3 * Milli, -1500000},
        {"clock stepped forward later", 2.5, 400, Instant, 40 * Milli, 2 * Milli + 77},
        {"clock stepped back later", 1.3, 400, Instant, 40 * Milli, -7 * Milli - 3},
        {"clock stepped back a little later", 2.5, 400, Instant, 40 * Milli, -600000},
    };
    for (const Scenario& s : scenarios) {
        SCOPED_TRACE(s.Name);
        FakeMachine machine;
        machine.Rate = s.Rate;
        TMillisWindow window;
        std::mt19937_64 random(42);
        std::uniform_int_distribution<std::int64_t> gap(1, s.MaxGap);
        int call = 0, readsUnmeasured = 0;
        while (machine.Elapsed < 200 * Milli) {
            if (window.TicksPerNano() == 0)
                readsUnmeasured = machine.Reads;
            machine.Elapsed += gap(random);
            const bool stepped = s.StepAt > 0 && machine.Elapsed >= s.StepAt;
            machine.Step = stepped ? s.StepBy : 0;
            const int readsBefore = machine.Reads;
            machine.DelayNextRead = s.ReadDelay(machine.Elapsed, ++call);
            const std::int64_t expected = machine.WallMillis();
            const std::int64_t got = machine.Millis(window);
            if (machine.Reads > readsBefore)
                continue;  // a read returns what it read, held up or not
            if (stepped && machine.Elapsed < s.StepAt + Milli)
                continue;  // the millisecond before the step may still show
            ASSERT_EQ(got, expected) << "at " << machine.Elapsed << " ns";
        }
        EXPECT_GT(window.TicksPerNano(), 0);
        EXPECT_LE(window.TicksPerNano(), s.Rate * 1.002);
        // Each look leaves the counter a share of the rest of the millisecond, so a few looks each.
        EXPECT_LT(machine.Reads - readsUnmeasured, 200 * 8);
    }
}

// Until the counter's rate is known every call reads the clock; a counter that runs backwards (the
// thread moved to a processor whose counter is behind) reads it too.
TEST(MillisWindow, ReadsTheClockUntilTheRateIsKnownAndWhenTheCounterGoesBack) {
    FakeMachine machine;
    TMillisWindow window;
    for (int i = 0; i < 10; ++i) {
        machine.Elapsed += 100;
        EXPECT_EQ(machine.Millis(window), machine.WallMillis());
    }
    EXPECT_EQ(machine.Reads, 10);

    while (window.TicksPerNano() == 0 && machine.Elapsed < 100 * Milli) {
        machine.Elapsed += 1000;
        machine.Millis(window);
    }
    ASSERT_GT(window.TicksPerNano(), 0);
    machine.Elapsed += (Milli - machine.Wall() % Milli) + 10;  // just into a new millisecond
    machine.Millis(window);
    const int reads = machine.Reads;
    machine.Elapsed += 100;
    machine.Millis(window);
    EXPECT_EQ(machine.Reads, reads) << "within the millisecond the counter decides";

    machine.Rate /= 2;  // the counter now reads lower than before
    machine.Millis(window);
    EXPECT_EQ(machine.Reads, reads + 1);
}

}  // namespace
