#include "ui/told_lines.h"

#include <algorithm>

namespace {
constexpr int MS_A_WORD = 333;
// A reader names a notification's role before its words ("notification").
constexpr int WORDS_BEFORE_A_LINE = 1;
} // namespace

TToldLines::TToldLines(TSay Say, TNow Now) : speak(std::move(Say)), now(std::move(Now)) {}

std::chrono::milliseconds TToldLines::TimeToSay(const std::string& Line) {
    const auto words = std::count(Line.begin(), Line.end(), ' ') + 1 + WORDS_BEFORE_A_LINE;
    return std::chrono::milliseconds(words * MS_A_WORD);
}

void TToldLines::Follow(const std::string& Line) {
    waiting = waiting.empty() ? Line : waiting + " " + Line;
    SayDue();
}

// A line of the game's own that is still being said when an answer comes
// (a move typed in the pause plays as soon as "New game." is told) is said
// again in front of it, so that it is heard whole.
void TToldLines::Answer(const std::string& Line) {
    std::string before = waiting;
    if (before.empty() && now() < heard)
        before = ownLine;
    waiting.clear();
    ownLine.clear();
    say(before.empty() ? Line : before + " " + Line);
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
    ownLine = std::move(waiting);
    waiting.clear();
}

void TToldLines::say(const std::string& line) {
    const std::string said = speak(line);
    heard = now() + TimeToSay(said);
}
