#pragma once

namespace game {

// Declared with the event bus for helpers to come; it holds nothing yet.
class EventHelper {
public:
    EventHelper() = default;
};

} // namespace game
