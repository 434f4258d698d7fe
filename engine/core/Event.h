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
        const bool empty = !fn;  // an empty callable is never called
        listeners_.push_back(
            Entry{nextToken_, Ref<const Object>(owner), owner != nullptr, std::move(fn), empty});
        return nextToken_++;
    }
    void Remove(Token token) {
        for (auto& e : listeners_)
            if (e.token == token) Drop(e);
        dirty_ = true;
    }
    void Clear() {
        for (auto& e : listeners_)
            Drop(e);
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
            if (e.removed) continue;
            if (e.owned && !e.owner) {
                Drop(e);
                dirty_ = true;
                continue;
            }
            e.fn(args...);
        }
        if (--depth_ == 0 && dirty_) {
            std::erase_if(listeners_, [](const Entry& e) { return e.removed; });
            dirty_ = false;
        }
    }

private:
    struct Entry {
        Token token;
        Ref<const Object> owner;
        bool owned;
        Listener fn;
        bool removed = false;
    };
    static bool Live(const Entry& e) { return !e.removed && (!e.owned || e.owner); }
    // A listener may remove itself (or clear the event) while it runs: its callable, and so its
    // captures, must outlive that call, so while the event is being raised an entry is only
    // marked and the callable goes when the raise ends.
    void Drop(Entry& e) {
        e.removed = true;
        if (depth_ == 0) e.fn = nullptr;
    }

    std::deque<Entry> listeners_;
    Token nextToken_ = 1;
    int depth_ = 0;
    bool dirty_ = false;
};

}  // namespace engine
