#pragma once
// The lines told to a screen reader, paced. A reader speaks each line as it
// comes and drops the one it was saying. A line that answers what a person
// just did (a turn, an ending, a key that reads the board) is said at once,
// with anything still waiting in front of it: the person chose to hear it
// now. A line the game tells of its own accord ("New game." after the
// ending's pause) waits until the one before it has been heard, at the
// reader's usual rate; lines that come while one waits are said together,
// in order. An answer that comes while such a line is being said carries it
// in front once more.

#include <chrono>
#include <functional>
#include <optional>
#include <string>

class TToldLines {
public:
    using TTime = std::chrono::steady_clock::time_point;
    // Says Line; returns all that the reader hears with it (the words of a
    // focus move it goes with, then Line), which is what takes time.
    using TSay = std::function<std::string(const std::string& Line)>;
    using TNow = std::function<TTime()>;

    explicit TToldLines(TSay Say, TNow Now = &std::chrono::steady_clock::now);

    // A line that answers the person, said now.
    void Answer(const std::string& Line);
    // A line of the game's own accord, said once the last has been heard.
    void Follow(const std::string& Line);

    // When what waits is due, if anything waits.
    std::optional<TTime> Due() const;
    // Says what waits, once it is due.
    void SayDue();

    // How long a reader takes to say Line at its usual rate of about three
    // words a second.
    static std::chrono::milliseconds TimeToSay(const std::string& Line);

private:
    void say(const std::string& line);

    TSay speak;
    TNow now;
    std::string waiting;
    std::string ownLine; // the last line of the game's own said, while no answer followed it
    TTime heard{};       // when the last line said will have been heard whole
};
