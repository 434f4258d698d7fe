#pragma once

#include <cstddef>
#include <memory>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

// Shared assets looked up by name (clips, controllers, mixers). Registering a name again
// replaces the entry in place, so a reloaded asset keeps its position; lookups are linear, as
// the tables hold tens of entries and are read at load time.
template <class T>
class NamedRegistry {
public:
    using Ptr = std::shared_ptr<T>;

    void Register(Ptr item) {
        if (!item) return;
        for (Ptr& existing : items_)
            if (NameOf(*existing) == NameOf(*item)) {
                existing = std::move(item);
                return;
            }
        items_.push_back(std::move(item));
    }
    Ptr Find(std::string_view name) const {
        for (const Ptr& item : items_)
            if (NameOf(*item) == name) return item;
        return nullptr;
    }
    size_t size() const { return items_.size(); }
    const std::vector<Ptr>& items() const { return items_; }
    void Clear() { items_.clear(); }

private:
    // Assets spell their name as a field or an accessor.
    static std::string_view NameOf(const T& item) {
        if constexpr (requires { item.name(); }) {
            return item.name();
        } else {
            return item.name;
        }
    }

    std::vector<Ptr> items_;
};

}  // namespace engine
