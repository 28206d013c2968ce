#pragma once
// The component library's own errors. They derive from std::runtime_error so
// the application's default error report shows any of them by what().
// Standard library only: the form description's parser throws from here too.

#include <stdexcept>
#include <string>
#include <utility>

class EInvalidCast : public std::runtime_error {
public:
    EInvalidCast() : std::runtime_error("Invalid class typecast") {}
};

// A menu item added where it cannot go, or asked for by a wrong index, or
// one item more than the command identifiers allow.
class EMenuError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A form could not be made from its description: a name that does not
// resolve, a value of the wrong kind, a resource that is missing or unreadable.
// The reader's messages name the form, the component, the property and the
// line.
class EReadError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A form description that does not parse. Component and Property name what
// was being read when the text stopped making sense, empty before the first
// object's class or outside a property's value.
class EParserError : public std::runtime_error {
public:
    EParserError(int Line, std::string Reason, std::string Component = {},
                 std::string Property = {})
        : std::runtime_error("line " + std::to_string(Line) + ": " + Reason), line(Line),
          reason(std::move(Reason)), component(std::move(Component)),
          property(std::move(Property)) {}

    int Line() const { return line; }
    const std::string& Reason() const { return reason; }
    const std::string& Component() const { return component; }
    const std::string& Property() const { return property; }

private:
    int line;
    std::string reason;
    std::string component;
    std::string property;
};
