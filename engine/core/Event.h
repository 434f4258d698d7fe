#pragma once

#include <cstddef>
#include <functional>
#include <utility>
#include <vector>

namespace engine {

// A list of listeners called in the order they were added. Listeners may add or remove
// listeners while the event is being raised; removed ones are not called afterwards.
template <class... Args>
class Event {
public:
    using Listener = std::function<void(Args...)>;
    using Token = size_t;

    Token Add(Listener fn) {
        listeners_.push_back(Entry{nextToken_, std::move(fn)});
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
            if (e.fn) ++n;
        return n;
    }
    void Invoke(Args... args) {
        ++depth_;
        const size_t n = listeners_.size();
        for (size_t i = 0; i < n; ++i)
            if (listeners_[i].fn) listeners_[i].fn(args...);
        if (--depth_ == 0 && dirty_) {
            std::erase_if(listeners_, [](const Entry& e) { return !e.fn; });
            dirty_ = false;
        }
    }

private:
    struct Entry {
        Token token;
        Listener fn;
    };
    std::vector<Entry> listeners_;
    Token nextToken_ = 1;
    int depth_ = 0;
    bool dirty_ = false;
};

}  // namespace engine
