#pragma once
// A test suite that runs on the Qt host under the offscreen platform: one host for the whole suite,
// made before its first test and freed after its last.
#include <gtest/gtest.h>

#include <memory>

#include "tests/support/test_qt_host.h"

class QtHostTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { host = testsupport::MakeQtHost("qt_tests"); }
    static void TearDownTestSuite() { host.reset(); }

    static inline std::unique_ptr<platform::ui::QtHost> host;
};
