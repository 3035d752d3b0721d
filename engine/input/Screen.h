#pragma once

namespace eng {

// The screen (or window) size in pixels, as the platform reports it.
class Screen {
public:
    static int width() { return _width; }
    static int height() { return _height; }
    static void SetSize(int width, int height) {
        _width = width;
        _height = height;
    }

private:
    static inline int _width = 1080;
    static inline int _height = 1920;
};

} // namespace eng
