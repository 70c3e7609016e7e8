#pragma once

#include <any>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace fnd {

struct Notification {
    std::string name;
    // The posting object's identity, for observers that filter by sender.
    const void* sender = nullptr;
    // What the poster hands over (a result text, a record...).
    std::any object;
    std::any userInfo;
};

class NotificationCenter;

// Registration token: the observer is removed when the token is destroyed or reset.
class Observer {
public:
    Observer() = default;
    Observer(Observer&& other) noexcept;
    Observer& operator=(Observer&& other) noexcept;
    Observer(const Observer&) = delete;
    Observer& operator=(const Observer&) = delete;
    ~Observer() { reset(); }

    void reset();
    explicit operator bool() const { return id_ != 0; }

private:
    friend class NotificationCenter;
    Observer(NotificationCenter* center, std::uint64_t id) : center_(center), id_(id) {}
    NotificationCenter* center_ = nullptr;
    std::uint64_t id_ = 0;
};

// Synchronous delivery in registration order, before post() returns. Adding
// or removing observers while a post is being delivered is safe.
class NotificationCenter {
public:
    using Handler = std::function<void(const Notification&)>;

    static NotificationCenter& defaultCenter();

    // `sender` null: every post of `name`; otherwise only posts from that sender.
    [[nodiscard]] Observer addObserver(std::string name, const void* sender, Handler handler);
    [[nodiscard]] Observer addObserver(std::string name, Handler handler)
    {
        return addObserver(std::move(name), nullptr, std::move(handler));
    }

    void post(const Notification& note);
    void post(std::string_view name, const void* sender = nullptr, std::any object = {}, std::any userInfo = {});

    std::size_t observerCount(std::string_view name) const;

    NotificationCenter();
    ~NotificationCenter();
    NotificationCenter(const NotificationCenter&) = delete;
    NotificationCenter& operator=(const NotificationCenter&) = delete;

private:
    friend class Observer;
    void remove(std::uint64_t id);
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

} // namespace fnd
