#pragma once

#include <cstddef>
#include <deque>
#include <functional>
#include <utility>

#include "engine/core/Ref.h"

namespace engine {

// A list of listeners called in the order they were added. Listeners may add or remove
// listeners while the event is being raised; removed ones are not called afterwards, added ones
// only from the next raise.
//
// A listener may have an owner: once the owner is destroyed the listener is skipped and dropped,
// so a callback that captured its owner never runs against a dead object. Listeners that touch
// an object should be added with that object as owner.
template <class... Args>
class Event {
public:
    using Listener = std::function<void(Args...)>;
    using Token = size_t;

    Token Add(Listener fn) { return Add(nullptr, std::move(fn)); }
    Token Add(const Object* owner, Listener fn) {
        listeners_.push_back(
            Entry{nextToken_, Ref<const Object>(owner), owner != nullptr, std::move(fn)});
        return nextToken_++;
    }
    void Remove(Token token) {
        for (auto& e : listeners_)
            if (e.token == token) e.fn = nullptr;
        dirty_ = true;
    }
    void Clear() {
        for (auto& e : listeners_)
            e.fn = nullptr;
        dirty_ = true;
    }
    size_t Count() const {
        size_t n = 0;
        for (const auto& e : listeners_)
            if (Live(e)) ++n;
        return n;
    }
    void Invoke(Args... args) {
        ++depth_;
        // A deque keeps every entry in place while a listener adds more, so the callable being
        // run is never moved out from under itself.
        const size_t n = listeners_.size();
        for (size_t i = 0; i < n; ++i) {
            Entry& e = listeners_[i];
            if (!e.fn) continue;
            if (e.owned && !e.owner) {
                e.fn = nullptr;
                dirty_ = true;
                continue;
            }
            e.fn(args...);
        }
        if (--depth_ == 0 && dirty_) {
            std::erase_if(listeners_, [](const Entry& e) { return !e.fn; });
            dirty_ = false;
        }
    }

private:
    struct Entry {
        Token token;
        Ref<const Object> owner;
        bool owned;
        Listener fn;
    };
    static bool Live(const Entry& e) { return e.fn && (!e.owned || e.owner); }

    std::deque<Entry> listeners_;
    Token nextToken_ = 1;
    int depth_ = 0;
    bool dirty_ = false;
};

}  // namespace engine
