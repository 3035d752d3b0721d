#include "game/level/RoomFraming.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/data/FieldVisitor.h"
#include "engine/input/Screen.h"
#include "engine/render/Camera.h"
#include "engine/tilemap/Tilemap.h"
#include "game/grid/GridManager.h"
#include "game/level/CameraShakeMgr.h"
#include "game/level/KeepClear.h"
#include "game/level/PixelCamera.h"
#include "game/level/Room.h"

namespace game {

namespace {

bool Overlap(const eng::Rect& a, const eng::Rect& b) {
    return a.min.x < b.max.x && b.min.x < a.max.x && a.min.y < b.max.y && b.min.y < a.max.y;
}

bool Same(const std::vector<eng::Rect>& a, const std::vector<eng::Rect>& b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [](const eng::Rect& x, const eng::Rect& y) { return x.min == y.min && x.max == y.max; });
}

// The edges a free hole can have along one axis: the screen's and every piece's, in order.
std::vector<float> Edges(float length, const std::vector<eng::Rect>& pieces, int axis) {
    std::vector<float> edges = {0.0f, length};
    for (const eng::Rect& r : pieces) {
        edges.push_back(std::clamp(r.min[axis], 0.0f, length));
        edges.push_back(std::clamp(r.max[axis], 0.0f, length));
    }
    std::sort(edges.begin(), edges.end());
    edges.erase(std::unique(edges.begin(), edges.end()), edges.end());
    return edges;
}

// The room's cells in world units, relative to the room's own position: where they stand at rest.
eng::Rect CellsOf(const Room& room) {
    eng::Rect bounds{glm::vec2(1e9f), glm::vec2(-1e9f)};
    const GridManager* grid = room.gridManager.Get();
    if (!grid) return {};
    const glm::vec2 origin(room.transform()->position());
    const auto add = [&](const std::vector<eng::Ref<eng::Tilemap>>& layers) {
        for (const eng::Ref<eng::Tilemap>& layer : layers) {
            const eng::Tilemap* map = layer.Get();
            if (!map || map->tileCount() == 0) continue;
            const eng::CellBounds cells = map->cellBounds();
            for (const glm::vec3 corner :
                 {map->CellToWorld(cells.min), map->CellToWorld(cells.max + glm::ivec3(1, 1, 0))}) {
                bounds.min = glm::min(bounds.min, glm::vec2(corner) - origin);
                bounds.max = glm::max(bounds.max, glm::vec2(corner) - origin);
            }
        }
    };
    add(grid->floors);
    add(grid->walls);
    add(grid->lavaTiles);
    return bounds.min.x <= bounds.max.x ? bounds : eng::Rect{};
}

} // namespace

RoomFraming::Framing RoomFraming::Fit(glm::ivec2 screen, const std::vector<eng::Rect>& keepClear, const eng::Rect& room,
                                      int pixelsPerUnit, float margin) {
    const glm::vec2 size(screen);
    // The room at 1x, in screen pixels.
    const glm::vec2 need = glm::max((room.size() + 2.0f * margin) * static_cast<float>(pixelsPerUnit), glm::vec2(1.0f));
    const std::vector<float> xs = Edges(size.x, keepClear, 0);
    const std::vector<float> ys = Edges(size.y, keepClear, 1);

    // Every hole between edges that no piece covers. The best holds the room at the largest
    // whole factor, then keeps it nearest the screen's centre, then is the largest; a room that
    // fits nowhere takes the best fraction at 1x.
    const glm::vec2 middle = size * 0.5f;
    int bestScale = -1;
    float bestRatio = 0.0f, bestDistance = 0.0f, bestArea = 0.0f;
    glm::vec2 bestCentre = middle;
    for (size_t x0 = 0; x0 < xs.size(); ++x0)
        for (size_t x1 = x0 + 1; x1 < xs.size(); ++x1)
            for (size_t y0 = 0; y0 < ys.size(); ++y0)
                for (size_t y1 = y0 + 1; y1 < ys.size(); ++y1) {
                    const eng::Rect hole{{xs[x0], ys[y0]}, {xs[x1], ys[y1]}};
                    if (std::any_of(keepClear.begin(), keepClear.end(),
                                    [&](const eng::Rect& r) { return Overlap(r, hole); }))
                        continue;
                    const glm::vec2 fit = hole.size() / need;
                    const float ratio = std::min(fit.x, fit.y);
                    const int scale = static_cast<int>(ratio);
                    // The room's centre as near the screen's as the hole allows.
                    const glm::vec2 half = need * static_cast<float>(std::max(scale, 1)) * 0.5f;
                    const glm::vec2 lo = hole.min + half, hi = hole.max - half;
                    const glm::vec2 centre = glm::all(glm::lessThanEqual(lo, hi)) ? glm::clamp(middle, lo, hi)
                                                                                  : hole.center();
                    const float distance = glm::length(centre - middle);
                    const float area = hole.size().x * hole.size().y;
                    const bool better = scale != bestScale         ? scale > bestScale
                                        : scale < 1                ? ratio > bestRatio
                                        : distance != bestDistance ? distance < bestDistance
                                                                   : area > bestArea;
                    if (better) {
                        bestScale = scale;
                        bestRatio = ratio;
                        bestDistance = distance;
                        bestArea = area;
                        bestCentre = centre;
                    }
                }

    Framing framing;
    framing.scale = std::max(bestScale, 1);
    // The pixel camera enlarges by screen height / reference height: pick a height that gives
    // exactly this factor, even where one does, so a world unit is a whole number of pixels.
    const int s = framing.scale;
    int height = std::max(screen.y / s, 1);
    while (height > 1 && screen.y / height < s) --height;
    while (screen.y / height > s) ++height;
    if (height % 2 == 1) {
        if (height > 1 && screen.y / (height - 1) == s)
            --height;
        else if (screen.y / (height + 1) == s)
            ++height;
    }
    framing.referenceHeight = height;

    // The image is centred on the screen: shift the camera so the room's centre lands where
    // chosen, on the low-resolution pixel grid.
    const float unit = static_cast<float>(pixelsPerUnit * s);
    const glm::vec2 shift = (bestCentre - middle) / unit;
    const glm::vec2 position = room.center() - shift;
    framing.cameraPosition =
        glm::round(position * static_cast<float>(pixelsPerUnit)) / static_cast<float>(pixelsPerUnit);
    return framing;
}

void RoomFraming::Reflect(eng::FieldVisitor& f) {
    f("margin", margin);
    f("pixelCamera", pixelCamera);
}

void RoomFraming::Awake() {
    if (!pixelCamera) pixelCamera = GetComponent<PixelCamera>();
}

void RoomFraming::Frame(const Room& room) {
    _room = CellsOf(room);
    _hasRoom = true;
    Apply();
}

void RoomFraming::Update(float /*dt*/) {
    if (!_hasRoom) return;
    const glm::ivec2 screen(eng::Screen::width(), eng::Screen::height());
    if (screen.x <= 0 || screen.y <= 0) return;
    KeepClear::ScreenRects(_scratch);
    if (screen == _screen && Same(_scratch, _keepClear)) return;
    Apply();
}

void RoomFraming::Apply() {
    PixelCamera* pixel = pixelCamera.Get();
    const glm::ivec2 screen(eng::Screen::width(), eng::Screen::height());
    if (!pixel || screen.x <= 0 || screen.y <= 0 || pixel->pixelsPerUnit <= 0) return;
    _screen = screen;
    KeepClear::ScreenRects(_keepClear);
    const Framing framing = Fit(screen, _keepClear, _room, pixel->pixelsPerUnit, margin);
    pixel->referenceHeight = framing.referenceHeight;
    // A shake in progress would put the camera back where it stood before.
    eng::Camera* camera = GetComponent<eng::Camera>();
    CameraShakeMgr::Stop(camera, 0.0f);
    eng::Transform* t = transform();
    t->SetPosition({framing.cameraPosition, t->position().z});
}

} // namespace game
