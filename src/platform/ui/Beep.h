#pragma once
// The warning beep of refused keys; tests install a handler to count beeps.

#include <functional>

namespace ui {

class Beep {
public:
    static void play();
    //! Replaces the sound (an empty function restores it); returns the previous handler.
    static std::function<void()> setHandler(std::function<void()> handler);
};

} // namespace ui
