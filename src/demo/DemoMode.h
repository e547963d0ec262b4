#pragma once

#include <optional>

// Demo mode: "--demo" among the process's arguments. Decided once per process.
namespace DemoMode {

bool isActive();

// Test code only: fixes the answer; nothing gives the arguments' answer back.
void setOverride(std::optional<bool> active);

} // namespace DemoMode
