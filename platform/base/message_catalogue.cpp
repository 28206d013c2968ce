/*
 * Reads a compiled catalogue through TMoReader, which takes the byte order from the magic number
 * and checks every table entry against the end. The constructor copies each original and its
 * translation into a map, or keeps none if any entry lies outside. ChooseLanguage walks LANGUAGE's
 * preferences, then the first locale variable that is set, and catalogueFor turns each into a
 * catalogue name, English or nothing.
 */
#include "platform/base/message_catalogue.h"

#include <cstdint>
#include <cstring>
#include <vector>

namespace {

constexpr std::uint32_t MO_MAGIC = 0x950412de;
constexpr char CONTEXT_SEPARATOR = '\x04';

// Reverses the four bytes: 0x11223344 becomes 0x44332211.
std::uint32_t swapped(std::uint32_t value) {
    return (value >> 24) | ((value >> 8) & 0xFF00) | ((value << 8) & 0xFF0000) | (value << 24);
}

// The catalogue's words in the byte order its magic number shows.
class TMoReader {
public:
    explicit TMoReader(std::span<const std::byte> bytes) : bytes(bytes) {
        // Bytes too short for the header leave valid false, so the constructor reads no counts or
        // tables.
        if (bytes.size() < 28)
            return;
        const std::uint32_t magic = raw(0);
        // The magic read reversed means the other byte order, and swap then makes every Word
        // reverse its bytes.
        if (magic == MO_MAGIC)
            valid = true;
        else if (magic == swapped(MO_MAGIC))
            valid = swap = true;
    }

    bool Valid() const { return valid; }

    std::uint32_t Word(std::size_t offset) const {
        return swap ? swapped(raw(offset)) : raw(offset);
    }

    // The string a (length, offset) table entry names, if it lies inside.
    std::optional<std::string_view> String(std::size_t entry) const {
        if (entry + 8 > bytes.size())
            return std::nullopt;
        const std::size_t length = Word(entry), offset = Word(entry + 4);
        // Testing offset first keeps the size minus offset from wrapping; with 100 bytes, offset
        // 90 and length 10 are refused, since the NUL would be byte 100.
        if (offset > bytes.size() || length >= bytes.size() - offset)
            return std::nullopt; // the terminating NUL must lie inside too
        return std::string_view(reinterpret_cast<const char*>(bytes.data()) + offset, length);
    }

private:
    std::uint32_t raw(std::size_t offset) const {
        std::uint32_t value = 0;
        // A word past the end reads as 0 instead of reading outside the span.
        if (offset + 4 <= bytes.size())
            std::memcpy(&value, bytes.data() + offset, 4);
        return value;
    }

    std::span<const std::byte> bytes;
    bool valid = false;
    bool swap = false;
};

// "de_DE.UTF-8@euro" -> "de_DE"
std::string_view localeLanguage(std::string_view locale) {
    // With neither '.' nor '@', find gives npos and the name stays whole.
    return locale.substr(0, locale.find_first_of(".@"));
}

bool isEnglish(std::string_view language) {
    return language == "C" || language == "POSIX" || language == "en" ||
           language.starts_with("en_");
}

// The catalogue for one preference: itself, then its bare language.
std::optional<std::string> catalogueFor(std::string_view preference,
                                        const std::function<bool(std::string_view)>& have) {
    const std::string_view language = localeLanguage(preference);
    if (language.empty())
        return std::nullopt;
    // English gives an empty name rather than nothing, so the search stops here instead of trying
    // later preferences.
    if (isEnglish(language))
        return std::string();
    if (have(language))
        return std::string(language);
    // pt_BR becomes pt; a name without '_' is its own bare language and is not asked for twice.
    const std::string_view bare = language.substr(0, language.find('_'));
    if (bare != language && have(bare))
        return std::string(bare);
    return std::nullopt;
}

} // namespace

TMessageCatalogue::TMessageCatalogue(std::span<const std::byte> Mo) {
    const TMoReader reader(Mo);
    if (!reader.Valid())
        return;
    const std::uint32_t count = reader.Word(8);
    const std::size_t originals = reader.Word(12), translations = reader.Word(16);
    for (std::uint32_t i = 0; i < count; ++i) {
        const auto original = reader.String(originals + 8 * std::size_t(i));
        const auto translation = reader.String(translations + 8 * std::size_t(i));
        // One entry outside the bytes empties the whole catalogue, not just that message.
        if (!original || !translation) {
            messages.clear();
            return;
        }
        if (original->empty() || translation->empty())
            continue;
        // A plural's forms follow its text after a NUL; only the first of
        // each is used.
        messages.emplace(original->substr(0, original->find('\0')),
                         translation->substr(0, translation->find('\0')));
    }
}

std::optional<std::string_view> TMessageCatalogue::Find(std::string_view Text) const {
    // The map's key is std::string, so the view is copied into one for the lookup.
    const auto found = messages.find(std::string(Text));
    if (found == messages.end())
        return std::nullopt;
    return std::string_view(found->second);
}

std::optional<std::string_view> TMessageCatalogue::Find(std::string_view Context,
                                                        std::string_view Text) const {
    std::string key(Context);
    // Context Menu and text Open look up Menu, the separator, then Open.
    key += CONTEXT_SEPARATOR;
    key += Text;
    return Find(key);
}

std::string ChooseLanguage(const TGetEnvironment& GetEnvironment,
                           const std::function<bool(std::string_view Language)>& Have) {
    auto value = [&](const char* name) {
        const char* text = GetEnvironment(name);
        return std::string_view(text == nullptr ? "" : text);
    };
    std::string_view preferences = value("LANGUAGE");
    while (!preferences.empty()) {
        const std::size_t colon = preferences.find(':');
        const std::string_view preference = preferences.substr(0, colon);
        // After the last preference the list is used up; an empty one, as in "de::fr", gives
        // nothing and is passed over.
        preferences = colon == std::string_view::npos ? "" : preferences.substr(colon + 1);
        if (auto language = catalogueFor(preference, Have))
            return *language;
    }
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const std::string_view locale = value(name);
        // The first variable that is set decides even without a catalogue: LC_ALL=fr_FR with no fr
        // gives English, whatever LANG says.
        if (!locale.empty())
            return catalogueFor(locale, Have).value_or(std::string());
    }
    return {};
}
