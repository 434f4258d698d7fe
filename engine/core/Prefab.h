#pragma once

#include <functional>
#include <memory>
#include <string>

namespace engine {

class GameObject;

// A template for objects: a named factory that builds a fresh hierarchy each time it is
// instantiated. An unset Prefab is empty and instantiates nothing. Copies share the factory.
class Prefab {
public:
    using Factory = std::function<GameObject*()>;

    Prefab() = default;
    Prefab(std::string name, Factory factory)
        : data_(std::make_shared<const Data>(Data{std::move(name), std::move(factory)})) {}

    explicit operator bool() const { return data_ != nullptr; }
    const std::string& name() const {
        static const std::string empty;
        return data_ ? data_->name : empty;
    }
    friend bool operator==(const Prefab& a, const Prefab& b) { return a.data_ == b.data_; }

    // Engine use: runs the factory (inside a build).
    GameObject* Build_() const { return data_ && data_->factory ? data_->factory() : nullptr; }

private:
    struct Data {
        std::string name;
        Factory factory;
    };
    std::shared_ptr<const Data> data_;
};

}  // namespace engine
