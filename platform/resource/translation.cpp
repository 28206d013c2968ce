/*
 * Keeps one translation for the process, loaded on first use from the language ChooseLanguage
 * picks from the environment. Tr looks texts up in its catalogue and falls back to the English
 * text, and SetLanguage replaces the translation.
 */
#include "platform/resource/translation.h"

#include <cstdlib>

#include "platform/base/message_catalogue.h"
#include "platform/resource/resource.h"

namespace {

constexpr std::string_view CATALOGUE_TYPE = "MO";

struct TTranslation {
    std::string Language;
    TMessageCatalogue Catalogue;
};

bool haveCatalogue(std::string_view language) {
    return !FindResourceData(CATALOGUE_TYPE, language).empty();
}

TTranslation load(std::string language) {
    TTranslation translation;
    // An empty language, or one with no embedded catalogue, leaves Language empty, which means
    // English.
    if (!language.empty() && haveCatalogue(language)) {
        translation.Catalogue = TMessageCatalogue(FindResourceData(CATALOGUE_TYPE, language));
        translation.Language = std::move(language);
    }
    return translation;
}

TTranslation& current() {
    static TTranslation translation =
        load(ChooseLanguage([](const char* name) { return std::getenv(name); }, haveCatalogue));
    return translation;
}

} // namespace

std::string Tr(const char* Text) {
    return std::string(current().Catalogue.Find(Text).value_or(Text));
}

std::string Tr(const char* Context, const char* Text) {
    return std::string(current().Catalogue.Find(Context, Text).value_or(Text));
}

const std::string& ChosenLanguage() {
    return current().Language;
}

bool SetLanguage(std::string_view Language) {
    current() = load(std::string(Language));
    // Comparing with the request tells whether a catalogue was found: asking for "xx" with no
    // catalogue leaves Language "" and returns false.
    return current().Language == Language;
}
