#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "game/core/TSingleton.h"
#include "game/level/LevelThemeDatabase.h"

namespace game {

// The catalogue's access point: which list is current (the tourist levels while the user is a
// tourist, else the current theme), level look-ups in it, the theme's music, and the saved theme.
class LevelThemeDatabaseManager : public TSingleton<LevelThemeDatabaseManager> {
public:
    static inline const std::string DatabasePath = "LevelThemeDatabase";

    // A tourist user plays the theme lists instead of the tourist list (look-ups only).
    bool SkipTourist = false;
    // The number of themes minus one.
    std::int32_t MaxTheme = -1;

    void Init() override;
    void Update(float) override {}
    void Dispose() override { _levelDatabase.reset(); }

    // The user is no longer a tourist; saved with the next save.
    void FinishTouristLevel();
    // Entries of the current list (0 when there is none).
    std::int32_t GetAllLevelAmount() const;
    // Makes a theme current, records it in the saved progress and plays its music.
    void SetTheme(std::int32_t themeIndex);
    // Null when the catalogue could not be read.
    const LevelDatabase* GetTouristLevelDatabase() const;
    // None when `themeIndex` is not a theme or the theme has no light.
    eng::TemplateAsset* GetThemeLightByTheme(std::int32_t themeIndex) const;
    eng::TemplateAsset* GetTouristThemeLight() const;
    // The entry with that number in the current list, else its first entry; null only when the
    // current list has no entries at all.
    const LevelData* GetLevelDataByLevel(std::int32_t level) const;

    std::int32_t CurrentThemeIndex() const { return _currentThemeIndex; }
    // The list look-ups use, as progress names it: -1 for the tourist list, else the theme's index.
    std::int32_t CurrentListIndex() const;
    // The list look-ups use; null when the catalogue could not be read.
    const LevelDatabase* CurrentList() const;
    const LevelThemeDatabase* Database() const { return _levelDatabase ? &*_levelDatabase : nullptr; }

private:
    const LevelDatabase* ThemeList() const;
    bool PlaysTouristList() const;

    std::optional<LevelThemeDatabase> _levelDatabase;
    std::int32_t _currentThemeIndex = -1;
};

} // namespace game
