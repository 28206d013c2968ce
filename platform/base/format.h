#pragma once
// Fills a text's numbered placeholders: %1 to %9 stand for the arguments in
// order, wherever the language puts them, any number of times; %% is one %.
// A placeholder without its argument, and any other %, stay as written.

#include <concepts>
#include <string>
#include <string_view>
#include <vector>

std::string FormatWith(std::string_view Pattern, const std::vector<std::string>& Arguments);

namespace format_detail {
inline std::string Text(std::string_view Value) {
    return std::string(Value);
}
template <std::integral T> std::string Text(T Value) {
    return std::to_string(Value);
}
} // namespace format_detail

// Format(Tr("Column %1 is full."), 4): arguments are texts or integers.
template <typename... TArgs> std::string Format(std::string_view Pattern, const TArgs&... Args) {
    return FormatWith(Pattern, {format_detail::Text(Args)...});
}
