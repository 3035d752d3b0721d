#include "game/ui/LevelCompleteCard.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/data/FieldVisitor.h"
#include "engine/ui/Text.h"
#include "game/core/Extension.h"

namespace game {

void LevelCompleteCard::Reflect(eng::FieldVisitor& f) {
    f("swipesText", swipesText);
    f("coinsText", coinsText);
    f("parMark", parMark);
}

void LevelCompleteCard::Show(int swipes, int par, int coins, int totalCoins) {
    Extension::CustomSetActive(gameObject(), true);
    if (eng::Text* text = swipesText.Get()) {
        std::string line = std::to_string(swipes) + (swipes == 1 ? " swipe" : " swipes");
        if (par > 0) line += ", par " + std::to_string(par);
        text->SetText(line);
    }
    if (eng::Text* text = coinsText.Get()) {
        Extension::CustomSetActive(text->gameObject(), totalCoins > 0);
        text->SetText(std::to_string(coins) + " / " + std::to_string(totalCoins) + " coins");
    }
    Extension::CustomSetActive(parMark.Get(), par > 0 && swipes <= par);
}

void LevelCompleteCard::Hide() { Extension::CustomSetActive(gameObject(), false); }

bool LevelCompleteCard::IsShown() const { return gameObject()->activeSelf(); }

} // namespace game
