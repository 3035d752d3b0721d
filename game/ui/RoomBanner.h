#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/tween/Tween.h"

namespace eng {
class Text;
} // namespace eng

namespace game {

struct LevelData;
class LevelDatabase;

// What the HUD says as a room opens: a list's first room shows the list's name for a moment,
// and the first tourist room, once per installation, how to play, until the first move.
class RoomBanner : public eng::Component {
    ENG_COMPONENT(RoomBanner)

public:
    // Preference: 1 once the player has been told how to play.
    static inline const std::string HowToPlayShownKey = "HowToPlayShown";

    void Reflect(eng::FieldVisitor& f) override;
    void OnDestroy() override;

    // A load of `levelIndex` that builds `entry` of `list` (the tourist list or not).
    void OnRoomOpened(const LevelDatabase* list, const LevelData* entry, int levelIndex, bool isFirstLevel,
                      bool tourist);
    // The player made a move: they know how to play now.
    void OnMoved();

    eng::Ref<eng::GameObject> titleBox; // the name's plate, with titleText on it
    eng::Ref<eng::Text> titleText;
    eng::Ref<eng::GameObject> howToPlay;
    float showSeconds = 3.0f; // the slide-in and the wait before the figure comes in

private:
    void HideTitle();

    eng::Tween _hideTween;
};

} // namespace game
