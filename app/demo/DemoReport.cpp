/*
 * Writes each message to stdout with padded numbers, so successive lines stay aligned.
 */
#include "app/demo/DemoReport.h"

#include <cstdio>

#include "engine/core/Time.h"

namespace demo {

void DemoReport::Say(const std::string& text) {
    std::printf("[frame %4d, %5.2f s] %s\n", eng::Time::frameCount(), eng::Time::time(), text.c_str());
}

} // namespace demo
