#include "game/ui/RunSummary.h"

#include <cstdio>

#include "engine/data/FieldVisitor.h"
#include "engine/ui/Text.h"
#include "game/level/GameDataManager.h"
#include "game/level/LevelThemeDatabase.h"
#include "game/level/LevelThemeDatabaseManager.h"

namespace game {

namespace {

std::int32_t AtPar(const GameDataManager& progress, std::int32_t list, const LevelDatabase& levels) {
    std::int32_t count = 0;
    for (const LevelData& entry : levels.LevelData()) {
        const std::int32_t best = progress.GetBestSwipes(list, entry.Level);
        if (entry.Par > 0 && best > 0 && best <= entry.Par) ++count;
    }
    return count;
}

} // namespace

RunSummary::Figures RunSummary::Count(const GameDataManager& progress, const LevelThemeDatabase* catalogue) {
    Figures figures;
    for (const auto& [list, levels] : progress.Finished().Levels)
        figures.levelsFinished += static_cast<std::int32_t>(levels.size());
    figures.coins = progress.TotalCoin();
    figures.playSeconds = progress.PlaySeconds();
    if (catalogue) {
        figures.levelsAtPar = AtPar(progress, -1, catalogue->TouristLevelDatabase());
        const auto& themes = catalogue->LevelDatabase();
        for (std::size_t t = 0; t < themes.size(); ++t)
            figures.levelsAtPar += AtPar(progress, static_cast<std::int32_t>(t), themes[t]);
    }
    return figures;
}

std::string RunSummary::FormatTime(std::int32_t seconds) {
    if (seconds < 0) seconds = 0;
    const int h = seconds / 3600, m = seconds / 60 % 60, s = seconds % 60;
    char text[32];
    if (h > 0)
        std::snprintf(text, sizeof text, "%d:%02d:%02d", h, m, s);
    else if (m > 0)
        std::snprintf(text, sizeof text, "%d:%02d", m, s);
    else
        std::snprintf(text, sizeof text, "%d s", s);
    return text;
}

void RunSummary::Reflect(eng::FieldVisitor& f) {
    f("finishedText", finishedText);
    f("coinsText", coinsText);
    f("parText", parText);
    f("timeText", timeText);
}

void RunSummary::Start() {
    // The game scene has gone, and its managers with it: read the progress as saved.
    const bool borrowed = GameDataManager::HasInstance();
    const auto catalogue = LevelThemeDatabase::Load(LevelThemeDatabaseManager::DatabasePath);
    Show(Count(GameDataManager::instance(), catalogue ? &*catalogue : nullptr));
    if (!borrowed) GameDataManager::DestroyInstance();
}

void RunSummary::Show(const Figures& figures) {
    const auto set = [](const eng::Ref<eng::Text>& text, const std::string& line) {
        if (eng::Text* t = text.Get()) t->SetText(line);
    };
    set(finishedText, "Levels finished: " + std::to_string(figures.levelsFinished));
    set(coinsText, "Coins: " + std::to_string(figures.coins));
    set(parText, "Levels at par: " + std::to_string(figures.levelsAtPar));
    set(timeText, "Time played: " + FormatTime(figures.playSeconds));
}

} // namespace game
