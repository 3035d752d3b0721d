#include "game/grid/InputMgr.h"

#include <algorithm>

#include "engine/input/Input.h"
#include "game/grid/InputController.h"

namespace game {

InputMgr::Handlers& InputMgr::OnMove() {
    static Handlers handlers;
    return handlers;
}

std::shared_ptr<const InputMgr::List> InputMgr::CurrentHandlers() {
    Handlers& h = OnMove();
    std::lock_guard<std::mutex> guard(h.lock);
    return h.list;
}

int InputMgr::SubscribeOnMove(MoveEvent handler) {
    Handlers& h = OnMove();
    std::lock_guard<std::mutex> guard(h.lock);
    const int token = h.nextToken++;
    auto next = std::make_shared<List>(*h.list);
    next->push_back({token, std::move(handler)});
    h.list = std::move(next);
    return token;
}

void InputMgr::UnsubscribeOnMove(int token) {
    Handlers& h = OnMove();
    std::lock_guard<std::mutex> guard(h.lock);
    auto next = std::make_shared<List>(*h.list);
    std::erase_if(*next, [token](const Subscriber& s) { return s.token == token; });
    h.list = std::move(next);
}

bool InputMgr::HasOnMoveSubscribers() { return !CurrentHandlers()->empty(); }

void InputMgr::TouchMove(Direction move_type) {
    const auto list = CurrentHandlers();
    for (const Subscriber& s : *list) s.handler(move_type);
}

void InputMgr::Update(float) {
    if (!InputController::CanMove) return;
    using eng::Input;
    using eng::KeyCode;
    // WASD is a second set of arrows, tested in the same order.
    const auto down = [](KeyCode arrow, KeyCode letter) {
        return Input::GetKeyDown(arrow) || Input::GetKeyDown(letter);
    };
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
