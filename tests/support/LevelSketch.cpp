#include "tests/support/LevelSketch.h"

#include "engine/core/Engine.h"
#include "engine/core/Transform.h"
#include "engine/tilemap/Grid.h"
#include "engine/tilemap/Tilemap.h"
#include "game/grid/GridManager.h"
#include "game/grid/ObjectManager.h"
#include "game/objects/InteractableObject.h"
#include "game/objects/Lava.h"
#include "game/objects/Wall.h"

namespace testsupport {

namespace {

// Calls f(x, y, ch) for every character of rows written top row first.
template <class F>
void ForEachCell(const std::vector<std::string>& rows, F&& f) {
    const int height = static_cast<int>(rows.size());
    // With three rows, r 0 becomes y 2 and r 2 becomes y 0. Rows may differ in length, as each is
    // read to its own end.
    for (int r = 0; r < height; ++r)
        for (int x = 0; x < static_cast<int>(rows[r].size()); ++x) f(x, height - 1 - r, rows[r][x]);
}

// The name serves both the object and its sorting layer, for example "Floor0".
eng::Tilemap* MakeLayer(const std::string& name, eng::Transform* parent) {
    eng::GameObject* object = eng::GameObject::Create(name, parent);
    auto* layer = object->AddComponent<eng::Tilemap>();
    layer->sortingLayerName = name;
    return layer;
}

void Paint(eng::Tilemap& layer, int x, int y) {
    layer.SetTile({x, y, 0}, eng::Tile{1, "sprite:test", false, false, false});
}

} // namespace

// Each call adds one floor, numbered from 0 in call order.
LevelSketch& LevelSketch::Floor(std::vector<std::string> rows) {
    _floorRows.push_back(std::move(rows));
    return *this;
}

// Registering a letter again replaces its earlier factory. With onGround a floor tile is painted
// under the object as well.
LevelSketch& LevelSketch::Letter(char letter, Factory make, bool onGround) {
    _letters[letter] = {std::move(make), onGround};
    return *this;
}

// The floor number is looked up only in Build, so it may be given before its Floor call; a number
// without a floor throws there.
LevelSketch& LevelSketch::WallChild(int floor, std::vector<std::string> rows, bool active) {
    _wallChildren.push_back({floor, std::move(rows), active});
    return *this;
}

LevelSketch& LevelSketch::Mirrored() {
    _mirrored = true;
    return *this;
}

// A '~' cell then still gets its floor tile, but no lava.
LevelSketch& LevelSketch::WithoutLavaLayers() {
    _withLava = false;
    return *this;
}

// The returned function holds copies of the three values, so it can be used for many cells after
// this call has ended.
LevelSketch::Factory LevelSketch::Plain(game::PlayerState state, game::InteractableType type, game::MoveType moveType) {
    return [=](eng::GameObject& object) {
        auto* made = object.AddComponent<game::InteractableObject>();
        made->playerState = state;
        made->InteractableType = type;
        made->moveType = moveType;
        return made;
    };
}

void LevelSketch::Build() {
    const int floorCount = static_cast<int>(_floorRows.size());
    {
        // Fields first, then Awake, as a loaded template would have it.
        eng::Engine::DeferAwake defer;
        _root = eng::GameObject::Create("Level");
        eng::GameObject* gridObject = eng::GameObject::Create("Grid", _root->transform());
        if (_mirrored) gridObject->transform()->SetLocalScale({-1.0f, 1.0f, 1.0f});
        auto* lattice = gridObject->AddComponent<eng::Grid>();
        _gridManager = gridObject->AddComponent<game::GridManager>();
        _gridManager->grid = lattice;

        for (int f = 0; f < floorCount; ++f) {
            const std::string n = std::to_string(f);
            eng::Tilemap* floor = MakeLayer("Floor" + n, gridObject->transform());
            eng::Tilemap* wall = MakeLayer("Wall" + n, gridObject->transform());
            auto* wallComponent = wall->gameObject()->AddComponent<game::Wall>();
            wallComponent->InteractableType = game::InteractableType::Wall;
            wallComponent->playerState = game::PlayerState::Stop;
            _floorLayers.push_back(floor);
            _wallLayers.push_back(wall);
            _gridManager->floors.emplace_back(floor);
            _gridManager->walls.emplace_back(wall);
            if (_withLava) {
                eng::Tilemap* lava = MakeLayer("Lava" + n, gridObject->transform());
                lava->gameObject()->AddComponent<game::Lava>()->playerState = game::PlayerState::InLava;
                _lavaLayers.push_back(lava);
                _gridManager->lavaTiles.emplace_back(lava);
            }
            ForEachCell(_floorRows[f], [&](int x, int y, char ch) {
                const auto letter = _letters.find(ch);
                const bool ground = ch == '.' || ch == '#' || ch == '~' ||
                                    (letter != _letters.end() && letter->second.onGround);
                if (ground) Paint(*floor, x, y);
                if (ch == '#') Paint(*wall, x, y);
                if (ch == '~' && _withLava) Paint(*_lavaLayers.back(), x, y);
            });
        }
        for (size_t i = 0; i < _wallChildren.size(); ++i) {
            const WallChildRows& child = _wallChildren[i];
            eng::Tilemap* layer = MakeLayer("WallChild" + std::to_string(i), _wallLayers.at(child.floor)->transform());
            ForEachCell(child.rows, [&](int x, int y, char ch) {
                if (ch == '#') Paint(*layer, x, y);
            });
            layer->gameObject()->SetActive(child.active);
        }
        if (!_floorLayers.empty()) _gridManager->CurrentFloor = _floorLayers[0];

        eng::GameObject* objects = eng::GameObject::Create("Objects", gridObject->transform());
        _objectManager = objects->AddComponent<game::ObjectManager>();
        _gridManager->objectManager = _objectManager;
        for (int f = 0; f < floorCount; ++f)
            _containers.push_back(
                eng::GameObject::Create("Floor" + std::to_string(f), objects->transform())->transform());
    }
    eng::Engine::Current().ActivateTree(*_root);

    for (int f = 0; f < floorCount; ++f)
        ForEachCell(_floorRows[f], [&](int x, int y, char ch) {
            const auto letter = _letters.find(ch);
            if (letter == _letters.end()) return;
            const std::string name = std::string(1, ch) + "_" + std::to_string(x) + "_" + std::to_string(y);
            _made[ch].push_back(MakeObject(x, y, f, letter->second.make, name));
        });
    _objectManager->GetFloors();
    _objectManager->GetInteractables();
}

game::InteractableObject* LevelSketch::MakeObject(int x, int y, int floor, const Factory& make,
                                                  const std::string& name) {
    eng::GameObject* object = eng::GameObject::Create(name, _containers.at(floor));
    object->transform()->SetPosition(glm::vec3(Center(x, y, floor), 0.0f));
    return make(*object);
}

// Has the object manager collect again, so that it learns of the new object. The object is not
// entered in _made, so Find does not return it.
game::InteractableObject* LevelSketch::Place(int x, int y, int floor, const Factory& make, const std::string& name) {
    game::InteractableObject* made = MakeObject(x, y, floor, make, name);
    _objectManager->GetInteractables();
    return made;
}

game::Wall& LevelSketch::WallOf(int floor) const { return *WallLayer(floor).gameObject()->GetComponent<game::Wall>(); }

// Needs a sketch built with lava layers.
game::Lava& LevelSketch::LavaOf(int floor) const { return *LavaLayer(floor).gameObject()->GetComponent<game::Lava>(); }

glm::vec2 LevelSketch::Center(int x, int y, int floor) const {
    return glm::vec2(FloorLayer(floor).GetCellCenterWorld({x, y, 0}));
}

game::InteractableObject* LevelSketch::Find(char letter, int index) const {
    const auto it = _made.find(letter);
    // An unknown letter, a negative index or one past the end gives null: with two 'B' objects, 0
    // and 1 are valid and 2 is not.
    if (it == _made.end() || index < 0 || index >= static_cast<int>(it->second.size())) return nullptr;
    return it->second[index];
}

} // namespace testsupport
