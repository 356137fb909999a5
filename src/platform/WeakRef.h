#pragma once

#include <memory>
#include <type_traits>

class Component;
class SceneNode;

namespace detail {

// The shared cell that weak references to one object read; the object empties it when it dies.
template <class Base>
class Anchor {
public:
    Anchor() = default;
    Anchor(const Anchor&) = delete;
    Anchor& operator=(const Anchor&) = delete;
    ~Anchor() {
        if (cell_) *cell_ = nullptr;
    }
    std::shared_ptr<Base*> Cell(Base* self) const {
        if (!cell_) cell_ = std::make_shared<Base*>(self);
        return cell_;
    }

private:
    mutable std::shared_ptr<Base*> cell_;
};

}  // namespace detail

// A reference to a component or a node that reads null once its target has been destroyed, for
// fields that may outlive what they point at (a sound's source on a node of an unloaded scene).
template <class T>
class WeakRef {
    using Base = std::conditional_t<std::is_base_of_v<Component, T>, Component, SceneNode>;

public:
    WeakRef() = default;
    WeakRef(T* target) : cell_(target ? target->anchor_.Cell(target) : nullptr) {}  // NOLINT: implicit on purpose

    T* get() const { return cell_ && *cell_ ? static_cast<T*>(*cell_) : nullptr; }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(const T* other) const { return get() == other; }

private:
    std::shared_ptr<Base*> cell_;
};
