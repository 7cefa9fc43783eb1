#pragma once

// The floating status pill as the transition engine drives it: what it shows (the coming block,
// the hard-mode block, the evening lock with its jokers, a break) and the three things the user
// can do from it. The engine owns the only pill of the process.

#include "model/PlanItem.h"
#include "transitions/TransitionDecision.h"

#include <QDateTime>

#include <functional>
#include <optional>
#include <variant>

struct StatusPillContent
{
    struct Upcoming
    {
        BannerInfo banner;
        friend bool operator==(const Upcoming &, const Upcoming &) = default;
    };
    struct HardMode
    {
        PlanItem item;
        friend bool operator==(const HardMode &, const HardMode &) = default;
    };
    struct Feierabend
    {
        int jokersRemaining = 0;
        friend bool operator==(const Feierabend &, const Feierabend &) = default;
    };
    struct Pause
    {
        QDateTime until;
        friend bool operator==(const Pause &, const Pause &) = default;
    };

    std::variant<Upcoming, HardMode, Feierabend, Pause> value;
    friend bool operator==(const StatusPillContent &, const StatusPillContent &) = default;
};

// The content's value when it is of kind T; null when there is none or it is of another kind.
template<typename T> const T *contentAs(const std::optional<StatusPillContent> &content)
{
    return content ? std::get_if<T>(&content->value) : nullptr;
}

struct StatusPillActions
{
    std::function<void()> dismissBanner;
    std::function<void()> imAway;
    std::function<void()> openJoker;
};

class StatusPill
{
public:
    virtual ~StatusPill() = default;

    // Repeated calls with the same content change nothing visible.
    virtual void show(const StatusPillContent &content, const StatusPillActions &actions) = 0;
    // Unforced, a pill the user is using hides only when it folds.
    virtual void hide(bool force) = 0;
};

// The pill until it has a window of its own: keeps what it was last told to show.
class WindowlessStatusPill : public StatusPill
{
public:
    void show(const StatusPillContent &content, const StatusPillActions &actions) override
    {
        m_content = content;
        m_actions = actions;
    }
    void hide(bool) override { m_content.reset(); }

    const std::optional<StatusPillContent> &content() const { return m_content; }
    const StatusPillActions &actions() const { return m_actions; }

private:
    std::optional<StatusPillContent> m_content;
    StatusPillActions m_actions;
};
