#include "support/Lifeline.h"

#include <algorithm>

Lifeline::Lifeline()
    : m_life(std::make_shared<const bool>(true))
{ }

Lifeline::~Lifeline()
{
    end();
}

void Lifeline::keep(const std::shared_ptr<Abandonable> &wait)
{
    if (hasEnded()) {
        wait->abandon();
        return;
    }
    // Settled waits are let go by their coroutines; their entries are swept here.
    std::erase_if(m_waits, [](const std::weak_ptr<Abandonable> &kept) { return kept.expired(); });
    m_waits.push_back(wait);
}

void Lifeline::end()
{
    m_life.reset();
    // A resumed coroutine may end other waits or start none: it sees the end. The list is taken
    // first, so nothing it does changes what is walked here.
    const std::vector<std::weak_ptr<Abandonable>> waits = std::exchange(m_waits, {});
    for (const std::weak_ptr<Abandonable> &kept : waits) {
        if (const std::shared_ptr<Abandonable> wait = kept.lock())
            wait->abandon();
    }
}
