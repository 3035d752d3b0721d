#pragma once

#include <functional>
#include <utility>
#include <vector>

namespace eng {

// Code listeners of a UI control, called in the order they were added. Delivery works on a
// copy, so a handler may add or remove listeners (its own included) while it runs.
template <class... Args>
class UiEvent {
public:
    using Handler = std::function<void(Args...)>;

    // The token (> 0) names this listener for RemoveListener.
    int AddListener(Handler handler) {
        _listeners.push_back({++_lastToken, std::move(handler)});
        return _lastToken;
    }
    void RemoveListener(int token) {
        std::erase_if(_listeners, [token](const Listener& l) { return l.token == token; });
    }
    void RemoveAllListeners() { _listeners.clear(); }
    void Invoke(Args... args) const {
        const std::vector<Listener> listeners = _listeners;
        for (const Listener& l : listeners)
            if (l.handler) l.handler(args...);
    }
    int ListenerCount() const { return static_cast<int>(_listeners.size()); }

private:
    struct Listener {
        int token;
        Handler handler;
    };
    std::vector<Listener> _listeners;
    int _lastToken = 0;
};

} // namespace eng
