#pragma once

// Ties the coroutines an object starts to the object's life. A coroutine can outlive the object
// that started it, suspended in a wait on the network, a worker thread or the keyring; when it
// resumes, it must neither touch the object nor hang for ever in a wait on something the object
// took with it.
//
// So the object hands out its waits through its lifeline, and ends the lifeline first thing in its
// destructor: every wait still open resumes there and then with nothing, and its coroutine, seeing
// the end through the token it took before its first wait, returns without touching the object.
// What such a coroutine had started (a thread's work, a keyring job) finishes on its own and lets
// go of whatever it holds.
//
// Main thread only.

#include "support/Eventual.h"

#include <memory>
#include <vector>

class Lifeline
{
public:
    // Kept by a coroutine across its waits: whether the object is still there.
    class Token
    {
    public:
        bool isAlive() const { return !m_life.expired(); }

    private:
        friend class Lifeline;
        explicit Token(std::weak_ptr<const bool> life)
            : m_life(std::move(life))
        { }
        std::weak_ptr<const bool> m_life;
    };

    Lifeline();
    ~Lifeline();
    Lifeline(const Lifeline &) = delete;
    Lifeline &operator=(const Lifeline &) = delete;

    Token token() const { return Token(m_life); }
    bool hasEnded() const { return !m_life; }

    // A wait that the end gives up on. After the end it starts given up.
    template<typename T> std::shared_ptr<Eventual<T>> wait()
    {
        auto eventual = std::make_shared<Eventual<T>>();
        keep(eventual);
        return eventual;
    }

    // Gives up on every open wait, resuming its coroutines now. Tokens report the end from here on.
    void end();

private:
    void keep(const std::shared_ptr<Abandonable> &wait);

    std::shared_ptr<const bool> m_life;
    std::vector<std::weak_ptr<Abandonable>> m_waits;
};
