#pragma once
// Window messages: those the program and the layer exchange through the
// application's queue, those a window sends its procedure at once, and the
// system commands of a window's system menu. (The queue's own calls, for
// the application object: message_queue_qt.h.)

#include "platform/base/win_types.h"

inline constexpr UINT WM_MOVE = 0x0003;
inline constexpr UINT WM_SIZE = 0x0005;
inline constexpr UINT WM_PAINT = 0x000F;
inline constexpr UINT WM_CLOSE = 0x0010;
inline constexpr UINT WM_KEYDOWN = 0x0100;
inline constexpr UINT WM_SYSKEYDOWN = 0x0104;
inline constexpr UINT WM_TIMER = 0x0113;
inline constexpr UINT WM_LBUTTONDOWN = 0x0201;
inline constexpr UINT WM_LBUTTONDBLCLK = 0x0203;
inline constexpr UINT WM_RBUTTONDOWN = 0x0204;
inline constexpr UINT WM_RBUTTONDBLCLK = 0x0206;
inline constexpr UINT WM_MBUTTONDOWN = 0x0207;
inline constexpr UINT WM_MBUTTONDBLCLK = 0x0209;

// wParam of the mouse messages.
inline constexpr WPARAM MK_LBUTTON = 0x0001;
inline constexpr WPARAM MK_RBUTTON = 0x0002;
inline constexpr WPARAM MK_SHIFT = 0x0004;
inline constexpr WPARAM MK_CONTROL = 0x0008;
inline constexpr WPARAM MK_MBUTTON = 0x0010;

// lParam of WM_KEYDOWN and WM_SYSKEYDOWN (wParam is the virtual key,
// platform/base/virtual_keys.h). The classic message leaves the shift keys
// to be asked for when it is handled; here it carries those held when the
// key was typed, so a key held back during a turn keeps its own. Alt also
// makes the message WM_SYSKEYDOWN, as it always did.
inline constexpr LPARAM KEY_SHIFT = 0x0001'0000;
inline constexpr LPARAM KEY_CONTROL = 0x0002'0000;
inline constexpr LPARAM KEY_ALT = 0x2000'0000;

// wParam of WM_SYSCOMMAND. The low four bits belong to the system; compare
// (wParam & 0xFFF0) with these.
inline constexpr WPARAM SC_SIZE = 0xF000;
inline constexpr WPARAM SC_MOVE = 0xF010;
inline constexpr WPARAM SC_MINIMIZE = 0xF020;
inline constexpr WPARAM SC_MAXIMIZE = 0xF030;
inline constexpr WPARAM SC_CLOSE = 0xF060;
inline constexpr WPARAM SC_RESTORE = 0xF120;

// lParam of a mouse message: client x in the low 16 bits, y in the high 16,
// both signed.
inline constexpr LPARAM MAKELPARAM(int Low, int High) {
    return static_cast<LPARAM>(static_cast<std::uint32_t>(static_cast<std::uint16_t>(Low)) |
                               static_cast<std::uint32_t>(static_cast<std::uint16_t>(High)) << 16);
}
inline constexpr int GET_X_LPARAM(LPARAM Value) {
    return static_cast<std::int16_t>(static_cast<std::uint32_t>(Value) & 0xFFFF);
}
inline constexpr int GET_Y_LPARAM(LPARAM Value) {
    return static_cast<std::int16_t>((static_cast<std::uint32_t>(Value) >> 16) & 0xFFFF);
}

// Puts a message at the end of the application's queue and returns at once.
// The message loop (Run, ProcessMessages) hands it to Application->OnMessage
// and then, unless handled, to the window's default processing. FALSE for a
// window that does not exist.
BOOL PostMessageA(HWND Wnd, UINT Msg, WPARAM wParam, LPARAM lParam);

// True for the mouse-button messages a window's presses arrive as.
bool IsMouseDownMessage(UINT Message);
// True for the messages a window's typed keys arrive as.
bool IsKeyDownMessage(UINT Message);
