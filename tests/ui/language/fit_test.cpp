// Every language's texts fit where they are drawn, measured with the fonts
// the package depends on, on the offscreen platform: the banners on the
// board, the About dialog's lines inside the dialog and its buttons' texts
// inside the buttons. English stays as written and where it was.

#include <QFontMetrics>
#include <QLabel>
#include <QPushButton>
#include <cstring>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <vector>

#include "platform/components/application.h"
#include "platform/components/control_qt.h"
#include "platform/graphics/font_map_qt.h"
#include "platform/graphics/gdi.h"
#include "platform/resource/translation.h"
#include "tests/platform/graphics/surface.h"
#include "ui/banner.h"
#include "ui/unit2.h"
#include "ui/upuzz.h"

namespace {

// The program's banners as it writes them, spaces and all.
const char* const ENGLISH_BANNERS[] = {"   DRAW ! ", "  YOU WIN!", "   I WIN ! "};
constexpr int BANNER_LEFT = 110, SHADOW_OFFSET = 6;
// The board is wider than the window's client area shows; what a banner
// must stay within is the seven columns' width.
constexpr int COLUMNS = 7;
// Room to either side of the board in the test's picture, so that a banner
// running over shows.
constexpr int MARGIN = 300;

std::vector<std::string> languages() {
    std::vector<std::string> names;
    std::istringstream list(QUADREL_LANGUAGES);
    for (std::string name; list >> name;)
        names.push_back(name);
    return names;
}

class LanguageFit : public ::testing::Test {
protected:
    void TearDown() override { SetLanguage(""); }

    // The ink of the banner's shadow and text as DrawStatusText writes them,
    // in the main window's font, in a picture wider than the board by MARGIN
    // on either side.
    static QRect bannerInk(const std::string& text, int left) {
        Surface surface(Form1->CellW * COLUMNS + 2 * MARGIN, 468);
        *surface.Canvas.Font = *Form1->Canvas()->Font;
        SetBkMode(surface.Dc(), TRANSPARENT);
        SetTextColor(surface.Dc(), 0x000000);
        TextOutA(surface.Dc(), MARGIN + left, 180, text.c_str(), int(text.size()));
        SetTextColor(surface.Dc(), clYellow);
        TextOutA(surface.Dc(), MARGIN + left + SHADOW_OFFSET, 186, text.c_str(), int(text.size()));
        return surface.Ink();
    }
};

TEST_F(LanguageFit, EveryLanguageIsBuiltIn) {
    ASSERT_FALSE(languages().empty());
    for (const std::string& language : languages()) {
        EXPECT_TRUE(SetLanguage(language)) << language;
        EXPECT_EQ(ChosenLanguage(), language);
    }
    EXPECT_FALSE(SetLanguage("xx"));
    EXPECT_EQ(ChosenLanguage(), "");
}

TEST_F(LanguageFit, EnglishBannersStayAsWrittenWhereTheyWere) {
    SetLanguage("");
    for (const char* english : ENGLISH_BANNERS) {
        const TBannerText banner = PlaceBanner(*Form1->Canvas(), english, BANNER_LEFT);
        EXPECT_EQ(banner.Text, english);
        EXPECT_EQ(banner.Left, BANNER_LEFT);
    }
}

TEST_F(LanguageFit, EveryBannerLiesOnTheBoardCentredWhereTheEnglishOneIs) {
    const int board = Form1->CellW * COLUMNS;
    for (const std::string& language : languages()) {
        for (const char* english : ENGLISH_BANNERS) {
            SCOPED_TRACE(language + ": \"" + english + "\"");
            SetLanguage("");
            const QRect englishInk = bannerInk(english, BANNER_LEFT);
            SetLanguage(language);
            const TBannerText banner = PlaceBanner(*Form1->Canvas(), english, BANNER_LEFT);
            EXPECT_NE(banner.Text, english) << "not translated";
            const QRect ink = bannerInk(banner.Text, banner.Left);
            ASSERT_FALSE(ink.isEmpty());
            EXPECT_GE(ink.left(), MARGIN);
            EXPECT_LT(ink.right(), MARGIN + board);
            // Ink and advance differ by the first and last letters' bearings.
            EXPECT_NEAR(ink.center().x(), englishInk.center().x(), 8);
        }
    }
}

TEST_F(LanguageFit, AboutDialogTextsFitTheirBoxes) {
    std::vector<std::string> all = languages();
    all.insert(all.begin(), ""); // English must fit too, or the test measures wrongly
    for (const std::string& language : all) {
        SCOPED_TRACE(language.empty() ? "English" : language);
        SetLanguage(language);
        Application->CreateForm(Form2);
        const int dialogWidth = Form2->ClientWidth();
        for (TStaticText* line : {Form2->StaticText1, Form2->StaticText2, Form2->StaticText3,
                                  Form2->StaticText4, Form2->StaticText5}) {
            const auto* label = static_cast<QLabel*>(ControlWidget(*line));
            SCOPED_TRACE(label->text().toStdString());
            const int width = QFontMetrics(label->font()).horizontalAdvance(label->text());
            EXPECT_LE(line->Left() + width, dialogWidth);
        }
        for (TButton* button : {Form2->OKButton1, Form2->Button1}) {
            const auto* widget = static_cast<QPushButton*>(ControlWidget(*button));
            SCOPED_TRACE(widget->text().toStdString());
            // The width the style asks for the text, its margins included.
            EXPECT_LE(widget->sizeHint().width(), button->Width());
        }
        Form2->Free();
        Form2 = nullptr;
    }
}

// Letters of other scripts are drawn from a font that has them (fontconfig
// falls back from the banner's and the dialog's faces), not as the empty
// box a missing letter gets.
TEST_F(LanguageFit, LettersOfOtherScriptsAreDrawn) {
    struct TFace {
        const char* Name;
        int Height;
        bool Bold;
    };
    const TFace faces[] = {
        {"Arial", -96, true}, {"Verdana", -13, false}, {"MS Sans Serif", -11, false}};
    // Cyrillic, Japanese kana and kanji, Chinese; U+0378 is no letter at all.
    const char* const letters[] = {"\xd0\x96", "\xd1\x97", "\xe3\x81\x82", "\xe5\xbc\x95",
                                   "\xe5\xb9\xb3"};
    const char* const missing = "\xcd\xb8";
    for (const TFace& face : faces) {
        auto draw = [&](const char* text) {
            Surface surface(200, 200);
            surface.Canvas.Font->Name = face.Name;
            surface.Canvas.Font->Height = face.Height;
            surface.Canvas.Font->Style = face.Bold ? TFontStyles() << fsBold : TFontStyles();
            SetBkMode(surface.Dc(), TRANSPARENT);
            TextOutA(surface.Dc(), 10, 10, text, int(std::strlen(text)));
            EXPECT_FALSE(surface.Ink().isEmpty()) << text;
            return surface.Image.copy();
        };
        const QImage box = draw(missing);
        for (const char* letter : letters) {
            SCOPED_TRACE(std::string(face.Name) + " " + letter);
            EXPECT_NE(draw(letter), box);
        }
    }
}

} // namespace
