#pragma once
// An event whose handlers have identity: a handler is a (target object, member function) pair,
// so removing "the same handler" is exact. Plain callbacks can be added too and are removed by
// the id they were given. A raise reaches the handlers registered when it starts; handlers added
// during a raise wait for the next one, handlers removed during a raise are skipped.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace engine {

using ListenerId = std::uint64_t;

template <class... Args>
class Event {
public:
    // Adds target->Method as a handler. The same handler may be added more than once.
    template <auto Method, class T>
    void Add(T* target) {
        entries_.push_back(Entry{target, MethodKey<Method>(), &Thunk<Method, T>, {}, 0, false});
    }

    // Removes the most recent registration of target->Method; returns whether there was one.
    template <auto Method, class T>
    bool Remove(T* target) {
        return RemoveMatching(target, MethodKey<Method>());
    }

    // Adds target->Method after removing an earlier registration of the same handler.
    template <auto Method, class T>
    void AddUnique(T* target) {
        while (Remove<Method>(target)) {
        }
        Add<Method>(target);
    }

    template <auto Method, class T>
    bool Contains(const T* target) const {
        for (const Entry& entry : entries_) {
            if (!entry.removed && entry.target == target && entry.key == MethodKey<Method>()) {
                return true;
            }
        }
        return false;
    }

    ListenerId Add(std::function<void(Args...)> callback) {
        ListenerId id = ++lastId_;
        entries_.push_back(Entry{nullptr, nullptr, nullptr, std::move(callback), id, false});
        return id;
    }

    bool Remove(ListenerId id) {
        for (Entry& entry : entries_) {
            if (!entry.removed && entry.id == id && id != 0) {
                MarkRemoved(entry);
                return true;
            }
        }
        return false;
    }

    void Invoke(Args... args) {
        std::size_t count = entries_.size();
        ++raising_;
        for (std::size_t i = 0; i < count; ++i) {
            // Copy what we call: a handler may add entries and reallocate the list.
            Entry& entry = entries_[i];
            if (entry.removed) {
                continue;
            }
            if (entry.thunk != nullptr) {
                void* target = entry.target;
                auto thunk = entry.thunk;
                thunk(target, args...);
            } else {
                auto callback = entry.callback;
                callback(args...);
            }
        }
        --raising_;
        Compact();
    }

    bool HasListeners() const { return ListenerCount() > 0; }

    std::size_t ListenerCount() const {
        std::size_t count = 0;
        for (const Entry& entry : entries_) {
            count += entry.removed ? 0 : 1;
        }
        return count;
    }

    void Clear() {
        for (Entry& entry : entries_) {
            MarkRemoved(entry);
        }
        Compact();
    }

private:
    struct Entry {
        void* target;
        const void* key;
        void (*thunk)(void*, Args...);
        std::function<void(Args...)> callback;
        ListenerId id;
        bool removed;
    };

    template <auto Method>
    static const void* MethodKey() {
        static const char key = 0;
        return &key;
    }

    template <auto Method, class T>
    static void Thunk(void* target, Args... args) {
        (static_cast<T*>(target)->*Method)(args...);
    }

    bool RemoveMatching(const void* target, const void* key) {
        for (std::size_t i = entries_.size(); i-- > 0;) {
            Entry& entry = entries_[i];
            if (!entry.removed && entry.target == target && entry.key == key) {
                MarkRemoved(entry);
                Compact();
                return true;
            }
        }
        return false;
    }

    void MarkRemoved(Entry& entry) {
        entry.removed = true;
        entry.target = nullptr;
        entry.key = nullptr;
    }

    void Compact() {
        if (raising_ > 0) {
            return;
        }
        std::erase_if(entries_, [](const Entry& entry) { return entry.removed; });
    }

    std::vector<Entry> entries_;
    ListenerId lastId_ = 0;
    int raising_ = 0;
};

}  // namespace engine
