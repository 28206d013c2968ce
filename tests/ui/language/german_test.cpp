// The program in German, chosen by the environment (LANGUAGE=de) as a
// desktop sets it: the window's caption, its system menu, the toolkit's own
// words, the title bar for a screen reader and the About dialog.

#include <QAccessible>
#include <QKeySequence>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "platform/components/application.h"
#include "platform/components/control_qt.h"
#include "platform/resource/translation.h"
#include "platform/window/system_menu.h"
#include "platform/window/window_qt.h"
#include "tests/support/menu_entries.h"
#include "ui/unit2.h"
#include "ui/upuzz.h"

namespace {

std::string utf8(const QString& text) {
    return text.toStdString();
}

// No test here calls SetLanguage; the language was chosen before the forms were built, so each
// later test in this file depends on this one holding.
TEST(German, IsChosenFromTheEnvironment) {
    EXPECT_EQ(ChosenLanguage(), "de");
}

// The caption is read from the Qt frame widget rather than from Form1, so the check covers the
// title the window system is given.
TEST(German, MainWindowCaptionAndSystemMenu) {
    QWidget* frame = Form1->Handle()->Frame;
    EXPECT_EQ(utf8(frame->windowTitle()), "Ovrin Tarvek pr\u00e4sentiert Quadrel 4");
    // Nine texts: the program's own About entry and separator first, then the standard entries;
    // empty strings stand for separators, '&' marks the mnemonic letter and the tab divides the
    // shortcut.
    const std::vector<std::string> texts = {"\u00dcber Quadrel 4",
                                            "",
                                            "&Wiederherstellen",
                                            "&Verschieben",
                                            "&Gr\u00f6\u00dfe \u00e4ndern",
                                            "Mi&nimieren",
                                            "Ma&ximieren",
                                            "",
                                            "&Schlie\u00dfen\tAlt+F4"};
    EXPECT_EQ(MenuTexts(GetSystemMenu(Form1->Handle(), FALSE)), texts);
}

// The native text of a key sequence comes from the toolkit's own translations, so this passes only
// if those are loaded alongside the program's.
TEST(German, TheToolkitSpeaksGermanToo) {
    // Key names as the toolkit's German catalogue has them.
    EXPECT_EQ(utf8(QKeySequence(Qt::CTRL | Qt::Key_Q).toString(QKeySequence::NativeText)),
              "Strg+Q");
}

TEST(German, TitleBarPartsForAScreenReader) {
    QAccessibleInterface* frame = QAccessible::queryAccessibleInterface(Form1->Handle()->Frame);
    ASSERT_NE(frame, nullptr);
    // The names of the title bar's parts in order; with no children the loop below does not run
    // and the list stays empty.
    std::vector<std::string> names;
    for (int i = 0; i + 1 < frame->childCount(); ++i) // the last is the client area
        names.push_back(utf8(frame->child(i)->text(QAccessible::Name)));
    // Three parts are expected, with no maximise among them.
    EXPECT_EQ(names, (std::vector<std::string>{"Systemmen\u00fc", "Minimieren", "Schlie\u00dfen"}));
}

TEST(German, AboutDialog) {
    // Labels are found by qobject_cast; anything else is taken to be a push button without a
    // check, so only labels and buttons may be passed.
    const auto text = [](TControl* control) {
        QWidget* widget = ControlWidget(*control);
        if (auto* label = qobject_cast<QLabel*>(widget))
            return utf8(label->text());
        return utf8(static_cast<QPushButton*>(widget)->text());
    };
    // The dialog's title is read from the top-level window that holds one of its controls.
    EXPECT_EQ(utf8(ControlWidget(*Form2->OKButton1)->window()->windowTitle()),
              "\u00dcber Quadrel Rozo");
    EXPECT_EQ(text(Form2->OKButton1), "Ja, ich stimme zu. [OK]");
    EXPECT_EQ(text(Form2->Button1), "Nein. Ich lehne ab.");
    EXPECT_EQ(text(Form2->StaticText1), "Quadrel 4 - Vier in einer Reihe");
    EXPECT_EQ(text(Form2->StaticText2), "Version 4.0.1 (Build 1207) f\u00fcr Linux");
    EXPECT_EQ(text(Form2->StaticText3), "Copyright (c) 1999-2026 Ovrin Tarvek");
    EXPECT_EQ(text(Form2->StaticText4), "Freeware: frei kopieren und weitergeben");
    EXPECT_EQ(text(Form2->StaticText5), "E-Mail: ovrin@example.com");
    // The memo is checked by its tooltip alone, not by its contents.
    EXPECT_EQ(utf8(ControlWidget(*Form2->Memo1)->toolTip()), "Quadrel 4 Lizenzvereinbarung");
}

TEST(German, BannersAreGerman) {
    // Tr maps each English banner, leading and trailing spaces included, to a German one that has
    // no such padding.
    for (const auto& [english, german] : {std::pair{"   DRAW ! ", "REMIS!"},
                                          {"  YOU WIN!", "DU SIEGST!"},
                                          {"   I WIN ! ", "ICH SIEGE!"}})
        EXPECT_EQ(Tr(english), german);
    EXPECT_EQ(Tr("QUADREL 4"), "QUADREL 4") << "a name, not translated";
}

} // namespace
