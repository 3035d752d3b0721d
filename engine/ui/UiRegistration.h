#pragma once

namespace eng {

// The interface components scenes may name.
void RegisterUiComponents();

} // namespace eng
