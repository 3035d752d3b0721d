#include "game/level/LevelThemeDatabaseManager.h"

#include <algorithm>

#include "game/level/GameDataManager.h"
#include "game/level/SoundManager.h"

namespace game {

namespace {
std::int32_t ThemeCount(const LevelThemeDatabase* database) {
    return database ? static_cast<std::int32_t>(database->LevelDatabase().size()) : 0;
}
} // namespace

void LevelThemeDatabaseManager::Init() {
    _currentThemeIndex = -1;
    _levelDatabase = LevelThemeDatabase::Load(DatabasePath);
    // Four themes give 3; an unreadable or empty catalogue gives -1.
    MaxTheme = ThemeCount(Database()) - 1;
}

void LevelThemeDatabaseManager::FinishTouristLevel() { GameDataManager::instance().SetIsTourist(false); }

const LevelDatabase* LevelThemeDatabaseManager::ThemeList() const {
    // Covers both the -1 before a theme is chosen and an absent catalogue, whose count is 0, so
    // the dereference below has a value.
    if (_currentThemeIndex < 0 || _currentThemeIndex >= ThemeCount(Database())) return nullptr;
    return &_levelDatabase->LevelDatabase()[static_cast<std::size_t>(_currentThemeIndex)];
}

const LevelDatabase* LevelThemeDatabaseManager::GetTouristLevelDatabase() const {
    return _levelDatabase ? &_levelDatabase->TouristLevelDatabase() : nullptr;
}

std::int32_t LevelThemeDatabaseManager::GetAllLevelAmount() const {
    const LevelDatabase* list = GameDataManager::instance().IsTourist() ? GetTouristLevelDatabase() : ThemeList();
    return list ? static_cast<std::int32_t>(list->LevelData().size()) : 0;
}

bool LevelThemeDatabaseManager::PlaysTouristList() const {
    return GameDataManager::instance().IsTourist() && !SkipTourist;
}

std::int32_t LevelThemeDatabaseManager::CurrentListIndex() const {
    return PlaysTouristList() ? -1 : _currentThemeIndex;
}

const LevelDatabase* LevelThemeDatabaseManager::CurrentList() const {
    return PlaysTouristList() ? GetTouristLevelDatabase() : ThemeList();
}

const LevelData* LevelThemeDatabaseManager::GetLevelDataByLevel(std::int32_t level) const {
    const LevelDatabase* list = CurrentList();
    if (!list || list->LevelData().empty()) return nullptr;
    for (const LevelData& entry : list->LevelData())
        if (entry.Level == level) return &entry;
    return &list->LevelData().front();
}

void LevelThemeDatabaseManager::SetTheme(std::int32_t themeIndex) {
    if (themeIndex == _currentThemeIndex) return;
    const std::int32_t count = ThemeCount(Database());
    // A damaged save can hold a negative theme: it would index before the list.
    _currentThemeIndex = std::max(0, std::min(themeIndex, count - 1));
    if (count == 0) _currentThemeIndex = -1;
    GameDataManager::instance().ChangeTheme(_currentThemeIndex);
    SoundManager* sound = SoundManager::instance();
    if (sound && _currentThemeIndex >= 0 && _currentThemeIndex < count)
        sound->PlayBackGroundMusic(
            _levelDatabase->LevelDatabase()[static_cast<std::size_t>(_currentThemeIndex)].Music());
}

eng::TemplateAsset* LevelThemeDatabaseManager::GetThemeLightByTheme(std::int32_t themeIndex) const {
    if (themeIndex < 0 || themeIndex >= ThemeCount(Database())) return nullptr;
    return _levelDatabase->LevelDatabase()[static_cast<std::size_t>(themeIndex)].GlobalLight();
}

eng::TemplateAsset* LevelThemeDatabaseManager::GetTouristThemeLight() const {
    const LevelDatabase* tourist = GetTouristLevelDatabase();
    return tourist ? tourist->GlobalLight() : nullptr;
}

} // namespace game
