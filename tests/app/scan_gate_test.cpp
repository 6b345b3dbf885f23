#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/scan_gate.h"
#include "platform/ui/virtual_keys.h"

namespace {

// What happens at a time: a key (its character; '\r' is Enter, 'S' Shift) or, for '|', the box
// emptied with the queued keys dropped.
struct Step {
    char what;
    DWORD time;
};

// The characters of text, a key every 20 ms from start.
std::vector<Step> Keys(const std::string& text, DWORD start) {
    std::vector<Step> steps;
    for (char c : text) steps.push_back({c, start}), start += 20;
    return steps;
}

std::vector<Step> operator+(std::vector<Step> a, const std::vector<Step>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

std::vector<Step> CutAt(DWORD time) {
    return {{'|', time}};
}

WORD KeyOf(char c) {
    return c == '\r' ? VK_RETURN : c == 'S' ? VK_SHIFT : static_cast<WORD>(c);
}

// The keys that pass, as their characters.
std::string Passed(const std::vector<Step>& steps) {
    TScanGate gate;
    std::string passed;
    for (const Step& step : steps) {
        if (step.what == '|')
            gate.Cut(step.time);
        else if (gate.Key(KeyOf(step.what), step.time))
            passed += step.what;
    }
    return passed;
}

TEST(ScanGate, ACutScanIsDroppedUpToItsEnterAndTheNextOnePasses) {
    const struct {
        const char* what;
        std::vector<Step> steps;
        std::string passed;
    } cases[] = {
        {"no cut: every key passes", Keys("1234\r5678\r", 0), "1234\r5678\r"},
        {"cut inside a scan: its rest up to Enter is dropped, the scan right after passes",
         Keys("12", 0) + CutAt(30) + Keys("34\r5678\r", 40), "125678\r"},
        {"cut after a scan's Enter: the next scan is whole", Keys("12\r", 0) + CutAt(50) + Keys("34\r", 60),
         "12\r34\r"},
        {"cut before any key", CutAt(0) + Keys("34\r", 10), "34\r"},
        {"a second cut inside the dropped rest",
         Keys("12", 0) + CutAt(30) + Keys("3", 40) + CutAt(50) + Keys("4\r56\r", 60), "1256\r"},
        {"no Enter: the rest of the cut scan goes on while its keys come",
         Keys("12", 0) + CutAt(30) + Keys("3456", 40), "12"},
        {"no Enter: a pause of more than a second ends the cut scan",
         Keys("12", 0) + CutAt(30) + Keys("34", 40) + Keys("5678", 1100), "125678"},
        {"no Enter: keys a second before the cut began no scan that it cuts",
         Keys("12", 0) + CutAt(1100) + Keys("34", 1110), "1234"},
        {"Shift alone begins no scan", Keys("S", 0) + CutAt(10) + Keys("5\r", 20), "S5\r"},
    };
    for (const auto& c : cases) EXPECT_EQ(Passed(c.steps), c.passed) << c.what;
}

// The tick count wraps after 49.7 days; a scan across the wrap is still one scan.
TEST(ScanGate, TimesAcrossTheTickCountWrap) {
    EXPECT_EQ(Passed(Keys("12", 0xFFFFFFD0u) + CutAt(0xFFFFFFF0u) + Keys("34\r56\r", 5)), "1256\r");
}

}  // namespace
