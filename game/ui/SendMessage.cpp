/*
 * Send starts from this component's own object, with whatever text `message` holds at that moment.
 */
#include "game/ui/SendMessage.h"

#include "engine/core/GameObject.h"
#include "engine/data/FieldVisitor.h"

namespace game {

void SendMessage::Reflect(eng::FieldVisitor& f) {
    f("message", message);
    f("receiver", receiver);
}

void SendMessage::Send() { gameObject()->SendMessageUpwards(message); }

} // namespace game
