/*
 * Caches login tokens per user and password for 59 hours behind one lock that every member takes.
 * LiveToken and StoreToken call IndexOfLogin while they already hold that lock, and LiveToken
 * calls RemoveToken the same way, so the lock must let its holder take it again.
 */
#include "api_client/token_cache.h"

#include <mutex>

namespace {

// 59 × 3600 × 1000 = 212,400,000 milliseconds.
constexpr std::int64_t kTokenLifeMs = 59LL * 60 * 60 * 1000;

using TLock = std::lock_guard<TCriticalSection>;

}  // namespace

// Whole milliseconds, so that a date-time's rounding cannot cut a millisecond off the life.
bool TToken::IsExpired() const {
    // For a token obtained at t ms, remaining is 1 at t + 212,399,999, so the token is live; at t
    // + 212,400,000 it is 0, so the token has expired.
    std::int64_t remaining = DateTimeToUnixMillis(Obtained) + kTokenLifeMs - DateTimeToUnixMillis(Now());
    return remaining < 1;
}

std::optional<std::string> TTokenCache::LiveToken(const std::string& user, const std::string& password) {
    TLock lock(lock_);
    int i = IndexOfLogin(user, password);
    if (i < 0)
        return std::nullopt;
    const TToken& entry = *list_[i];
    if (!entry.IsExpired())
        return entry.Token;
    // The token is copied first because erasing the entry frees the string that entry.Token refers
    // to. RemoveToken also drops every other entry holding that token.
    RemoveToken(std::string(entry.Token));
    return std::nullopt;
}

int TTokenCache::IndexOfLogin(const std::string& user, const std::string& password) const {
    TLock lock(lock_);
    for (int i = static_cast<int>(list_.size()) - 1; i >= 0; --i)
        if (list_[i]->User == user && list_[i]->Password == password)
            return i;
    return -1;
}

int TTokenCache::IndexOfToken(const std::string& token) const {
    TLock lock(lock_);
    for (int i = static_cast<int>(list_.size()) - 1; i >= 0; --i)
        if (list_[i]->Token == token)
            return i;
    return -1;
}

void TTokenCache::RemoveToken(const std::string& token) {
    TLock lock(lock_);
    // Counting down means an erase leaves the indices still to be visited where they are.
    for (int i = static_cast<int>(list_.size()) - 1; i >= 0; --i)
        if (list_[i]->Token == token)
            list_.erase(list_.begin() + i);
}

int TTokenCache::StoreToken(const std::string& user, const std::string& password, const std::string& token) {
    TLock lock(lock_);
    int i = IndexOfLogin(user, password);
    if (i >= 0) {
        if (list_[i]->Token == token)
            return i;
        list_.erase(list_.begin() + i);
    }
    // Aggregate order of TToken: password before user.
    list_.push_back(std::make_unique<TToken>(TToken{password, user, token, Now()}));
    return static_cast<int>(list_.size()) - 1;
}
