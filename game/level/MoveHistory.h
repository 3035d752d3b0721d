#pragma once

#include <optional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/UiEvent.h"
#include "game/grid/GameEnums.h"
#include "game/level/RoomState.h"

namespace game {

class PlayerMovement;
class Room;

// The rest states of one attempt at a room, oldest first: every swipe that changes the room
// (more than the way the figure faces) adds the state it started from, and Undo goes back one;
// the swipe into the exit counts as the room slides out. Swipes the figure takes before the
// room has come to rest (a carried key still blinking, a table still shaking) have no rest state
// between them, so they are one entry. It lives on the room's object: a restart or a respawn,
// which build a new room, start with an empty history.
class MoveHistory : public eng::Component {
    ENG_COMPONENT(MoveHistory)

public:
    // The history of the newest room, or none: the HUD's undo button works on it.
    static MoveHistory* Current();
    // Told the swipes and coins of the attempt whenever a move or an undo changes them.
    static eng::UiEvent<int, int>& OnChanged();

    void Awake() override;
    void Update(float dt) override;
    void LateUpdate() override;
    void OnDestroy() override;

    // Back to the state before the last move, or, while the figure lies dead in lava, to the
    // state before the fatal swipe: the respawn is called off. False, changing nothing, when
    // there is nothing to undo or undo is not allowed now (the input is held by a menu, a hint or
    // a pushed block, the figure is moving, or the room is on its way out).
    bool Undo();
    // Moves of this attempt that undo can take back.
    int Moves() const { return static_cast<int>(_entries.size()); }
    // The swipes those moves took.
    int Swipes() const;
    // The swipes of the attempt with those of the move under way, which the exit ends before it
    // is counted.
    int SwipesSoFar() const { return Swipes() + (_pending ? _pending->swipes : 0); }
    // Coins taken in this attempt, as undo leaves them.
    int Coins() const;

private:
    struct Entry {
        RoomState state;
        int swipes = 1;
    };

    void OnSwipe(Direction direction);
    // A swipe in progress that has come to rest: kept when it changed the room.
    void Settle();
    PlayerMovement* Figure() const;
    void Notify() const;

    eng::Ref<Room> _room;
    std::vector<Entry> _entries;
    std::optional<Entry> _pending; // where the move under way started
    int _moveToken = 0;

    static inline eng::Ref<MoveHistory> _current;
};

} // namespace game
