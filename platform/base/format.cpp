/*
 * Copies the pattern one character at a time, replacing %% and each %1 to %9 that has an argument
 * and passing everything else through unchanged.
 */
#include "platform/base/format.h"

std::string FormatWith(std::string_view Pattern, const std::vector<std::string>& Arguments) {
    std::string result;
    result.reserve(Pattern.size());
    for (std::size_t i = 0; i < Pattern.size(); ++i) {
        const char c = Pattern[i];
        const char next = i + 1 < Pattern.size() ? Pattern[i + 1] : '\0';
        if (c == '%' && next == '%') {
            result += '%';
            ++i;
        } else if (c == '%' && next >= '1' && next <= '9' &&
                   std::size_t(next - '1') < Arguments.size()) {
            // With two arguments, "%2" takes Arguments[1], while "%3" is copied as written.
            result += Arguments[std::size_t(next - '1')];
            ++i;
        } else {
            result += c;
        }
    }
    return result;
}
