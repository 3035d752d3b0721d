#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <vector>

#include "engine/core/Component.h"
#include "game/grid/GameEnums.h"

namespace game {

// Owns the move event the figure listens to, and turns arrow-key (and WASD) presses into directions.
class InputMgr : public eng::Component {
    ENG_COMPONENT(InputMgr)

public:
    using MoveEvent = std::function<void(Direction move_type)>;

    // The static event OnMove: subscribing returns a token that unsubscribes. Both replace the
    // handler list as a whole, so a delivery in progress keeps the list it started with.
    static int SubscribeOnMove(MoveEvent handler);
    static void UnsubscribeOnMove(int token);
    static bool HasOnMoveSubscribers();
    // Invokes OnMove with the direction if anyone listens; otherwise does nothing.
    static void TouchMove(Direction move_type);

    void Update(float dt) override;

private:
    struct Subscriber {
        int token;
        MoveEvent handler;
    };
    using List = std::vector<Subscriber>;

    // The current list; a new one replaces it under the lock, and readers keep the copy they took.
    struct Handlers {
        std::mutex lock;
        std::shared_ptr<const List> list = std::make_shared<const List>();
        int nextToken = 1;
    };
    static Handlers& OnMove();
    static std::shared_ptr<const List> CurrentHandlers();
};

} // namespace game
