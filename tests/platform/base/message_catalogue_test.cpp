// Catalogues as msgfmt writes them, the language a desktop's environment
// asks for, and placeholders filled in each language's order.

#include <cstdint>
#include <cstring>
#include <gtest/gtest.h>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/base/format.h"
#include "platform/base/message_catalogue.h"

namespace {

// A .mo file laid out by hand: header, the two tables of (length, offset),
// then the strings, each ending in a NUL. Little-endian unless told.
std::vector<std::byte> moFile(const std::vector<std::pair<std::string, std::string>>& messages,
                              bool bigEndian = false) {
    std::vector<std::byte> bytes;
    // Appends a 32-bit value in the chosen byte order: the shifts run 24, 16, 8, 0 for big-endian
    // and 0, 8, 16, 24 otherwise, so the magic number in little-endian starts with the byte 0xde.
    auto word = [&](std::uint32_t value) {
        for (int i = 0; i < 4; ++i) {
            const int shift = bigEndian ? 24 - 8 * i : 8 * i;
            bytes.push_back(std::byte((value >> shift) & 0xFF));
        }
    };
    const std::uint32_t count = std::uint32_t(messages.size());
    // The header is seven words, or 28 bytes, and each table entry is two words; with GERMAN's
    // four messages the tables start at 28 and 60 and the strings at 92.
    const std::uint32_t originals = 28, translations = originals + 8 * count;
    std::uint32_t offset = translations + 8 * count;
    // The format's magic number; reading it in the other byte order is how a reader tells a
    // big-endian file.
    word(0x950412de);
    word(0);
    word(count);
    word(originals);
    word(translations);
    // A hash table of size zero at offset zero, so lookups rely on the two tables.
    word(0);
    word(0);
    std::string strings;
    // All originals come first, then all translations, so the strings follow the tables in the
    // same order.
    for (bool translation : {false, true})
        for (const auto& [original, translated] : messages) {
            const std::string& text = translation ? translated : original;
            word(std::uint32_t(text.size()));
            // The offset points at the string's first byte and the length excludes its NUL.
            word(offset + std::uint32_t(strings.size()));
            strings += text;
            strings += '\0';
        }
    for (char c : strings)
        bytes.push_back(std::byte(c));
    return bytes;
}

// The empty original carries the catalogue header, "\x04" joins a context to its message, and the
// last message has no translation. Each literal is split after "\x9f" because a hex escape would
// otherwise swallow the hex digit 'e' that follows.
const std::vector<std::pair<std::string, std::string>> GERMAN = {
    {"", "Content-Type: text/plain; charset=UTF-8\n"},
    {"&Close", "&Schlie\xc3\x9f"
               "en"},
    {"menu\x04"
     "Close",
     "Schlie\xc3\x9f"
     "en (Men\xc3\xbc)"},
    {"Untranslated", ""},
};

TEST(MessageCatalogue, FindsTranslationsWithAndWithoutContext) {
    for (bool bigEndian : {false, true}) {
        SCOPED_TRACE(bigEndian ? "big-endian" : "little-endian");
        const std::vector<std::byte> mo = moFile(GERMAN, bigEndian);
        const TMessageCatalogue catalogue(mo);
        EXPECT_EQ(catalogue.Find("&Close"), "&Schlie\xc3\x9f"
                                            "en");
        EXPECT_EQ(catalogue.Find("menu", "Close"), "Schlie\xc3\x9f"
                                                   "en (Men\xc3\xbc)");
        EXPECT_FALSE(catalogue.Find("Close")) << "the context is part of the key";
        EXPECT_FALSE(catalogue.Find("Untranslated")) << "an empty translation is none";
        EXPECT_FALSE(catalogue.Find("")) << "the header is not a translation";
        EXPECT_FALSE(catalogue.Find("Nowhere"));
        // Only the two real translations count: neither the header nor the empty translation does.
        EXPECT_EQ(catalogue.Size(), 2u);
    }
}

TEST(MessageCatalogue, BrokenBytesTranslateNothing) {
    const std::vector<std::byte> good = moFile(GERMAN);
    std::vector<std::byte> badMagic = good;
    badMagic[0] = std::byte(0);
    std::vector<std::byte> truncated(good.begin(), good.end() - 4); // the last string's end
    std::vector<std::byte> tableOutside = good;
    // In little-endian, byte 16 is the low byte of the translations table's offset, which goes
    // from 60 to 240, past the end of the file.
    tableOutside[16] = std::byte(0xF0); // the translations' table far past the end
    for (const auto& bytes : {badMagic, truncated, tableOutside,
                              std::vector<std::byte>(good.begin(), good.begin() + 20)}) {
        const TMessageCatalogue catalogue(bytes);
        EXPECT_EQ(catalogue.Size(), 0u);
        EXPECT_FALSE(catalogue.Find("&Close"));
    }
}

struct TLanguageCase {
    std::map<std::string, std::string> Environment;
    std::string Chosen;
};

// The cases show the order: LANGUAGE's colon-separated entries come first and are used even when
// LC_ALL is C, then the first non-empty one of LC_ALL, LC_MESSAGES and LANG. The codeset and "@"
// modifier are dropped, and the full name is tried before the bare language, but a bare language
// is never widened to a region. C, POSIX and English yield "", meaning untranslated.
TEST(ChooseLanguage, FollowsTheDesktopsOrderOfVariables) {
    const std::set<std::string> have = {"de", "pt_BR", "zh_CN", "fr"};
    const TLanguageCase cases[] = {
        {{}, ""},
        {{{"LANG", "de_DE.UTF-8"}}, "de"},
        {{{"LANG", "de_AT.UTF-8@euro"}}, "de"},
        {{{"LANG", "de"}}, "de"},
        {{{"LANG", "pt_BR.UTF-8"}}, "pt_BR"},
        {{{"LANG", "pt_PT.UTF-8"}}, ""}, // no pt, no pt_PT
        {{{"LANG", "zh_TW.UTF-8"}}, ""},
        {{{"LANG", "C"}}, ""},
        {{{"LANG", "POSIX"}}, ""},
        {{{"LANG", "C.UTF-8"}}, ""},
        {{{"LANG", "en_GB.UTF-8"}}, ""},
        {{{"LANG", "sv_SE.UTF-8"}}, ""},
        {{{"LC_MESSAGES", "fr_FR.UTF-8"}, {"LANG", "de_DE.UTF-8"}}, "fr"},
        {{{"LC_ALL", "C"}, {"LC_MESSAGES", "fr_FR.UTF-8"}, {"LANG", "de_DE.UTF-8"}}, ""},
        {{{"LC_ALL", "de_CH.UTF-8"}, {"LANG", "fr_FR.UTF-8"}}, "de"},
        {{{"LC_ALL", ""}, {"LANG", "fr_FR.UTF-8"}}, "fr"}, // set but empty: not set
        {{{"LANGUAGE", "pt_BR:pt:de"}, {"LANG", "fr_FR.UTF-8"}}, "pt_BR"},
        {{{"LANGUAGE", "sv:pt:de"}, {"LANG", "fr_FR.UTF-8"}}, "de"},
        {{{"LANGUAGE", "sv:nb"}, {"LANG", "fr_FR.UTF-8"}}, "fr"},
        {{{"LANGUAGE", "en:de"}, {"LANG", "fr_FR.UTF-8"}}, ""}, // English is one we have
        {{{"LANGUAGE", "::de"}}, "de"},
        {{{"LANGUAGE", "de"}, {"LC_ALL", "C"}}, "de"},
        {{{"LANGUAGE", "zh_CN.UTF-8"}}, "zh_CN"},
        {{{"LANGUAGE", "pt"}}, ""},
    };
    for (const TLanguageCase& c : cases) {
        std::string trace;
        for (const auto& [name, value] : c.Environment)
            trace += name + "=" + value + " ";
        SCOPED_TRACE(trace);
        // The first function looks up a variable, giving null when it is unset; the second tells
        // whether a catalogue exists for a language.
        const std::string chosen = ChooseLanguage(
            [&](const char* name) {
                const auto found = c.Environment.find(name);
                // The returned pointer stays valid because the case's map outlives the call.
                return found == c.Environment.end() ? nullptr : found->second.c_str();
            },
            [&](std::string_view language) { return have.contains(std::string(language)); });
        EXPECT_EQ(chosen, c.Chosen);
    }
}

// Placeholders are "%" followed by one digit, counted from 1 and usable more than once. "%%" gives
// one "%", unknown or unmatched placeholders stay as written, and substituted text is not scanned
// again; "%9%1" therefore gives "9" then "1".
TEST(Format, FillsNumberedPlaceholdersInTheTextsOrder) {
    EXPECT_EQ(Format("You played column %1, I played column %2.", 4, 3),
              "You played column 4, I played column 3.");
    EXPECT_EQ(Format("Spalte %2 spielte ich, %1 du.", 4, 3), "Spalte 3 spielte ich, 4 du.");
    EXPECT_EQ(Format("%1 and %1 again", std::string("twice")), "twice and twice again");
    EXPECT_EQ(Format("%1: %2", "Column", -7), "Column: -7");
    EXPECT_EQ(Format("100%% of %1", 7), "100% of 7");
    EXPECT_EQ(Format("%3 is missing, %a %", 1, 2), "%3 is missing, %a %");
    EXPECT_EQ(Format("%1", "%2", "x"), "%2") << "an argument is not filled in again";
    EXPECT_EQ(Format("%9%1", 1, 2, 3, 4, 5, 6, 7, 8, 9), "91");
}

} // namespace
