/*
 * Calls the handlers whose name and sender match a posted notification, on the poster's own
 * thread. addObserver stores an entry and returns a token with the center's address and the
 * entry's id; resetting or destroying the token removes the entry, so the center must outlive its
 * tokens. Nothing here locks, so use from several threads has to be serialized by the callers.
 */
#include "platform/foundation/NotificationCenter.h"

#include <vector>

namespace fnd {

struct NotificationCenter::Impl {
    struct Entry {
        std::uint64_t id;
        std::string name;
        const void* sender;
        Handler handler;
        bool alive = true;
    };
    std::vector<std::shared_ptr<Entry>> entries;
    // Starts at 1 because an id of 0 marks an empty token.
    std::uint64_t nextId = 1;
};

Observer::Observer(Observer&& other) noexcept : center_(other.center_), id_(other.id_)
{
    // Emptied so that the moved-from token's destructor does not remove the registration.
    other.center_ = nullptr;
    other.id_ = 0;
}

Observer& Observer::operator=(Observer&& other) noexcept
{
    if (this != &other) {
        // The registration held so far ends before the other one is taken over.
        reset();
        center_ = other.center_;
        id_ = other.id_;
        other.center_ = nullptr;
        other.id_ = 0;
    }
    return *this;
}

void Observer::reset()
{
    if (center_ && id_)
        center_->remove(id_);
    center_ = nullptr;
    id_ = 0;
}

NotificationCenter::NotificationCenter() : impl_(std::make_unique<Impl>()) {}
NotificationCenter::~NotificationCenter() = default;

NotificationCenter& NotificationCenter::defaultCenter()
{
    static NotificationCenter* center = new NotificationCenter(); // outlives every static token
    return *center;
}

Observer NotificationCenter::addObserver(std::string name, const void* sender, Handler handler)
{
    auto id = impl_->nextId++;
    impl_->entries.push_back(std::make_shared<Impl::Entry>(Impl::Entry{id, std::move(name), sender, std::move(handler)}));
    return Observer(this, id);
}

void NotificationCenter::remove(std::uint64_t id)
{
    auto& entries = impl_->entries;
    for (auto it = entries.begin(); it != entries.end(); ++it) {
        // Erasing alone would not stop a post under way, whose own list still holds the entry; the
        // cleared flag does.
        if ((*it)->id == id) {
            (*it)->alive = false;
            entries.erase(it);
            return;
        }
    }
}

void NotificationCenter::post(const Notification& note)
{
    // Handlers may change the entries, so delivery runs over a copy. Its shared pointers keep a
    // handler alive even while it removes itself, and an observer added meanwhile waits for the
    // next post.
    std::vector<std::shared_ptr<Impl::Entry>> targets;
    for (auto& entry : impl_->entries) {
        if (entry->name == note.name && (entry->sender == nullptr || entry->sender == note.sender))
            targets.push_back(entry);
    }
    for (auto& entry : targets) {
        // Tested just before each call, since an earlier handler may have removed this one.
        if (entry->alive)
            entry->handler(note);
    }
}

void NotificationCenter::post(std::string_view name, const void* sender, std::any object, std::any userInfo)
{
    post(Notification{std::string(name), sender, std::move(object), std::move(userInfo)});
}

std::size_t NotificationCenter::observerCount(std::string_view name) const
{
    std::size_t n = 0;
    for (auto& entry : impl_->entries)
        n += entry->name == name ? 1 : 0;
    return n;
}

} // namespace fnd
