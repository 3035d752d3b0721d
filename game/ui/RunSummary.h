#pragma once

#include <cstdint>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace eng {
class Text;
} // namespace eng

namespace game {

class GameDataManager;
class LevelThemeDatabase;

// The end screen's account of the run, as the saved progress has it: levels finished, coins,
// levels finished within their par, and the time played.
class RunSummary : public eng::Component {
    ENG_COMPONENT(RunSummary)

public:
    struct Figures {
        std::int32_t levelsFinished = 0;
        std::int32_t coins = 0;
        std::int32_t levelsAtPar = 0;
        std::int32_t playSeconds = 0;
    };

    // Par comes from the catalogue: without one (or for levels not measured) no level is at par.
    static Figures Count(const GameDataManager& progress, const LevelThemeDatabase* catalogue);
    // "42 s", "12:05", "1:02:05".
    static std::string FormatTime(std::int32_t seconds);

    void Reflect(eng::FieldVisitor& f) override;
    void Start() override;

    void Show(const Figures& figures);

    eng::Ref<eng::Text> finishedText;
    eng::Ref<eng::Text> coinsText;
    eng::Ref<eng::Text> parText;
    eng::Ref<eng::Text> timeText;
};

} // namespace game
