#pragma once

// The engine over the simulated bus with the shipped application folder, a real
// profile database in a temporary folder and a recording view. EngineTest<ManualClock>
// runs the task functions on the test thread with time that only moves when something
// waits; the worker tests use the system clock, because the real worker thread must run.

#include <gtest/gtest.h>

#include "support/EngineWorld.h"

namespace quillora::testing {

template <typename ClockType>
class EngineTest : public ::testing::Test, public EngineWorld<ClockType> {};

}  // namespace quillora::testing
