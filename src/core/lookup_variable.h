#pragma once
// How settings read the environment: a variable's value, or null when it is unset. The process's
// own environment in the program; a table of values in tests.
#include <functional>

namespace twl {

using LookupVariable = std::function<const char*(const char* name)>;

}  // namespace twl
