/*
 * The keys that input events and Input's queries name, free of any platform's codes.
 */
#pragma once

namespace eng {

enum class KeyCode {
    None,
    UpArrow,
    DownArrow,
    LeftArrow,
    RightArrow,
    Space,
    Return,
    Escape,
    Backquote,
    R,
    W,
    A,
    S,
    D,
    Tab,
    LeftShift,
    RightShift,
    F11,
    Z,
    Backspace,
};

} // namespace eng
