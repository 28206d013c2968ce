// Keys typed in a form: which reach OnKeyDown (as what key, with which shift
// keys), and which the frame or a control keeps. Keys enter through the
// toolkit's window-system entry of the form's frame, as a person's would.
// (Keys held with presses while the window's handler runs:
// tests/platform/components/application_test.cpp.)

#include <QApplication>
#include <QTest>
#include <QWindow>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/base/virtual_keys.h"
#include "platform/components/application.h"
#include "platform/components/control_qt.h"
#include "platform/components/form.h"
#include "platform/components/stdctrls.h"
#include "platform/window/messages.h"
#include "platform/window/window_qt.h"

namespace {

class KeyInput : public ::testing::Test {
protected:
    void SetUp() override {
        Application->Initialize();
        Application->OnMessage = nullptr;
        form = new TForm(Application);
        form->SetClientWidth(200);
        form->SetClientHeight(100);
        form->OnKeyDown = [this](TObject* sender, WORD& key, TShiftState shift) {
            EXPECT_EQ(sender, form);
            Keys.push_back({key, shift});
        };
        form->Show();
    }
    void TearDown() override {
        Application->OnMessage = nullptr;
        form->Free();
    }
    QWindow* Frame() const { return form->Handle()->Frame->windowHandle(); }
    void Type(Qt::Key key, Qt::KeyboardModifiers modifiers = {}) const {
        QTest::keyClick(Frame(), key, modifiers);
        Application->ProcessMessages();
    }

    struct TKey {
        WORD Key;
        TShiftState Shift;
        friend bool operator==(const TKey&, const TKey&) = default;
    };
    TCustomForm* form = nullptr;
    std::vector<TKey> Keys;
};

TEST_F(KeyInput, KeysReachOnKeyDownAsVirtualKeysWithTheirShiftKeys) {
    struct TCase {
        const char* Name;
        Qt::Key Key;
        Qt::KeyboardModifiers Modifiers;
        WORD Expected;
        TShiftState Shift;
    };
    const TCase cases[] = {
        {"4", Qt::Key_4, {}, '4', {}},
        {"keypad 4", Qt::Key_4, Qt::KeypadModifier, VK_NUMPAD0 + 4, {}},
        {"Shift+7", Qt::Key_7, Qt::ShiftModifier, '7', {ssShift}},
        {"Ctrl+Q", Qt::Key_Q, Qt::ControlModifier, 'Q', {ssCtrl}},
        {"Alt+X", Qt::Key_X, Qt::AltModifier, 'X', {ssAlt}},
        {"Left", Qt::Key_Left, {}, VK_LEFT, {}},
        {"Right", Qt::Key_Right, {}, VK_RIGHT, {}},
        {"Home", Qt::Key_Home, {}, VK_HOME, {}},
        {"End", Qt::Key_End, {}, VK_END, {}},
        {"Down", Qt::Key_Down, {}, VK_DOWN, {}},
        {"Return", Qt::Key_Return, {}, VK_RETURN, {}},
        {"Enter", Qt::Key_Enter, Qt::KeypadModifier, VK_RETURN, {}},
        {"Space", Qt::Key_Space, {}, VK_SPACE, {}},
        {"F2", Qt::Key_F2, {}, VK_F1 + 1, {}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        Keys.clear();
        Type(c.Key, c.Modifiers);
        EXPECT_EQ(Keys, (std::vector<TKey>{TKey{c.Expected, c.Shift}}));
    }
}

// The frame's keys are the frame's; a key with the desktop's own modifier
// is the desktop's; a held key's repeats are not new keys; a key the
// layer has no code for is not sent.
TEST_F(KeyInput, FrameKeysRepeatsAndTheDesktopsKeysDoNotReachTheForm) {
    Type(Qt::Key_F10, Qt::ShiftModifier);
    for (QWidget* popup = QApplication::activePopupWidget(); popup != nullptr;
         popup = QApplication::activePopupWidget())
        popup->close();
    Type(Qt::Key_4, Qt::MetaModifier);
    Type(Qt::Key_VolumeUp);
    QTest::simulateEvent(Frame(), true, Qt::Key_5, {}, "5", false);
    QTest::simulateEvent(Frame(), true, Qt::Key_5, {}, "5", true);
    QTest::simulateEvent(Frame(), false, Qt::Key_5, {}, "5", false);
    Application->ProcessMessages();
    EXPECT_EQ(Keys, (std::vector<TKey>{TKey{'5', {}}}));
}

// A control with the focus keeps the keys it uses; the form gets the rest.
TEST_F(KeyInput, AFocusedControlKeepsItsKeys) {
    auto* button = new TButton(form);
    button->SetParent(form);
    button->SetBounds(10, 10, 80, 24);
    int clicks = 0;
    button->OnClick = [&](TObject*) { ++clicks; };
    form->Show();
    ControlWidget(*button)->setFocus();
    Type(Qt::Key_Space);
    Type(Qt::Key_7);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(Keys, (std::vector<TKey>{TKey{'7', {}}}));
}

} // namespace
