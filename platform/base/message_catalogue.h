#pragma once
// A compiled message catalogue (the .mo files msgfmt writes) and the choice
// of a language from the environment, as desktop programs make it.

#include <cstddef>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>

// The translations of one language, read once from a catalogue's bytes.
// A message with a context is found by "context\x04text", as msgfmt keys it.
class TMessageCatalogue {
public:
    TMessageCatalogue() = default;
    // Bytes that are not a catalogue (wrong magic number, tables or strings
    // beyond the end) give an empty catalogue, which translates nothing.
    explicit TMessageCatalogue(std::span<const std::byte> Mo);

    // The translation of Text, or nothing when the catalogue has none or an
    // empty one. The header entry (the empty text) is never a translation.
    std::optional<std::string_view> Find(std::string_view Text) const;
    std::optional<std::string_view> Find(std::string_view Context, std::string_view Text) const;
    std::size_t Size() const { return messages.size(); }

private:
    std::unordered_map<std::string, std::string> messages;
};

// The language to show, as a catalogue name ("de", "pt_BR"), or "" for
// English, the texts as written. LANGUAGE is a colon-separated list of
// preferences whose first language we have wins ("en", "C" and "POSIX" are
// English, which we always have); without one, the first of LC_ALL,
// LC_MESSAGES and LANG that is set decides. A locale name loses its
// codeset and modifier ("de_DE.UTF-8@euro" is de_DE), then is tried whole
// and as its bare language (de_DE, then de). Have says whether a catalogue
// of that name exists.
using TGetEnvironment = std::function<const char*(const char* Name)>;
std::string ChooseLanguage(const TGetEnvironment& GetEnvironment,
                           const std::function<bool(std::string_view Language)>& Have);
