#pragma once

#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Rect.h"

namespace game {

class PixelCamera;
class Room;

// On the main camera: frames the whole room at rest in the largest part of the screen the
// interface leaves free, at the largest whole pixel factor that fits. It picks the pixel
// camera's reference height and the camera's position; it reframes when the screen or the
// interface's pieces change size.
class RoomFraming : public eng::Component {
    ENG_COMPONENT(RoomFraming)

public:
    struct Framing {
        int referenceHeight = 0;
        int scale = 1;
        glm::vec2 cameraPosition{0.0f};
    };

    // `keepClear` in screen pixels (y up), `room` in world units. Below 1x the room is shown
    // at 1x in the best hole, cropped.
    static Framing Fit(glm::ivec2 screen, const std::vector<eng::Rect>& keepClear, const eng::Rect& room,
                       int pixelsPerUnit, float margin);

    void Reflect(eng::FieldVisitor& f) override;
    void Awake() override;
    void Update(float dt) override;

    // Frames `room` as it stands at rest, from now on.
    void Frame(const Room& room);

    // World units kept free around the room's cells, for wall tops and the figure's shadow.
    float margin = 0.25f;
    eng::Ref<PixelCamera> pixelCamera;

private:
    void Apply();

    bool _hasRoom = false;
    eng::Rect _room;
    glm::ivec2 _screen{0};
    std::vector<eng::Rect> _keepClear;
    std::vector<eng::Rect> _scratch;
};

} // namespace game
