#pragma once

#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/EventRecorder.h"
#include "engine/core/Engine.h"
#include "engine/core/Ref.h"
#include "engine/platform/headless/HeadlessPlatform.h"
#include "game/grid/GameEnums.h"
#include "game/grid/PlayerMoveStep.h"

namespace game {
class InteractableObject;
class PlayerMovement;
} // namespace game

namespace app {

// A room from a map with a figure on its start, driven by scripted arrow keys. Each swipe runs
// frames until the figure may move again (or, after a death, until the room was rebuilt).
class Simulation {
public:
    Simulation();
    ~Simulation();

    // False (with `error`) when the map cannot be read or has nowhere to start.
    bool Load(const std::string& mapPath, std::string& error);
    // The swipe's report: the plan as executed, the figure afterwards, the events raised.
    nlohmann::ordered_json Swipe(game::Direction direction);
    nlohmann::ordered_json Summary() const;

    game::PlayerMovement* player() const { return _player.Get(); }

    // The arrow key that swipes the figure that way.
    static eng::KeyCode KeyFor(game::Direction direction);

private:
    // What a swipe may change about an object, compared before and after.
    struct ObjectState {
        eng::Ref<game::InteractableObject> object;
        std::string name;
        std::string kind;
        glm::ivec3 cell{0};
        int floor = 0;
        bool active = true;
        std::vector<std::pair<std::string, bool>> flags;
        bool operator==(const ObjectState& other) const;
    };

    bool BuildRoom(std::string& error);
    void RecordPlan();
    std::vector<ObjectState> SnapshotObjects() const;
    nlohmann::ordered_json ChangedObjects(const std::vector<ObjectState>& before) const;

    eng::HeadlessPlatform* _platform = nullptr;
    std::unique_ptr<eng::Engine> _engine;
    EventRecorder _recorder;
    std::string _mapPath;
    eng::Ref<eng::GameObject> _room;
    eng::Ref<game::PlayerMovement> _player;
    std::vector<nlohmann::ordered_json> _executed; // steps as they were planned, object names taken then
    int _plansSeen = 0;
    int _swipes = 0;
    int _deaths = 0;
    bool _respawnRequested = false;
    bool _exitReached = false;
};

} // namespace app
