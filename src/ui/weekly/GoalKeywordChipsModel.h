#pragma once

// The suggestion chips under a goal's search words: the keyword tables' words for the goal's
// title and area, in the interface language, then the language model's words once it answered
// for a changed title or area, less those the typed text already holds. A chip's word goes into
// the text through `adding`, which also tidies the text; the field that owns the text stores the
// result. The model is asked through the engine's `GoalKeywordAdvisor`; without one, and while
// it thinks or after it failed, the local words show alone.

#include "kit/Texts.h"

#include <QObject>
#include <QPointer>
#include <QQmlParserStatus>
#include <QStringList>
#include <QtQmlIntegration>

#include <memory>

class GoalKeywordAdvisor;
class GoalKeywordJob;

class GoalKeywordChipsModel : public QObject, public QQmlParserStatus
{
    Q_OBJECT
    QML_ELEMENT
    Q_INTERFACES(QQmlParserStatus)
    Q_PROPERTY(QString title READ title WRITE setTitle NOTIFY inputChanged)
    // The area's raw value ("focus", "body", …); an unknown one offers no chips.
    Q_PROPERTY(QString category READ category WRITE setCategory NOTIFY inputChanged)
    Q_PROPERTY(QString patternsText READ patternsText WRITE setPatternsText NOTIFY inputChanged)
    Q_PROPERTY(Texts *texts READ texts WRITE setTexts NOTIFY inputChanged)
    Q_PROPERTY(QStringList chips READ chips NOTIFY chipsChanged)

public:
    explicit GoalKeywordChipsModel(QObject *parent = nullptr);
    ~GoalKeywordChipsModel() override;

    QString title() const { return m_title; }
    void setTitle(const QString &title);
    QString category() const { return m_category; }
    void setCategory(const QString &category);
    QString patternsText() const { return m_patternsText; }
    void setPatternsText(const QString &text);
    Texts *texts() const { return m_texts; }
    void setTexts(Texts *texts);

    QStringList chips() const { return m_chips; }

    // The typed text with the word appended once, as "a, b, c".
    Q_INVOKABLE QString adding(const QString &word) const;

    void classBegin() override { }
    // The row's first title and area are known here: the model job starts from them.
    void componentComplete() override;

Q_SIGNALS:
    void inputChanged();
    void chipsChanged();

private:
    void recompute();
    void followInput();

    QString m_title;
    QString m_category;
    QString m_patternsText;
    QPointer<Texts> m_texts;
    QStringList m_chips;
    std::unique_ptr<GoalKeywordJob> m_job;
};
