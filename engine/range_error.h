#pragma once
// The range error that a failed board index check raises. It derives from
// std::runtime_error so that the application's default error report, which
// shows what() of any std::exception, needs to know nothing of the engine.

#include <stdexcept>

class ERangeError : public std::runtime_error {
public:
    ERangeError() : std::runtime_error("Range check error") {}
};
