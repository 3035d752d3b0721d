/*
 * Keeps one shared list of move handlers and calls them with a direction, which comes from the
 * keys in Update or from another caller of TouchMove. A published list is not modified: a change
 * copies it, edits the copy and swaps it in atomically.
 */
#include "game/grid/InputMgr.h"

#include <algorithm>

#include "engine/input/Input.h"
#include "game/grid/InputController.h"

namespace game {

std::atomic<std::shared_ptr<const InputMgr::List>>& InputMgr::OnMove() {
    static std::atomic<std::shared_ptr<const List>> list{std::make_shared<const List>()};
    return list;
}

int InputMgr::SubscribeOnMove(MoveEvent handler) {
    // Tokens count up from 1, which leaves 0 free to mean not subscribed.
    const int token = _nextToken++;
    auto current = OnMove().load();
    std::shared_ptr<const List> next;
    // If the list was swapped meanwhile, the exchange fails and puts the newer list into current,
    // and the copy is made again from that, so no other change is lost.
    do {
        auto copy = std::make_shared<List>(*current);
        copy->push_back({token, handler});
        next = std::move(copy);
    } while (!OnMove().compare_exchange_weak(current, next));
    return token;
}

void InputMgr::UnsubscribeOnMove(int token) {
    auto current = OnMove().load();
    std::shared_ptr<const List> next;
    do {
        auto copy = std::make_shared<List>(*current);
        std::erase_if(*copy, [token](const Subscriber& s) { return s.token == token; });
        next = std::move(copy);
    } while (!OnMove().compare_exchange_weak(current, next));
}

bool InputMgr::HasOnMoveSubscribers() { return !OnMove().load()->empty(); }

void InputMgr::TouchMove(Direction move_type) {
    // The shared pointer keeps this list alive even if a handler unsubscribes during the loop.
    auto list = OnMove().load();
    for (const Subscriber& s : *list) s.handler(move_type);
}

void InputMgr::Update(float) {
    if (!InputController::CanMove) return;
    using eng::Input;
    using eng::KeyCode;
    // WASD is a second set of arrows, tested in the same order.
    const auto down = [](KeyCode arrow, KeyCode letter) { return Input::GetKeyDown(arrow) || Input::GetKeyDown(letter); };
    // One direction per frame: with Up and Left pressed together, Up wins.
    if (down(KeyCode::UpArrow, KeyCode::W))
        TouchMove(Direction::Up);
    else if (down(KeyCode::DownArrow, KeyCode::S))
        TouchMove(Direction::Down);
    else if (down(KeyCode::LeftArrow, KeyCode::A))
        TouchMove(Direction::Left);
    else if (down(KeyCode::RightArrow, KeyCode::D))
        TouchMove(Direction::Right);
}

} // namespace game
