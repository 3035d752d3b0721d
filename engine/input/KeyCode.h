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
};

} // namespace eng
