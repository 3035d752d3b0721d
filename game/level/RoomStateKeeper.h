#pragma once

#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/Ref.h"
#include "game/level/RoomState.h"

namespace eng {
class GameObject;
class Transform;
} // namespace eng

namespace game {

class InteractableObject;
class PlayerMovement;
class Room;

// Captures and restores a room at rest. The objects the room held when the keeper was made are
// its slots, numbered in container order, so a state fits every fresh room of the same map;
// those that can vanish (collectibles, blocks) get a hidden spare to rebuild them from. Objects
// made later (sink pads) are kept by kind and rebuilt from a spare of their first sighting.
class RoomStateKeeper : public RestStateLinks {
public:
    explicit RoomStateKeeper(Room& room);

    bool IsAtRest() const;
    RoomState Capture();
    void Restore(const RoomState& state);

    int SlotOf(const eng::GameObject* object) const override;
    eng::GameObject* ObjectInSlot(int slot) const override;

private:
    struct Slot {
        eng::Ref<eng::GameObject> object;
        eng::Ref<eng::GameObject> spare;
    };
    struct Prototype {
        std::string key;
        eng::Ref<eng::GameObject> spare;
    };
    // One object of the state: a slot, a later object, or the figure.
    struct Entry {
        eng::GameObject* object = nullptr;
        int code = 0;
    };

    void Track();
    PlayerMovement* Figure() const;
    std::vector<eng::Transform*> Containers() const;
    // The room's later objects in container order.
    std::vector<eng::GameObject*> LaterObjects() const;
    int PrototypeOf(eng::GameObject& object);
    int CodeOf(const eng::GameObject* object, const std::vector<eng::GameObject*>& later) const;

    void PutPlace(RestStateWriter& out, eng::GameObject& object, const std::vector<eng::GameObject*>& later) const;
    void PutLook(RestStateWriter& out, eng::GameObject& object) const;
    void PutObject(RestStateWriter& out, eng::GameObject& object, const std::vector<eng::GameObject*>& later) const;
    // Parent and place first, for every object, so that held items find their holders.
    void LoadPlace(RestStateReader& in, eng::GameObject& object, const std::vector<eng::GameObject*>& later) const;
    void LoadLook(RestStateReader& in, eng::GameObject& object) const;
    eng::GameObject* Revive(eng::GameObject& spare, eng::Transform* parent);
    eng::Transform* ParentFromCode(int kind, int a, int b, const std::vector<eng::GameObject*>& later) const;

    Room& _room;
    bool _tracked = false;
    std::vector<Slot> _slots;
    std::unordered_map<const eng::GameObject*, int> _slotOf;
    std::vector<eng::Ref<eng::GameObject>> _fixed; // other children of the containers
    std::vector<Prototype> _prototypes;
    std::vector<std::string> _layers; // sorting layer names by number
    eng::Ref<eng::GameObject> _spares;
};

} // namespace game
