#pragma once

// What the status pill shows, for its window's views: the engine's content as one row (badge,
// eyebrow, title, sub line, button) and whether the pill has unfolded into the card of the
// announced block, whose own model it carries. The row's texts follow the language. The
// controller decides; the views only read and report taps.

#include "pill/DetailCardModel.h"
#include "pill/StatusPill.h"

#include <QObject>
#include <QPointer>
#include <QQmlEngine>
#include <QTimeZone>

#include <functional>
#include <optional>

class Texts;

class StatusPillModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("the pill's controller makes its model")

    // "upcoming", "hardMode", "feierabend", "pause"; empty without content.
    Q_PROPERTY(QString kind READ kind NOTIFY contentChanged)
    // The badge's symbol name.
    Q_PROPERTY(QString symbol READ symbol NOTIFY contentChanged)
    // The announced or running block's category, which tints the badge of a coming block.
    Q_PROPERTY(QString category READ category NOTIFY contentChanged)
    Q_PROPERTY(QString eyebrow READ eyebrow NOTIFY contentChanged)
    // Outside text (the block's title and first step): shown as plain text.
    Q_PROPERTY(QString title READ title NOTIFY contentChanged)
    Q_PROPERTY(QString sub READ sub NOTIFY contentChanged)
    // The button's label; empty when the content has no button.
    Q_PROPERTY(QString button READ button NOTIFY contentChanged)
    // The block the unfolded card shows: the announced one; empty for the other contents.
    Q_PROPERTY(QString itemID READ itemID NOTIFY contentChanged)
    Q_PROPERTY(bool expanded READ expanded NOTIFY expandedChanged)
    Q_PROPERTY(DetailCardModel *card READ card CONSTANT)

public:
    // `timeZone` gives the zone of the user's days, for the times the row writes.
    StatusPillModel(
        const Texts &texts, std::function<QTimeZone()> timeZone, DetailCardModel &card, QObject *parent = nullptr);

    const std::optional<StatusPillContent> &content() const { return m_content; }
    // Notifies only when the content differs.
    void setContent(const std::optional<StatusPillContent> &content);
    const StatusPillActions &actions() const { return m_actions; }
    void setActions(StatusPillActions actions) { m_actions = std::move(actions); }
    bool expanded() const { return m_expanded; }
    void setExpanded(bool expanded);
    DetailCardModel *card() const { return &m_card; }
    // The announced block; none for the other contents.
    const BannerInfo *banner() const;

    QString kind() const;
    QString symbol() const;
    QString category() const;
    QString eyebrow() const;
    QString title() const;
    QString sub() const;
    QString button() const;
    QString itemID() const;

    // A tap anywhere on the row: takes note of a coming block, does nothing for the others.
    Q_INVOKABLE void tap();
    // The row's button: away from a hard-mode block, or the evening lock's jokers.
    Q_INVOKABLE void pressButton();
    // The card's close button: the same as taking note of the block.
    Q_INVOKABLE void closeCard() { tap(); }
    // A drag came over the row of a coming block.
    Q_INVOKABLE void dragEntered();

    std::function<void()> onDragEnter;

Q_SIGNALS:
    void contentChanged();
    void expandedChanged();

private:
    QString time(const QDateTime &instant) const;

    const Texts &m_texts;
    std::function<QTimeZone()> m_timeZone;
    DetailCardModel &m_card;
    std::optional<StatusPillContent> m_content;
    StatusPillActions m_actions;
    bool m_expanded = false;
};
