#pragma once
// The window system's virtual-key codes that shortcut texts name. Letters and
// digits are their own capital ASCII codes ('A', '7').

#include "platform/base/win_types.h"

inline constexpr WORD VK_BACK = 0x08;
inline constexpr WORD VK_TAB = 0x09;
inline constexpr WORD VK_RETURN = 0x0D;
inline constexpr WORD VK_ESCAPE = 0x1B;
inline constexpr WORD VK_SPACE = 0x20;
inline constexpr WORD VK_PRIOR = 0x21;
inline constexpr WORD VK_NEXT = 0x22;
inline constexpr WORD VK_END = 0x23;
inline constexpr WORD VK_HOME = 0x24;
inline constexpr WORD VK_LEFT = 0x25;
inline constexpr WORD VK_UP = 0x26;
inline constexpr WORD VK_RIGHT = 0x27;
inline constexpr WORD VK_DOWN = 0x28;
inline constexpr WORD VK_INSERT = 0x2D;
inline constexpr WORD VK_DELETE = 0x2E;
// The keypad's digits with Num Lock on: VK_NUMPAD0 + digit.
inline constexpr WORD VK_NUMPAD0 = 0x60;
inline constexpr WORD VK_F1 = 0x70;
inline constexpr WORD VK_F24 = 0x87;
