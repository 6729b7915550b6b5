// The text of the failure that an action raises, for tests that compare it.
#pragma once

#include <gtest/gtest.h>

#include <string>

namespace qarvel::testing {

/// Runs `action` and returns the text of the `Failure` it throws; fails the
/// current test when it throws none.
template <typename Failure, typename Action>
std::string FailureText(Action action) {
  try {
    action();
  } catch (const Failure& failure) {
    return failure.what();
  }
  ADD_FAILURE() << "no failure";
  return {};
}

}  // namespace qarvel::testing
