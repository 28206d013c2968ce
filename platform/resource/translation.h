#pragma once
// The program's texts in the language of the person playing. The texts are
// written in English in the sources, which are both the keys of the
// catalogues and what is shown when a language has no catalogue or a
// catalogue has no such text. One catalogue per language is built into the
// program (resources "MO/<language>", from po/<language>.po); none is read
// from disk. Use from the main thread only.
//
// xgettext finds the texts by the keywords Tr, Tr:1c,2 and TrNoop
// (po/update_catalogues.sh).

#include <string>
#include <string_view>

#include "platform/base/format.h"

// Text in the chosen language (UTF-8), or Text itself.
std::string Tr(const char* Text);
// The same for a text whose translation depends on where it is used.
std::string Tr(const char* Context, const char* Text);
// Marks a text for the catalogues where it is written, for a Tr later on.
constexpr const char* TrNoop(const char* Text) {
    return Text;
}

// The catalogue in use ("de", "pt_BR"), or "" for English. Chosen from the
// environment at the first call (ChooseLanguage, base/message_catalogue.h).
const std::string& ChosenLanguage();
// Switches to Language's catalogue ("" for English) from now on; false, and
// English, when there is no such catalogue. For tests that compare
// languages in one process: the program keeps the environment's choice.
bool SetLanguage(std::string_view Language);
