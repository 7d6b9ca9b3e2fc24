// The object a media item holds, owned: a picture, a scene node, a sound, a video, a text
// renderer, or anything code registers under a name. It remembers the object's type, so that it
// is handed out only as what it is, and releases it (through its own deleter) when it goes.
#pragma once

#include <memory>
#include <typeinfo>

namespace tavn {

class MediaObject {
public:
    MediaObject() = default;
    // Takes the object; its deleter is what releases it.
    template <class T, class Deleter>
    explicit MediaObject(std::unique_ptr<T, Deleter> object)
        : type_(object ? &typeid(T) : nullptr), owned_(std::move(object)) {}
    MediaObject(MediaObject&&) noexcept = default;
    MediaObject& operator=(MediaObject&&) noexcept = default;
    MediaObject(const MediaObject&) = delete;
    MediaObject& operator=(const MediaObject&) = delete;

    bool Empty() const { return owned_ == nullptr; }
    void* Get() const { return owned_.get(); }  // the object, whatever it is, or none
    // The object when it is a T, otherwise none.
    template <class T>
    T* As() const {
        return type_ != nullptr && *type_ == typeid(T) ? static_cast<T*>(owned_.get()) : nullptr;
    }
    void Reset() { *this = MediaObject{}; }  // releases the object

private:
    const std::type_info* type_ = nullptr;  // what the object is, or none
    std::shared_ptr<void> owned_;           // the object and its deleter; never shared out
};

}  // namespace tavn
