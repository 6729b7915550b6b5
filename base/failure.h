// The base of every failure the program raises itself. A failure carries the
// text that the user is shown, and the name of its kind for the start-up
// failure report.
#pragma once

#include <stdexcept>

namespace qarvel {

class EFailure : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
  /// The failure's class name, such as "EFOpenError".
  virtual const char* KindName() const = 0;
};

}  // namespace qarvel
