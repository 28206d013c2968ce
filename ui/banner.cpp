/*
 * Places an ending's banner in the shown language: text that Tr leaves unchanged, or that is all
 * spaces, keeps EnglishLeft; a translation is centred on the English text's visible part.
 */
#include "ui/banner.h"

#include "platform/resource/translation.h"

TBannerText PlaceBanner(TCanvas& Canvas, const std::string& English, int EnglishLeft) {
    std::string shown = Tr(English.c_str());
    const std::size_t first = English.find_first_not_of(' ');
    if (shown == English || first == std::string::npos)
        return {std::move(shown), EnglishLeft};
    const std::size_t last = English.find_last_not_of(' ');
    const int visibleLeft = EnglishLeft + Canvas.TextWidth(English.substr(0, first));
    const int visibleWidth = Canvas.TextWidth(English.substr(first, last + 1 - first));
    // With the visible English at 140 and 200 wide, a 160-wide translation starts at 140 + 20 =
    // 160.
    const int left = visibleLeft + (visibleWidth - Canvas.TextWidth(shown)) / 2;
    return {std::move(shown), left};
}
