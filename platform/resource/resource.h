#pragma once
// The program's own embedded resources, found by type and name ("WAVE" and
// "RSTART", "FORM" and "TForm1"). Nothing is read from disk.

#include <cstddef>
#include <span>
#include <string_view>

#include "platform/base/win_types.h"

// The module handle of the program itself, for calls that name it.
extern const HINSTANCE HInstance;

// The bytes of a resource, in place inside the executable; empty when there
// is no such resource. The span stays valid for the life of the process.
std::span<const std::byte> FindResourceData(std::string_view type, std::string_view name);
