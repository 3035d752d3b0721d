#include "app/RandomRoom.h"

#include <random>
#include <string>
#include <vector>

namespace app {

namespace {

constexpr int kCell = 32;
constexpr const char* kKinds[] = {"Coin",  "Key",          "Door",        "LockedDoor",  "KeyLockedDoor", "Chest",
                                  "Table", "SwitchButton", "WallTorch",   "FloorButton", "SinkPad",       "Stairs",
                                  "Fence", "MovingBlock",  "MovingBlock", "Coin"};
constexpr const char* kSides[] = {"UP", "DOWN", "LEFT", "RIGHT"};
constexpr const char* kUnit[] = {"0,1", "1,0", "0,-1", "-1,0"};

nlohmann::json Tileset() {
    nlohmann::json tiles = nlohmann::json::array();
    const char* sprites[] = {"tiles/tourist/ground", "tiles/tourist/wall", "tiles/tourist/lava"};
    for (int i = 0; i < 3; ++i)
        tiles.push_back({{"id", i}, {"properties", {{{"name", "sprite"}, {"type", "string"}, {"value", sprites[i]}}}}});
    return {{"columns", 8},      {"firstgid", 1},       {"image", "tiles.png"}, {"imageheight", 64},
            {"imagewidth", 256}, {"margin", 0},         {"name", "tiles"},      {"spacing", 0},
            {"tilecount", 16},   {"tileheight", kCell}, {"tilewidth", kCell},   {"tiles", tiles}};
}

nlohmann::json Property(const std::string& name, const std::string& type, const nlohmann::json& value) {
    return {{"name", name}, {"type", type}, {"value", value}};
}

} // namespace

nlohmann::json RandomRoom(const std::function<std::uint32_t(std::uint32_t)>& next) {
    const int w = 4 + static_cast<int>(next(6));
    const int h = 4 + static_cast<int>(next(6));
    const int floors = next(5) == 0 ? 1 : 2;
    auto chance = [&](int percent) { return static_cast<int>(next(100)) < percent; };
    // Tiled rows run downwards; the game's y upwards.
    auto index = [&](int x, int y) {
        return static_cast<size_t>(h - 1 - y) * static_cast<size_t>(w) + static_cast<size_t>(x);
    };

    std::vector<std::vector<int>> ground(2, std::vector<int>(static_cast<size_t>(w * h), 0));
    auto walls = ground, lava = ground;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const bool edge = x == 0 || y == 0 || x == w - 1 || y == h - 1;
            const size_t i = index(x, y);
            ground[0][i] = chance(edge ? 60 : 90) ? 1 : 0;
            walls[0][i] = chance(edge ? 70 : 10) ? 2 : 0;
            lava[0][i] = !edge && ground[0][i] && !walls[0][i] && chance(8) ? 3 : 0;
        }
    const int x0 = static_cast<int>(next(static_cast<std::uint32_t>(w))),
              y0 = static_cast<int>(next(static_cast<std::uint32_t>(h)));
    const int x1 = x0 + static_cast<int>(next(static_cast<std::uint32_t>(w - x0))) + 1;
    const int y1 = y0 + static_cast<int>(next(static_cast<std::uint32_t>(h - y0))) + 1;
    if (floors > 1)
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) {
                const size_t i = index(x, y);
                ground[1][i] = chance(85) ? 1 : 0;
                walls[1][i] = chance(10) ? 2 : 0;
                lava[1][i] = ground[1][i] && !walls[1][i] && chance(6) ? 3 : 0;
            }

    std::vector<nlohmann::json> objects(2, nlohmann::json::array());
    std::vector<std::vector<bool>> taken(2, std::vector<bool>(static_cast<size_t>(w * h), false));
    int id = 1;
    auto place = [&](const std::string& type, int floor, int x, int y, nlohmann::json properties) {
        nlohmann::json o = {{"id", id},
                            {"name", type + std::to_string(id)},
                            {"type", type},
                            {"point", true},
                            {"x", x * kCell + kCell / 2},
                            {"y", (h - 1 - y) * kCell + kCell / 2},
                            {"width", 0},
                            {"height", 0},
                            {"rotation", 0},
                            {"visible", true}};
        if (!properties.empty()) o["properties"] = std::move(properties);
        objects[static_cast<size_t>(floor)].push_back(std::move(o));
        taken[static_cast<size_t>(floor)][index(x, y)] = true;
        return id++;
    };
    // A free cell of a floor, on its ground when one can be found.
    auto cell = [&](int floor, int& x, int& y) {
        for (int tries = 0; tries < 40; ++tries) {
            x = static_cast<int>(next(static_cast<std::uint32_t>(w)));
            y = static_cast<int>(next(static_cast<std::uint32_t>(h)));
            const size_t i = index(x, y);
            if (taken[static_cast<size_t>(floor)][i]) continue;
            if (tries < 30 && (!ground[static_cast<size_t>(floor)][i] || walls[static_cast<size_t>(floor)][i]))
                continue;
            return true;
        }
        return false;
    };

    int sx = 0, sy = 0;
    cell(0, sx, sy);
    const size_t start = index(sx, sy);
    ground[0][start] = 1;
    walls[0][start] = 0;
    lava[0][start] = 0;
    place("PlayerStart", 0, sx, sy, nlohmann::json::array());
    int ex = 0, ey = 0;
    const int exitFloor = floors > 1 && chance(30) ? 1 : 0;
    if (cell(exitFloor, ex, ey)) place("Exit", exitFloor, ex, ey, nlohmann::json::array());

    std::vector<int> lockedDoors;
    const int count = 3 + static_cast<int>(next(7));
    for (int k = 0; k < count; ++k) {
        const std::string kind = kKinds[next(std::size(kKinds))];
        const int floor = floors > 1 && chance(35) ? 1 : 0;
        int x = 0, y = 0;
        if (!cell(floor, x, y)) continue;
        nlohmann::json props = nlohmann::json::array();
        if (kind == "LockedDoor" && chance(40)) props.push_back(Property("_isLocked", "bool", false));
        if (kind == "Chest")
            props.push_back(
                Property("treasure", "string", chance(50) ? "template:objects/Key" : "template:objects/Coin"));
        if (kind == "Table")
            props.push_back(
                Property("tableItem", "string", chance(40) ? "template:objects/Key" : "template:objects/Coin"));
        if (kind == "WallTorch") props.push_back(Property("hitDirection", "string", kUnit[next(4)]));
        if (kind == "Stairs") {
            props.push_back(Property("stairDirection", "string", kUnit[next(4)]));
            props.push_back(Property("_targetFloorIndex", "int", floors > 1 ? static_cast<int>(next(2)) : 0));
        }
        if (kind == "FloorButton") {
            int dx = 0, dy = 0;
            const int doorFloor = floors > 1 && chance(30) ? 1 : 0;
            if (lockedDoors.empty() || chance(50)) {
                if (cell(doorFloor, dx, dy))
                    lockedDoors.push_back(place("LockedDoor", doorFloor, dx, dy,
                                                chance(50)
                                                    ? nlohmann::json::array({Property("_isLocked", "bool", false)})
                                                    : nlohmann::json::array()));
            }
            if (!lockedDoors.empty())
                props.push_back(Property("myLockedObject", "object",
                                         lockedDoors[next(static_cast<std::uint32_t>(lockedDoors.size()))]));
        }
        if (kind == "Fence") {
            props.push_back(Property("_directionType", "string", kSides[next(4)]));
            if (chance(40)) {
                // Another object shares the fence's cell.
                const char* others[] = {"Coin", "Key", "FloorButton", "SinkPad", "Door"};
                const int other = place(others[next(std::size(others))], floor, x, y, nlohmann::json::array());
                props.push_back(Property("_otherInteractableObject", "object", other));
            }
        }
        const int made = place(kind, floor, x, y, props);
        if (kind == "LockedDoor") lockedDoors.push_back(made);
    }

    nlohmann::json layers = nlohmann::json::array();
    int layerId = 1;
    auto tileLayer = [&](const std::string& name, const std::vector<int>& data) {
        layers.push_back({{"id", layerId++},
                          {"name", name},
                          {"type", "tilelayer"},
                          {"width", w},
                          {"height", h},
                          {"x", 0},
                          {"y", 0},
                          {"opacity", 1},
                          {"visible", true},
                          {"data", data}});
    };
    for (int f = 0; f < floors; ++f) {
        const auto F = static_cast<size_t>(f);
        tileLayer("Floor" + std::to_string(f), ground[F]);
        tileLayer("Lava" + std::to_string(f), lava[F]);
        tileLayer("Wall" + std::to_string(f), walls[F]);
        layers.push_back({{"id", layerId++},
                          {"name", "Objects" + std::to_string(f)},
                          {"type", "objectgroup"},
                          {"draworder", "topdown"},
                          {"x", 0},
                          {"y", 0},
                          {"opacity", 1},
                          {"visible", true},
                          {"objects", objects[F]}});
    }
    return {{"compressionlevel", -1},
            {"width", w},
            {"height", h},
            {"infinite", false},
            {"nextlayerid", layerId},
            {"nextobjectid", id},
            {"orientation", "orthogonal"},
            {"renderorder", "right-down"},
            {"tiledversion", "1.10.2"},
            {"tilewidth", kCell},
            {"tileheight", kCell},
            {"type", "map"},
            {"version", "1.10"},
            {"tilesets", {Tileset()}},
            {"layers", layers}};
}

nlohmann::json RandomRoom(std::uint32_t seed) {
    std::mt19937 random(seed);
    return RandomRoom([&](std::uint32_t n) { return n == 0 ? 0u : static_cast<std::uint32_t>(random() % n); });
}

} // namespace app
