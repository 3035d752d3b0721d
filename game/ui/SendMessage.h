#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace game {

// Forwards a named message up the scene tree, for animation events and controls that can only
// reach their own object.
class SendMessage : public eng::Component {
    ENG_COMPONENT(SendMessage)

public:
    void Reflect(eng::FieldVisitor& f) override;

    // Calls `message` on this object and its ancestors; the engine logs when nothing receives it.
    void Send();

    std::string message;
    // Kept for the scene's sake; the forwarding goes upward whatever it names.
    eng::Ref<eng::GameObject> receiver;
};

} // namespace game
