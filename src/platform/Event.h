#pragma once

#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

// A list of handlers to call when something happens. Handlers may subscribe or unsubscribe
// others while it is raised; one unsubscribed during a raise is not called after that.
template <class... Args>
class Event {
public:
    using Token = std::uint64_t;

    Token Subscribe(std::function<void(Args...)> handler) {
        handlers_.emplace_back(++lastToken_, std::move(handler));
        return lastToken_;
    }
    void Unsubscribe(Token token) { std::erase_if(handlers_, [token](auto& h) { return h.first == token; }); }
    void Raise(Args... args) {
        auto handlers = handlers_;
        for (auto& [token, handler] : handlers) {
            if (Subscribed(token)) handler(args...);
        }
    }

private:
    bool Subscribed(Token token) const {
        for (auto& h : handlers_) {
            if (h.first == token) return true;
        }
        return false;
    }
    std::vector<std::pair<Token, std::function<void(Args...)>>> handlers_;
    Token lastToken_ = 0;
};
