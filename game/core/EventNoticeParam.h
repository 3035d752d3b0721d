#pragma once

namespace game {

// The parameter record of a notice; it carries nothing yet.
class EventNoticeParam {
public:
    EventNoticeParam() = default;
};

} // namespace game
