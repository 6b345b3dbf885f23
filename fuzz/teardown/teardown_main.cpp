// One teardown order a run: `sanitize_teardown <case>`. The case's status is the program's; a use
// of freed memory or a crash on the way out is the sanitizers' report and a status other than 0.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "fuzz/teardown/teardown_cases.h"

namespace teardown {

void Require(bool condition, const std::string& what) {
    if (condition)
        return;
    std::fprintf(stderr, "teardown case not set up: %s\n", what.c_str());
    std::exit(2);
}

}  // namespace teardown

int main(int argc, char** argv) {
    const std::string wanted = argc == 2 ? argv[1] : "";
    for (const auto& cases :
         {teardown::FormCases(), teardown::ConnectionCases(), teardown::StaticFormCases()})
        for (const teardown::Case& c : cases)
            if (c.name == wanted)
                return c.run();
    std::fprintf(stderr, "usage: sanitize_teardown <case>\n");
    return 2;
}
