#pragma once
// The teardown orders a program may give the libraries' objects, one case a run: each case returns
// the program's status, and the sanitizers report what it touches after it is freed.
#include <functional>
#include <string>
#include <vector>

namespace teardown {

struct Case {
    std::string name;
    std::function<int()> run;
};

// Combo boxes freed after their list was dropped down; data sources freed before their controls.
std::vector<Case> FormCases();
// A connection, a transaction and a dataset held by globals, still connected when main returns.
std::vector<Case> ConnectionCases();
// Forms and controls held by globals, freed after the application object and Qt are gone.
std::vector<Case> StaticFormCases();

// Fails the case (status 2, with the reason) when a step did not do what the case needs.
void Require(bool condition, const std::string& what);

}  // namespace teardown
