#pragma once
// Base of everything the engine can destroy (scene objects, transforms, components). Each
// object owns a life token; weak references hold the token and read as absent once the object
// is destroyed, so a destroyed object compares equal to none.

#include <atomic>
#include <cstdint>
#include <limits>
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
    virtual ~Object() { EndLife(); }

    const std::shared_ptr<LifeToken>& Life() const { return life_; }

    // How many objects' lives have ended so far, in every scene. A reference that found its
    // target alive at one count knows it still is while the count stands, without reading the
    // target's token: a frame follows many references, and in scenes of many players their
    // tokens are seldom in cache.
    static std::uint64_t LifeEndings() { return lifeEndings_.load(std::memory_order_relaxed); }

protected:
    // Called when the engine destroys the object: references read absent from here on.
    void EndLife() {
        if (life_->object != nullptr) {
            life_->object = nullptr;
            lifeEndings_.fetch_add(1, std::memory_order_relaxed);
        }
    }

private:
    std::shared_ptr<LifeToken> life_;
    inline static std::atomic<std::uint64_t> lifeEndings_{0};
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
        aliveAtEndings_ = kNotKnownAlive;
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

    T* Get() const {
        const std::uint64_t endings = Object::LifeEndings();
        if (aliveAtEndings_ == endings) {
            return target_;
        }
        if (token_ == nullptr || token_->object == nullptr) {
            return nullptr;
        }
        aliveAtEndings_ = endings;
        return target_;
    }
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
    // No count of life endings is ever this large.
    static constexpr std::uint64_t kNotKnownAlive = std::numeric_limits<std::uint64_t>::max();

    std::shared_ptr<LifeToken> token_;
    T* target_ = nullptr;
    // The count of life endings at which the target was last found alive.
    mutable std::uint64_t aliveAtEndings_ = kNotKnownAlive;
};

}  // namespace engine
