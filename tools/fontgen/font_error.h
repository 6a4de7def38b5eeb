#pragma once
// Every failure of the font generator: the message names the file and what is wrong.
#include <stdexcept>
#include <string>

namespace fontgen {

struct FontError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

}  // namespace fontgen
