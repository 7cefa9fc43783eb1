#pragma once

// The text lookups of every view. Texts live in JSON string tables compiled into the program
// (resources/strings/<language>/<Table>.json), keyed by the product's dotted keys; German is the
// first language, English is complete. A key that a table lacks shows the key itself, or the
// German default a caller gives. Without arguments a text is used as it stands (a percent sign
// stays literal); with arguments our own formatter fills its placeholders in the current locale.
//
// Views reach it through the QML singleton `Texts` (TextsBinding below).

#include <QHash>
#include <QJsonObject>
#include <QList>
#include <QLocale>
#include <QMetaProperty>
#include <QObject>
#include <QQmlEngine>
#include <QVariantList>

class Texts : public QObject
{
    Q_OBJECT
    // The view models take it as their `texts`; QML knows it by the singleton's `source`.
    QML_ANONYMOUS
    // "de", "en" or "system" (the system's language when we have it, else German).
    Q_PROPERTY(QString language READ language WRITE setLanguage NOTIFY languageChanged)
    Q_PROPERTY(QString effectiveLanguage READ effectiveLanguage NOTIFY languageChanged)

public:
    // `systemLocale` is the machine's: it picks the language "system" stands for and the way
    // numbers are written when it speaks the chosen language.
    explicit Texts(const QLocale &systemLocale, QObject *parent = nullptr);

    static QStringList languages(); // with tables, first language first
    static QStringList tables();
    // A whole table as compiled in; empty when it is missing or unreadable.
    static QJsonObject table(const QString &language, const QString &table);

    QString language() const { return m_language; }
    void setLanguage(const QString &language);
    QString effectiveLanguage() const { return m_effective; }
    // The locale numbers are written in: the system's own when it speaks the chosen language.
    QLocale locale() const { return m_locale; }

    Q_INVOKABLE QString lookup(const QString &table, const QString &key, const QVariantList &arguments = {},
        const QString &germanDefault = {}) const;

    // One lookup per table, named as the views know them.
    Q_INVOKABLE QString L(const QString &key, const QVariantList &arguments = {}) const; // "UI"
    Q_INVOKABLE QString LS(const QString &key, const QVariantList &arguments = {}) const; // "Settings"
    Q_INVOKABLE QString LO(const QString &key, const QVariantList &arguments = {}) const; // "Onboarding"
    Q_INVOKABLE QString LW(const QString &key, const QVariantList &arguments = {}) const; // "Weather"
    Q_INVOKABLE QString R(const QString &key, const QVariantList &arguments = {}) const; // "Review"
    Q_INVOKABLE QString LE(const QString &key, const QVariantList &arguments = {}) const; // "Engines"

    // "45 Min.", "2 Std.", "1 Std. 30 Min." from seconds, rounded to whole minutes.
    Q_INVOKABLE QString durationText(double seconds) const;

Q_SIGNALS:
    void languageChanged();

private:
    // A table's texts by key: views look texts up at every tick of the clock, and a hash answers
    // faster than the JSON object's search by key.
    using Strings = QHash<QString, QString>;

    void resolve();
    const Strings &cached(const QString &table) const;

    QString m_language = QStringLiteral("de");
    QString m_effective = QStringLiteral("de");
    QLocale m_systemLocale;
    QLocale m_locale;
    mutable QHash<QString, Strings> m_tables; // of the effective language
};

// The lookups as QML sees them: Texts.L("time.hour"), Texts.LS("duration.minutes", [45]).
// Each lookup tells the engine that the binding calling it reads `language`, so a binding that
// shows a text is re-evaluated when the language changes, like one that reads a property. One
// per engine, over the `Texts` the composition root handed to that engine.
class TextsBinding : public QObject
{
    Q_OBJECT
    QML_NAMED_ELEMENT(Texts)
    QML_SINGLETON
    Q_PROPERTY(QString language READ language WRITE setLanguage NOTIFY languageChanged)
    // The texts themselves, for the view models' `texts`.
    Q_PROPERTY(Texts *source READ source CONSTANT)

public:
    TextsBinding(QQmlEngine *engine, Texts *texts);
    static TextsBinding *create(QQmlEngine *engine, QJSEngine *);

    Texts *source() const { return m_texts; }
    QString language() const { return m_texts->language(); }
    void setLanguage(const QString &language) { m_texts->setLanguage(language); }

    Q_INVOKABLE QString L(const QString &key, const QVariantList &arguments = {});
    Q_INVOKABLE QString LS(const QString &key, const QVariantList &arguments = {});
    Q_INVOKABLE QString LO(const QString &key, const QVariantList &arguments = {});
    Q_INVOKABLE QString LW(const QString &key, const QVariantList &arguments = {});
    Q_INVOKABLE QString R(const QString &key, const QVariantList &arguments = {});
    Q_INVOKABLE QString LE(const QString &key, const QVariantList &arguments = {});
    Q_INVOKABLE QString lookup(const QString &table, const QString &key, const QVariantList &arguments = {},
        const QString &germanDefault = {});
    Q_INVOKABLE QString durationText(double seconds);

Q_SIGNALS:
    void languageChanged();

private:
    // Makes the binding being evaluated, if any, depend on `language`.
    const Texts &read();

    QQmlEngine *m_engine;
    Texts *m_texts;
    QMetaProperty m_language;
};
