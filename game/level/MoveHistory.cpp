#include "game/level/MoveHistory.h"

#include <utility>

#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "game/grid/InputController.h"
#include "game/grid/InputMgr.h"
#include "game/grid/PlayerMovement.h"
#include "game/level/Room.h"

namespace game {

MoveHistory* MoveHistory::Current() { return _current.Get(); }

eng::UiEvent<int, int>& MoveHistory::OnChanged() {
    static eng::UiEvent<int, int> changed;
    return changed;
}

void MoveHistory::Awake() {
    _room = GetComponent<Room>();
    _current = this;
    // Subscribed before the figure is, so the state is taken before the figure acts on the swipe.
    _moveToken = InputMgr::SubscribeOnMove([this](Direction direction) { OnSwipe(direction); });
}

void MoveHistory::OnDestroy() {
    if (_moveToken != 0) InputMgr::UnsubscribeOnMove(_moveToken);
    _moveToken = 0;
}

void MoveHistory::Update(float /*dt*/) {
    // Only the room being played answers the keys; one on its way out keeps still.
    if (Current() == this &&
        (eng::Input::GetKeyDown(eng::KeyCode::Z) || eng::Input::GetKeyDown(eng::KeyCode::Backspace)))
        Undo();
}

void MoveHistory::LateUpdate() {
    // After the frame's routines and tweens, so a move is counted in the frame it ends.
    if (!_pending || !_room) return;
    if (_room->IsAtRest()) {
        Settle();
    } else if (_room->hasReachedExit()) {
        // The room slides out without coming to rest: the swipe into the exit counts now, while
        // the HUD still shows this room.
        _entries.push_back(std::move(*_pending));
        _pending.reset();
        Notify();
    }
}

PlayerMovement* MoveHistory::Figure() const {
    eng::GameObject* player = _room ? _room->player() : nullptr;
    return player ? player->GetComponent<PlayerMovement>() : nullptr;
}

void MoveHistory::OnSwipe(Direction /*direction*/) {
    const PlayerMovement* figure = Figure();
    // A swipe the figure will not take (walking in, moving, dead) is no move.
    if (!figure || !figure->CanMove || figure->IsDead() || _room->isLoadingLevel()) return;
    const bool atRest = _room->IsAtRest();
    // A move that came to rest after LateUpdate last looked (the frame's destroys) ends here.
    if (_pending && atRest) Settle();
    if (_pending) {
        ++_pending->swipes;
        return;
    }
    if (atRest) _pending = Entry{_room->CaptureState()};
}

void MoveHistory::Settle() {
    Entry started = std::move(*_pending);
    _pending.reset();
    // A swipe against a wall changes nothing but the figure's facing: nothing to take back.
    if (_room->CaptureState().SameInPlay(started.state)) return;
    _entries.push_back(std::move(started));
    Notify();
}

bool MoveHistory::Undo() {
    if (!_room || _room->isLoadingLevel() || !InputController::CanMove) return false;
    const PlayerMovement* figure = Figure();
    if (!figure) return false;
    if (figure->IsDead()) {
        // The fatal swipe is the move to take back; the restore calls off the respawn.
        if (_pending) {
            _entries.push_back(std::move(*_pending));
            _pending.reset();
        }
    } else {
        if (!_room->IsAtRest()) return false;
        if (_pending) Settle();
    }
    if (_entries.empty()) return false;
    const Entry last = std::move(_entries.back());
    _entries.pop_back();
    _room->RestoreState(last.state);
    Notify();
    return true;
}

int MoveHistory::Swipes() const {
    int swipes = 0;
    for (const Entry& entry : _entries) swipes += entry.swipes;
    return swipes;
}

int MoveHistory::Coins() const { return _room ? _room->coinsTaken() : 0; }

void MoveHistory::Notify() const {
    if (Current() == this) OnChanged().Invoke(Swipes(), Coins());
}

} // namespace game
