#pragma once
// The exception being handled, for the error displays: call inside a catch
// block. One that is no std::exception is passed as "Unknown error".
#include <exception>

namespace ui {

void WithCurrentException(void (*Fn)(const std::exception& E));

} // namespace ui
