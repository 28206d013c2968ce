// The standard controls on a small form of the test's own: the keys a
// dialog answers to, tab stops, static texts that fit their text, and the
// text box's lines.

#include <QApplication>
#include <QFontMetrics>
#include <QTest>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "platform/components/application.h"
#include "platform/components/control_qt.h"
#include "platform/components/form.h"
#include "platform/components/form_reader.h"
#include "platform/components/stdctrls.h"

namespace {

// A form bound from DESCRIPTION through its Published table. The click handlers record their
// button's name in Pressed, so tests see which buttons were pressed and in what order.
class TKeysForm : public TForm {
public:
    using TForm::TForm;
    TButton* Yes = nullptr;
    TButton* No = nullptr;
    TButton* Skipped = nullptr;
    TStaticText* Label = nullptr;
    TMemo* Box = nullptr;

    std::vector<std::string> Pressed;
    void YesClick(TObject*) { Pressed.push_back("Yes"); }
    void NoClick(TObject*) { Pressed.push_back("No"); }
    void SkippedClick(TObject*) { Pressed.push_back("Skipped"); }

    static const TPublished& Published() {
        // The table is built once. Its field and method names are the ones DESCRIPTION uses for
        // objects and OnClick handlers.
        static const TPublished table = TPublished::Of<TKeysForm>("TKeysForm")
                                            .Field("Yes", &TKeysForm::Yes)
                                            .Field("No", &TKeysForm::No)
                                            .Field("Skipped", &TKeysForm::Skipped)
                                            .Field("Label", &TKeysForm::Label)
                                            .Field("Box", &TKeysForm::Box)
                                            .Method("YesClick", &TKeysForm::YesClick)
                                            .Method("NoClick", &TKeysForm::NoClick)
                                            .Method("SkippedClick", &TKeysForm::SkippedClick);
        return table;
    }
};

// Declared in an order unlike the tab order, so that the order comes from
// TabOrder and not from creation.
constexpr const char* DESCRIPTION = R"(
object KeysForm: TKeysForm
  ClientWidth = 300
  ClientHeight = 200
  object Box: TMemo
    Left = 8  Top = 40  Width = 200  Height = 80
    TabOrder = 1
  end
  object Skipped: TButton
    Left = 220  Top = 8  Width = 70  Height = 25
    TabOrder = 0
    TabStop = false
    OnClick = SkippedClick
  end
  object No: TButton
    Left = 100  Top = 160  Width = 80  Height = 25
    TabOrder = 3
    Caption = "No"
    Cancel = true
    OnClick = NoClick
  end
  object Yes: TButton
    Left = 8  Top = 160  Width = 80  Height = 25
    TabOrder = 2
    Caption = "Yes"
    Default = true
    OnClick = YesClick
  end
  object Label: TStaticText
    Left = 8  Top = 8  Width = 150  Height = 30
    Caption = "Short"
    Font.Name = "Verdana"
    Font.Height = -13
  end
end
)";

class DialogKeys : public ::testing::Test {
protected:
    void SetUp() override {
        // The form is made with Application as its owner, read from the description, and shown.
        // The test waits for activation, so key events reach a live window.
        form = new TKeysForm(Application);
        ReadComponent(*form, TKeysForm::Published(), DESCRIPTION);
        form->Show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(ControlWidget(*form->Yes)->window()));
    }
    void TearDown() override { form->Free(); }

    TKeysForm* form = nullptr;
};

TEST_F(DialogKeys, EnterAndEscapePressTheDefaultAndCancelButtons) {
    struct Case {
        // A pointer to a TKeysForm member picks the focused button, and nullptr stands for the
        // memo.
        TButton* TKeysForm::*Focus; // nullptr: the memo
        Qt::Key Key;
        std::vector<std::string> Pressed;
    };
    // Return presses the focused button, even Skipped, which has no tab stop. Escape presses the
    // cancel button No from anywhere, Return inside the memo presses nothing, and Space presses
    // the focused button.
    const Case cases[] = {
        {&TKeysForm::Yes, Qt::Key_Return, {"Yes"}},
        {&TKeysForm::No, Qt::Key_Return, {"No"}},
        {&TKeysForm::Skipped, Qt::Key_Return, {"Skipped"}},
        {&TKeysForm::Yes, Qt::Key_Escape, {"No"}},
        {&TKeysForm::Skipped, Qt::Key_Escape, {"No"}},
        {nullptr, Qt::Key_Escape, {"No"}},
        {nullptr, Qt::Key_Return, {}},
        {&TKeysForm::Yes, Qt::Key_Space, {"Yes"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("key " + std::to_string(c.Key));
        form->Pressed.clear();
        QWidget* target = ControlWidget(c.Focus != nullptr ? *(form->*c.Focus)
                                                           : static_cast<TControl&>(*form->Box));
        target->setFocus();
        QTest::keyClick(target, c.Key);
        EXPECT_EQ(form->Pressed, c.Pressed);
    }
}

// The Return presses go to the window, not to the memo, so the memo cannot take them. Both the
// disabled and the hidden Yes must stay unpressed before the visible one is pressed once.
TEST_F(DialogKeys, DisabledOrHiddenDefaultButtonIsNotPressed) {
    ControlWidget(*form->Box)->setFocus();
    form->Yes->SetEnabled(false);
    QTest::keyClick(ControlWidget(*form->Box)->window(), Qt::Key_Return);
    form->Yes->SetEnabled(true);
    form->Yes->SetVisible(false);
    QTest::keyClick(ControlWidget(*form->Box)->window(), Qt::Key_Return);
    EXPECT_TRUE(form->Pressed.empty());
    form->Yes->SetVisible(true);
    QTest::keyClick(ControlWidget(*form->Box)->window(), Qt::Key_Return);
    EXPECT_EQ(form->Pressed, std::vector<std::string>{"Yes"});
}

TEST_F(DialogKeys, TabFollowsTabOrderAndSkipsControlsWithoutTabStop) {
    QWidget* const box = ControlWidget(*form->Box);
    QWidget* const yes = ControlWidget(*form->Yes);
    QWidget* const no = ControlWidget(*form->No);
    // The first control in tab order that Tab reaches has the focus first.
    EXPECT_EQ(QApplication::focusWidget(), box);
    QTest::keyClick(box, Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), yes);
    QTest::keyClick(yes, Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), no);
    QTest::keyClick(no, Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), box);
    // Without a tab stop, a button can still take the focus by a click.
    EXPECT_EQ(ControlWidget(*form->Skipped)->focusPolicy(), Qt::ClickFocus);
}

TEST_F(DialogKeys, StaticTextFitsItsTextAsItChanges) {
    const QFontMetrics metrics(ControlWidget(*form->Label)->font());
    // With auto size on, the width follows the caption's advance and the height follows the font's
    // line height.
    EXPECT_EQ(form->Label->Width(), metrics.horizontalAdvance(QStringLiteral("Short")));
    EXPECT_EQ(form->Label->Height(), metrics.height());
    form->Label->SetCaption("A much longer line of text");
    EXPECT_EQ(form->Label->Width(),
              metrics.horizontalAdvance(QStringLiteral("A much longer line of text")));
    EXPECT_EQ(ControlWidget(*form->Label)->width(), form->Label->Width());
    // With auto size off, a new caption leaves the width as it was.
    form->Label->SetAutoSize(false);
    form->Label->SetCaption("x");
    EXPECT_EQ(form->Label->Width(),
              metrics.horizontalAdvance(QStringLiteral("A much longer line of text")));
}

TEST_F(DialogKeys, MemoLinesAreTheTextsLines) {
    struct Case {
        const char* Text;
        std::vector<std::string> Lines;
    };
    // LF and CRLF both end lines, and a final break adds no empty line, so "\n\n" gives two empty
    // lines. UTF-8 bytes pass through unchanged.
    const Case cases[] = {
        {"one\ntwo\n", {"one", "two"}},
        {"one\r\ntwo\r\n\r\nfour", {"one", "two", "", "four"}},
        {"\n\n", {"", ""}},
        {"caf\xc3\xa9", {"caf\xc3\xa9"}}, // UTF-8
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Text);
        form->Box->SetText(c.Text);
        EXPECT_EQ(form->Box->Lines(), c.Lines);
    }
    form->Box->SetLines({"a", "b"});
    // SetLines joins the lines with LF and adds no final break.
    EXPECT_EQ(form->Box->Text(), "a\nb");
}

} // namespace
