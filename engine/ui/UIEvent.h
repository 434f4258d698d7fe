#pragma once

#include <cstddef>
#include <functional>
#include <utility>

#include "engine/core/Event.h"

namespace engine {

// The click and value events of widgets. Listeners run in the order they were added; a
// listener may add or remove listeners while the event runs. RemoveListener takes the token that
// AddListener returned, since C++ callables cannot be compared. A listener added with an owner is
// dropped once the owner is destroyed (see Event).
template <class... Args>
class UIEvent {
public:
    using Listener = std::function<void(Args...)>;
    using Token = typename Event<Args...>::Token;

    Token AddListener(Listener fn) { return event_.Add(std::move(fn)); }
    Token AddListener(const Object* owner, Listener fn) { return event_.Add(owner, std::move(fn)); }
    void RemoveListener(Token token) { event_.Remove(token); }
    void RemoveAllListeners() { event_.Clear(); }
    size_t GetListenerCount() const { return event_.Count(); }
    void Invoke(Args... args) { event_.Invoke(args...); }

private:
    Event<Args...> event_;
};

}  // namespace engine
