#pragma once

// The state behind the Feierabend screen of every display: the engine's facts (jokers, the rest of
// the evening, today's counts), the reason typed for a joker, whether the last request was
// refused, and the content gathered while the screen is up (the locked applications, the agent
// runs still going, the saved hand-offs, agents still writing). One model serves all displays; it
// goes with the screen.

#include "screens/ScreenContext.h"
#include "transitions/ScreenContent.h"

#include <QObject>
#include <QSet>
#include <QTimer>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <optional>

class FeierabendModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The overlay makes one per screen.")
    Q_PROPERTY(QString reason READ reason WRITE setReason NOTIFY reasonChanged)
    Q_PROPERTY(bool rejected READ rejected NOTIFY rejectedChanged)
    Q_PROPERTY(bool showSaved READ showSaved WRITE setShowSaved NOTIFY showSavedChanged)
    Q_PROPERTY(int jokersRemaining READ jokersRemaining CONSTANT)
    Q_PROPERTY(int jokersTotal READ jokersTotal CONSTANT)
    Q_PROPERTY(QString jokerInfo READ jokerInfo CONSTANT)
    Q_PROPERTY(QString jokersLeft READ jokersLeft CONSTANT)
    // {time, title, category} per item of the rest of the evening.
    Q_PROPERTY(QVariantList evening READ evening CONSTANT)
    Q_PROPERTY(QString doneLine READ doneLine CONSTANT) // empty without items today
    // {name, appId, running} per locked application; appId empty for a program without one.
    Q_PROPERTY(QVariantList apps READ apps NOTIFY contentChanged)
    // {id, headline, detail, project, progress} per long agent run; progress -1 when unknown,
    // project empty unless the goal took the headline.
    Q_PROPERTY(QVariantList running READ running NOTIFY contentChanged)
    // {id, project, trailing, percent, progress, stoppedAt, next} per saved hand-off; trailing is
    // the percentage when known (percent true), else the time it was written; next may be empty.
    Q_PROPERTY(QVariantList handoffs READ handoffs NOTIFY contentChanged)
    Q_PROPERTY(int writing READ writing NOTIFY contentChanged)
    Q_PROPERTY(bool canAsk READ canAsk NOTIFY reasonChanged)
    // The clock of the header, looked at again with every reload.
    Q_PROPERTY(QString time READ time NOTIFY timeChanged)

public:
    // The coding tools whose command-line programs run now; off the main thread.
    using ToolScan = std::function<QSet<QString>()>;

    FeierabendModel(Screen::Feierabend screen, ScreenContext context, ToolScan scan = {}, QObject *parent = nullptr);

    QString reason() const { return m_reason; }
    void setReason(const QString &reason);
    bool rejected() const { return m_rejected; }
    bool showSaved() const { return m_showSaved; }
    void setShowSaved(bool showSaved);
    int jokersRemaining() const { return m_screen.info.jokersRemaining; }
    int jokersTotal() const { return m_screen.info.jokersTotal; }
    QString jokerInfo() const;
    QString jokersLeft() const;
    QVariantList evening() const;
    QString doneLine() const;
    QVariantList apps() const;
    QVariantList running() const;
    QVariantList handoffs() const;
    int writing() const { return m_content.writing; }
    bool canAsk() const;
    QString time() const { return m_time; }
    const FeierabendContent &content() const { return m_content; }

    Q_INVOKABLE void joker();
    Q_INVOKABLE void emergency();
    Q_INVOKABLE void closeScreen();
    // Gathers the content again, unless that began less than 4 seconds ago. The model does so
    // every 5 seconds on its own. Measured on the monotonic clock, so a clock set back stalls
    // nothing.
    Q_INVOKABLE void reload();

Q_SIGNALS:
    void reasonChanged();
    void rejectedChanged();
    void showSavedChanged();
    void contentChanged();
    void timeChanged();

private:
    void setRejected(bool rejected);
    void apply(const QSet<QString> &runningCLI);
    qint64 monotonicMs() const;

    Screen::Feierabend m_screen;
    ScreenContext m_context;
    ToolScan m_scan;
    QString m_reason;
    bool m_rejected = false;
    bool m_showSaved = false;
    FeierabendContent m_content;
    std::optional<qint64> m_loadedAt;
    QTimer m_refresh;
    QString m_time;
};
