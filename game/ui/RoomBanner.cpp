#include "game/ui/RoomBanner.h"

#include "engine/core/GameObject.h"
#include "engine/data/FieldVisitor.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Text.h"
#include "game/core/Extension.h"
#include "game/level/LevelDatabase.h"

namespace game {

void RoomBanner::Reflect(eng::FieldVisitor& f) {
    f("titleBox", titleBox);
    f("titleText", titleText);
    f("howToPlay", howToPlay);
    f("showSeconds", showSeconds);
}

void RoomBanner::OnDestroy() { _hideTween.Kill(); }

void RoomBanner::OnRoomOpened(const LevelDatabase* list, const LevelData* entry, int levelIndex, bool isFirstLevel,
                              bool tourist) {
    _hideTween.Kill();
    HideTitle();
    OnMoved();
    // Only a list's first room entered anew: not a restart, nor a request past the list's end
    // that falls back on its first entry before the next theme takes over.
    const bool opensList = isFirstLevel && list && entry && !list->LevelData().empty() &&
                           entry == &list->LevelData().front() && levelIndex <= entry->Level;
    if (!opensList) return;
    if (eng::Text* text = titleText.Get()) text->SetText(list->ThemeName());
    if (titleBox) {
        Extension::CustomSetActive(titleBox.Get(), true);
        _hideTween = eng::DelayedCall(
                         showSeconds, [this] { HideTitle(); }, false)
                         .SetLink(this);
    }
    if (tourist && howToPlay && eng::PlayerPrefs::GetInt(HowToPlayShownKey, 0) == 0) {
        Extension::CustomSetActive(howToPlay.Get(), true);
        eng::PlayerPrefs::SetInt(HowToPlayShownKey, 1);
        eng::PlayerPrefs::Save();
    }
}

void RoomBanner::OnMoved() { Extension::CustomSetActive(howToPlay.Get(), false); }

void RoomBanner::HideTitle() { Extension::CustomSetActive(titleBox.Get(), false); }

} // namespace game
