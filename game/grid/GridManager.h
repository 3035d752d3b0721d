#pragma once

#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/grid/BlockMove.h"
#include "game/grid/GameEnums.h"
#include "game/grid/ObjectManager.h"
#include "game/grid/PlayerMoveStep.h"

namespace eng {
class Grid;
class Tilemap;
} // namespace eng

namespace game {

class IStandOn;
class InteractableObject;
class PlayerMovement;
class ProbeSpace;

// The level's geometry: which cells of each floor hold ground, wall or lava. Its probe tells the
// planner where the figure's next step ends; its displacement queries tell pushed and thrown
// objects where they may go.
//
// Cells are integer (x, y, 0); "centre of c on floor f" is the centre of c on floors[f].
class GridManager : public eng::Component {
    ENG_COMPONENT(GridManager)

public:
    // Held while one plan is worked out. Planning is synchronous and only marks objects
    // triggered: nothing moves, is destroyed or changes its layers meanwhile, so the probes
    // read the mapping and the layers as the scope found them, and the registry answers from
    // its index by cell. Scopes nest.
    class PlanScope {
    public:
        explicit PlanScope(GridManager& grid);
        ~PlanScope();
        PlanScope(const PlanScope&) = delete;
        PlanScope& operator=(const PlanScope&) = delete;

    private:
        GridManager& _grid;
        ObjectManager::PlanScope _objects;
    };

    GridManager();
    ~GridManager() override;

    // The level's grid for an object of a room: among its parents, or else beside them (a room
    // made from a map keeps its objects next to the grid, not under it). The nearest ancestor
    // whose subtree holds a grid is the object's own room, even while two rooms share a parent.
    static GridManager* OfRoom(const eng::Component& component);

    void Reflect(eng::FieldVisitor& f) override;
    // Reads the mirroring and the layers once; probes rely on it.
    void Awake() override;

    // Scene-set fields.
    eng::Ref<eng::Grid> grid;
    std::vector<eng::Ref<eng::Tilemap>> floors;
    std::vector<eng::Ref<eng::Tilemap>> walls;
    std::vector<eng::Ref<eng::Tilemap>> lavaTiles;
    eng::Ref<game::ObjectManager> objectManager;
    // Only used to snap positions to cell centres.
    eng::Ref<eng::Tilemap> CurrentFloor;

    // The probe: where a figure at `position` on floor `floorIndex` moving along `direction`
    // ends its next step. moveStepIndex 1 looks at the next cell, 0 at the figure's own cell.
    PlayerMoveStep GetMovement(glm::vec2 position, Direction direction, int floorIndex, int moveStepIndex);
    PlayerMoveStep GetMovement(glm::vec2 position, glm::vec2 direction, int floorIndex, int moveStepIndex);

    // One pass of the planner over plain ground: the figure's own cell and the next hold
    // nothing but ground, and nothing stands under it on the floor below. Both probes of such a
    // pass are plain slides that touch nothing, so `step` is the second probe's answer, made
    // from one reading of the two cells. False, with `step` untouched, when the pass needs the
    // probes themselves.
    bool PlainSlide(glm::vec2 from, glm::vec2 direction, int floorIndex, PlayerMoveStep& step);

    glm::vec2 GetDirectionVector(Direction dir) const;
    eng::Tilemap* GetLowerFloor(int amount, int currentFloor) const;
    eng::Tilemap* GetHigherFloor(int amount, const PlayerMovement& player) const;
    eng::Transform* GetFloorTransformByFloorIndex(int floorIndex) const;
    eng::Transform* GetInteractTransformByFloorIndex(int floorIndex) const;
    IStandOn* CheckIfStandingOnObject(glm::vec2 pos, int floor) const;
    void ChangeFloor(int amount, const PlayerMovement& player);

    // Queries for objects that move themselves (pushed blocks, knocked or thrown items).
    glm::vec2 GetCellPos(glm::vec2 pos) const;
    bool CheckForWall(glm::vec2 pos, glm::vec2 _dir, int floor) const;
    bool CheckForLava(glm::vec2 pos, glm::vec2 _dir, int floor);
    bool IsMoveToNextFloor(glm::vec3 targetPosition, int currentFloorIndex) const;
    // One push of `block` along the cell direction `dir`.
    BlockMove GetDirectionPosForObject(glm::vec2 pos, glm::ivec2 dir, const InteractableObject& block);

    bool isMirrorX() const { return _isMirrorX; }
    bool canPassThroughLava() const { return _canPassThroughLava; }
    // Set once a probe has met lava.
    bool playerIsDying() const { return _playerIsDying; }
    // The lava component or fence the rules noticed last.
    InteractableObject* tempObject() const { return _tempObject.Get(); }
    const std::vector<eng::Ref<eng::Tilemap>>& floorRenderers() const { return _floorRenderers; }

private:
    // The probe writes its answer into `step`. A rule that has something to say about the cell
    // overwrites the whole step and returns whether it settled it; the floor rule always writes.
    // Steps stay in place because a probe is short enough for copying them to show.
    void Probe(glm::vec2 position, glm::vec2 direction, int floorIndex, int moveStepIndex, PlayerMoveStep& step);
    // False, with `step` untouched, when no object is there.
    bool CheckObject(InteractableObject* there, glm::vec2 W, glm::vec2 dir, PlayerMoveStep& step);
    // `wall`, `lavaThere` and `groundThere` are what the probe read of T on F.
    bool CheckWall(const ProbeSpace& space, eng::Tilemap* wall, const glm::ivec3& T, int F, glm::vec2 dir,
                   PlayerMoveStep& step);
    bool CheckLava(const ProbeSpace& space, bool lavaThere, const glm::ivec3& T, int F, glm::vec2 dir,
                   PlayerMoveStep& step);
    // W is the centre of T on floor F, as the probe already has it.
    void CheckFloor(ProbeSpace& space, bool groundThere, const glm::ivec3& T, glm::vec2 W, int F, glm::vec2 dir,
                    const glm::ivec3& S, PlayerMoveStep& step);
    InteractableObject* FindNotTriggeredObject(InteractableObject* o, glm::vec2 dir) const;
    // The probes' mapping and layers, brought up to date unless a plan holds them.
    ProbeSpace& Space() const;
    bool CanMirrorPosition(glm::vec2 dir) const;
    bool CanMirrorPosition(glm::ivec2 dir) const;

    glm::ivec3 CellOf(glm::vec2 world) const;
    glm::vec2 CenterOf(glm::ivec3 cell, int floor) const;
    glm::ivec3 CellStep(glm::vec2 dir) const;
    InteractableObject* ObjectAt(glm::vec2 pos, int floor) const;
    eng::Tilemap* FloorLayer(int floor) const;
    bool HasWallTile(int f, const glm::ivec3& c) const;

    // The probes' world mapping and layers, kept from one probe to the next.
    std::unique_ptr<ProbeSpace> _space;
    int _plans = 0;
    // Where the last plain slide of this plan ended: a cell found plain.
    struct PlainCell {
        bool kept = false;
        int floor = 0;
        glm::ivec3 cell{0};
        glm::vec2 at{0.0f};
    };
    PlainCell _lastPlain;
    // The floor layers draw themselves; kept in floor order at creation.
    std::vector<eng::Ref<eng::Tilemap>> _floorRenderers;
    eng::Ref<InteractableObject> _tempObject;
    bool _playerIsDying = false;
    // Nothing sets it yet; while true the lava rules would ignore lava.
    bool _canPassThroughLava = false;
    bool _isMirrorX = false;
};

} // namespace game
