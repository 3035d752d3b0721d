#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/data/Sprite.h"

namespace eng {
class Image;
class Text;
} // namespace eng

namespace game {

// The HUD's coin box: "1 / 3" beside coinList[k], the picture after k coins of the attempt. A
// level without coins has no box.
class UiCoin : public eng::Component {
    ENG_COMPONENT(UiCoin)

public:
    void Reflect(eng::FieldVisitor& f) override;

    // A new attempt at a level holding `total` coins.
    void InitCoins(std::int32_t total);
    void GainACoin();
    // Undo hands back coins of this attempt.
    void SetCurrentAmount(std::int32_t amount);
    // "1 / 3" on coinText.
    void SetCoinText(std::int32_t currentAmount, std::int32_t total);

    std::int32_t CurrentAmount() const { return currentAmount; }
    std::int32_t Total() const { return total; }

    eng::Ref<eng::GameObject> coinBox;
    eng::Ref<eng::Text> coinText;
    eng::Ref<eng::Image> coinImage;
    std::vector<eng::Ref<eng::Sprite>> coinList;

private:
    void SetCoinIcons(std::int32_t currentAmount, std::int32_t total);
    void Show();

    std::int32_t currentAmount = 0;
    std::int32_t total = 2;
    bool _reportedShortList = false;
};

} // namespace game
