#pragma once
// The wall clock's milliseconds for a caller that asks many times within one (a busy log): the clock
// is read once, and then the processor's cycle counter tells, much more cheaply, when the millisecond
// may be over and the clock must be read again. What it returns is the millisecond the clock is in,
// not an estimate from the counter: the counter only decides when to look again, and it decides early
// rather than late. A step of the clock itself is seen at the next look, within the millisecond.
//
// The counter's rate is measured between looks at least CalibrationSpan apart; until it is known
// every call reads the clock. A look whose counter readings before and after the clock read lie far
// apart (the thread was preempted in between) is not used to measure it, nor a span that disagrees
// with the one before (the clock was stepped in it).
#include <algorithm>
#include <cstdint>

namespace platform {

class TMillisWindow {
  public:
    static constexpr std::int64_t NanosPerMilli = 1000000;
    static constexpr std::int64_t CalibrationSpan = 2 * NanosPerMilli;
    // The share of the time left in the millisecond that the counter may run before the next look.
    static constexpr double Margin = 0.9;
    static constexpr double RateAgreement = 0.01;

    // ticks() reads the counter, nanos() the wall clock (nanoseconds since 1970).
    template <class Ticks, class Nanos>
    std::int64_t Millis(Ticks&& ticks, Nanos&& nanos) {
        const std::uint64_t before = ticks();
        if (window_ > 0 && before - lookTicks_ < window_)  // a counter that went back looks again
            return millis_;
        const std::int64_t now = nanos();
        Look(before, ticks(), now);
        return millis_;
    }

    double TicksPerNano() const { return ticksPerNano_; }

  private:
    void Look(std::uint64_t before, std::uint64_t after, std::int64_t now) {
        millis_ = now >= 0 ? now / NanosPerMilli : (now - NanosPerMilli + 1) / NanosPerMilli;
        Calibrate(before, after, now);
        const std::int64_t left = (millis_ + 1) * NanosPerMilli - now;
        lookTicks_ = before;
        window_ = static_cast<std::uint64_t>(static_cast<double>(left) * ticksPerNano_ * Margin);
    }

    void Calibrate(std::uint64_t before, std::uint64_t after, std::int64_t now) {
        if (!hasBase_ || after < before || before < baseTicks_ || now < baseNanos_)
            return SetBase(before, after, now);
        const std::uint64_t spanTicks = before - baseTicks_;
        const std::int64_t spanNanos = now - baseNanos_;
        if (spanNanos < CalibrationSpan)
            return;
        // Both looks must pin their moment to a thousandth of the span.
        if ((after - before + baseSpread_) * 1000 < spanTicks)
            Measured(static_cast<double>(spanTicks) / static_cast<double>(spanNanos));
        SetBase(before, after, now);
    }

    // A span with a step of the clock in it measures a wrong rate, either way: a rate is taken when
    // two spans in a row agree, the lower of the two.
    void Measured(double rate) {
        if (lastRate_ > 0 && rate >= lastRate_ * (1 - RateAgreement) &&
            rate <= lastRate_ * (1 + RateAgreement))
            ticksPerNano_ = std::min(rate, lastRate_);
        lastRate_ = rate;
    }

    void SetBase(std::uint64_t before, std::uint64_t after, std::int64_t now) {
        hasBase_ = after >= before;
        baseTicks_ = before;
        baseSpread_ = after - before;
        baseNanos_ = now;
    }

    std::int64_t millis_ = 0;
    std::uint64_t lookTicks_ = 0;
    std::uint64_t window_ = 0;  // counter ticks from lookTicks_ within which the millisecond lasts
    bool hasBase_ = false;
    std::uint64_t baseTicks_ = 0;
    std::uint64_t baseSpread_ = 0;  // counter ticks between the readings around the base's clock read
    std::int64_t baseNanos_ = 0;
    double lastRate_ = 0;      // of the last span measured
    double ticksPerNano_ = 0;  // 0: not measured yet
};

}  // namespace platform
