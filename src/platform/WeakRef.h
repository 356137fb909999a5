#pragma once

#include <memory>
#include <type_traits>

class Component;
class SceneNode;

namespace detail {

// The shared cell that weak references to one object read; the object empties it when it dies.
// The cell holds the object as a pointer to its Base (Component or SceneNode).
template <class Base>
class Anchor {
public:
    Anchor() = default;
    Anchor(const Anchor&) = delete;
    Anchor& operator=(const Anchor&) = delete;
    ~Anchor() {
        if (cell_) *cell_ = nullptr;
    }
    std::shared_ptr<void*> Cell(Base* self) const {
        if (!cell_) cell_ = std::make_shared<void*>(static_cast<void*>(self));
        return cell_;
    }

private:
    mutable std::shared_ptr<void*> cell_;
};

}  // namespace detail

// A reference to a component or a node that reads null once its target has been destroyed, for
// fields that may outlive what they point at (a sound's source on a node of an unloaded scene).
// T may be incomplete where the reference is declared.
template <class T>
class WeakRef {
public:
    WeakRef() = default;
    WeakRef(T* target) : cell_(target ? target->anchor_.Cell(target) : nullptr) {}  // NOLINT: implicit on purpose

    T* get() const {
        using Base = std::conditional_t<std::is_base_of_v<Component, T>, Component, SceneNode>;
        return cell_ && *cell_ ? static_cast<T*>(static_cast<Base*>(*cell_)) : nullptr;
    }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }

private:
    std::shared_ptr<void*> cell_;
};
