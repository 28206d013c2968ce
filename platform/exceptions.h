#pragma once
// The component library's own errors. They derive from std::runtime_error so
// the application's default error report shows any of them by what().

#include <stdexcept>

class EInvalidCast : public std::runtime_error {
public:
    EInvalidCast() : std::runtime_error("Invalid class typecast") {}
};
