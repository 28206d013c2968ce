#pragma once
// The lines told to a screen reader, paced. A reader speaks each line as it
// comes and drops the one it was saying, so a line the game tells of itself
// (a turn, an ending, "New game.") waits until the one before it has been
// heard, at the reader's usual rate; lines that come while one waits are
// said together, in order. A line a person asks for with a key is said at
// once, after what waits: the person chose to hear it now.

#include <chrono>
#include <functional>
#include <optional>
#include <string>

class TToldLines {
public:
    using TTime = std::chrono::steady_clock::time_point;
    using TSay = std::function<void(const std::string& Line)>;
    using TNow = std::function<TTime()>;

    explicit TToldLines(TSay Say, TNow Now = &std::chrono::steady_clock::now);

    // A line of the game's own.
    void Tell(const std::string& Line);
    // A line asked for by a key.
    void Answer(const std::string& Line);

    // When what waits is due, if anything waits.
    std::optional<TTime> Due() const;
    // Says what waits, once it is due.
    void SayDue();

    // How long a reader takes to say Line at its usual rate of about three
    // words a second.
    static std::chrono::milliseconds TimeToSay(const std::string& Line);

private:
    void say(const std::string& line);

    TSay sayLine;
    TNow now;
    std::string waiting;
    TTime heard{}; // when the last line said will have been heard whole
};
