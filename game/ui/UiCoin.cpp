#include "game/ui/UiCoin.h"

#include <algorithm>
#include <string>

#include "engine/data/FieldVisitor.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/DebugHelper.h"
#include "game/core/Extension.h"

namespace game {

void UiCoin::Reflect(eng::FieldVisitor& f) {
    f("coinBox", coinBox);
    f("coinText", coinText);
    f("coinImage", coinImage);
    f("coinList", coinList);
}

void UiCoin::InitCoins(std::int32_t totalCoins) {
    currentAmount = 0;
    total = totalCoins;
    Extension::CustomSetActive(coinBox.Get(), total > 0);
    Show();
}

void UiCoin::GainACoin() {
    currentAmount += 1;
    Show();
}

void UiCoin::SetCurrentAmount(std::int32_t amount) {
    currentAmount = amount;
    Show();
}

void UiCoin::Show() {
    SetCoinIcons(currentAmount, total);
    SetCoinText(currentAmount, total);
}

void UiCoin::SetCoinIcons(std::int32_t amount, std::int32_t /*totalCoins*/) {
    eng::Image* image = coinImage.Get();
    // An empty list would make `last` -1 and give the clamp below reversed bounds.
    if (!image || coinList.empty()) return;
    const std::int32_t last = static_cast<std::int32_t>(coinList.size()) - 1;
    if (amount > last && !_reportedShortList) {
        // A scene whose list stops short of a level's coins: keep the fullest picture.
        _reportedShortList = true;
        DebugHelper::Error("UiCoin: coinList has no picture for " + std::to_string(amount) +
                               " coins; showing its last one",
                           gameObject());
    }
    // With three pictures `last` is 2: an amount of 3 shows index 2, and -1 shows index 0.
    image->sprite = coinList[static_cast<std::size_t>(std::clamp(amount, 0, last))];
}

void UiCoin::SetCoinText(std::int32_t amount, std::int32_t totalCoins) {
    if (eng::Text* text = coinText.Get()) text->SetText(std::to_string(amount) + " / " + std::to_string(totalCoins));
}

} // namespace game
