#include "ui/told_lines.h"

#include <algorithm>

namespace {
constexpr int MS_A_WORD = 333;
} // namespace

TToldLines::TToldLines(TSay Say, TNow Now) : sayLine(std::move(Say)), now(std::move(Now)) {}

std::chrono::milliseconds TToldLines::TimeToSay(const std::string& Line) {
    const auto words = std::count(Line.begin(), Line.end(), ' ') + 1;
    return std::chrono::milliseconds(words * MS_A_WORD);
}

void TToldLines::Tell(const std::string& Line) {
    waiting = waiting.empty() ? Line : waiting + " " + Line;
    SayDue();
}

void TToldLines::Answer(const std::string& Line) {
    say(waiting.empty() ? Line : waiting + " " + Line);
    waiting.clear();
}

std::optional<TToldLines::TTime> TToldLines::Due() const {
    if (waiting.empty())
        return std::nullopt;
    return heard;
}

void TToldLines::SayDue() {
    if (waiting.empty() || now() < heard)
        return;
    say(waiting);
    waiting.clear();
}

void TToldLines::say(const std::string& line) {
    sayLine(line);
    heard = now() + TimeToSay(line);
}
