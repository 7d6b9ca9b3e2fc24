// One counted reference to an object of the 3D library (anything with grab and drop): the object
// stays alive while the reference lives, even when its other holders let go, and the reference is
// given back when it is reset or destroyed. Made from a pointer, it takes a reference of its own;
// Adopt takes over the one a create call hands out. References to what a device made must be
// given back before the device closes.
#pragma once

#include <utility>

namespace tavn {

template <typename Object>
class IrrlichtRef {
public:
    IrrlichtRef() = default;
    explicit IrrlichtRef(Object* object) : object_(object) {
        if (object_ != nullptr) object_->grab();
    }
    ~IrrlichtRef() { Reset(); }
    IrrlichtRef(const IrrlichtRef&) = delete;
    IrrlichtRef& operator=(const IrrlichtRef&) = delete;
    IrrlichtRef(IrrlichtRef&& other) noexcept : object_(std::exchange(other.object_, nullptr)) {}
    IrrlichtRef& operator=(IrrlichtRef&& other) noexcept {
        if (this != &other) {
            Reset();
            object_ = std::exchange(other.object_, nullptr);
        }
        return *this;
    }

    // Hands the reference on to a holder that takes it over without taking one of its own.
    Object* Release() { return std::exchange(object_, nullptr); }
    void Reset() {  // gives the reference back
        if (object_ != nullptr) std::exchange(object_, nullptr)->drop();
    }
    Object* Get() const { return object_; }
    Object* operator->() const { return object_; }
    explicit operator bool() const { return object_ != nullptr; }

private:
    template <typename Created>
    friend IrrlichtRef<Created> Adopt(Created* created);

    Object* object_ = nullptr;  // the referenced object, or none
};

// Takes over the reference the caller holds, such as the one a create call hands out:
// Adopt(scene->createDeleteAnimator(ms)).
template <typename Object>
IrrlichtRef<Object> Adopt(Object* created) {
    IrrlichtRef<Object> reference;
    reference.object_ = created;
    return reference;
}

}  // namespace tavn
