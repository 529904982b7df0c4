#pragma once
// Base of everything the engine can destroy (scene objects, transforms, components). Each
// object owns a life token; weak references hold the token and read as absent once the object
// is destroyed, so a destroyed object compares equal to none.

#include <memory>

namespace engine {

class Object;

struct LifeToken {
    Object* object = nullptr;
};

class Object {
public:
    Object() : life_(std::make_shared<LifeToken>(LifeToken{this})) {}
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    virtual ~Object() { life_->object = nullptr; }

    const std::shared_ptr<LifeToken>& Life() const { return life_; }

protected:
    // Called when the engine destroys the object: references read absent from here on.
    void EndLife() { life_->object = nullptr; }

private:
    std::shared_ptr<LifeToken> life_;
};

// A weak reference to an object of type T (a component, scene object, transform or an
// interface that such an object implements). Reads as none once the target is destroyed.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) { Reset(target); }
    template <class U>
    Ref(const Ref<U>& other) : token_(other.Token()), target_(other.Get()) {}

    void Reset(T* target = nullptr) {
        target_ = target;
        if (target == nullptr) {
            token_.reset();
            return;
        }
        const Object* object = dynamic_cast<const Object*>(target);
        token_ = object != nullptr ? object->Life() : nullptr;
        if (token_ == nullptr) {
            target_ = nullptr;
        }
    }

    T* Get() const { return token_ != nullptr && token_->object != nullptr ? target_ : nullptr; }
    Object* Target() const { return token_ != nullptr ? token_->object : nullptr; }
    const std::shared_ptr<LifeToken>& Token() const { return token_; }

    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool operator==(std::nullptr_t) const { return Get() == nullptr; }
    bool operator==(const T* other) const { return Get() == other; }
    template <class U>
    bool operator==(const Ref<U>& other) const {
        return Target() == other.Target();
    }

private:
    std::shared_ptr<LifeToken> token_;
    T* target_ = nullptr;
};

}  // namespace engine
