/*
 * Turns a key and its arguments into display text in the current language. `Texts` works out an
 * effective language and a number locale in resolve(); lookup() then reads from tables that
 * cached() loads from resources on first use, falling back to a default or the key. A language
 * change empties that cache before languageChanged goes out, so listeners read new texts.
 * `TextsBinding` puts the same lookups before QML: each passes through read(), which registers the
 * dependency on `language` that gets bindings re-evaluated.
 */
#include "kit/Texts.h"

#include "kit/EngineObjects.h"
#include "support/TextFormat.h"

#include <QFile>
#include <QJsonDocument>
#include <QLoggingCategory>

#include <algorithm>
#include <cmath>
#include <optional>

using namespace Qt::StringLiterals;

namespace {

Q_LOGGING_CATEGORY(lcTexts, "com.zelmo.kolvexa.texts")

QString resourcePath(const QString &language, const QString &table)
{
    return u":/kolvexa/strings/%1/%2.json"_s.arg(language, table);
}

// Only tables we ship can be named: the table name becomes part of a resource path.
bool isKnownTable(const QString &table)
{
    return Texts::tables().contains(table);
}

} // namespace

// Resolves at once so that `m_locale` is set before the first lookup. Until setLanguage() is
// called the language is "de", whatever the system speaks.
Texts::Texts(const QLocale &systemLocale, QObject *parent)
    : QObject(parent)
    , m_systemLocale(systemLocale)
{
    resolve();
}

QStringList Texts::languages()
{
    return { u"de"_s, u"en"_s };
}

// table() refuses a name that is not listed here. Sources, Core and Handoffs have no lookup method
// of their own and are reached through lookup().
QStringList Texts::tables()
{
    return { u"UI"_s, u"Settings"_s, u"Onboarding"_s, u"Weather"_s, u"Review"_s, u"Engines"_s, u"Sources"_s, u"Core"_s,
        u"Handoffs"_s };
}

QJsonObject Texts::table(const QString &language, const QString &table)
{
    if (!languages().contains(language) || !isKnownTable(table))
        return {};
    QFile file(resourcePath(language, table));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll(), &error);
    if (error.error != QJsonParseError::NoError || !document.isObject()) {
        qCWarning(lcTexts) << "Kolvexa: string table" << language << table << "is unreadable:" << error.errorString();
        return {};
    }
    return document.object();
}

void Texts::setLanguage(const QString &language)
{
    // Compares the requested value, not the effective one: going from "system" to "de" on a German
    // machine still signals, because `language` itself changed.
    if (language == m_language)
        return;
    m_language = language;
    resolve();
    Q_EMIT languageChanged();
}

void Texts::resolve()
{
    // Every system language but English counts as German: a French machine set to "system" gets
    // "de" and the locale de_DE.
    const QString systemLanguage = m_systemLocale.language() == QLocale::English ? u"en"_s : u"de"_s;
    m_effective = languages().contains(m_language) ? m_language : systemLanguage;
    const QLocale::Language wanted = m_effective == u"en"_s ? QLocale::English : QLocale::German;
    // Keeps regional number forms where it can: "en" on an en_GB machine stays en_GB, while "en"
    // on a de_DE machine becomes en_US.
    if (m_systemLocale.language() == wanted)
        m_locale = m_systemLocale;
    else
        m_locale = wanted == QLocale::English ? QLocale(QLocale::English, QLocale::UnitedStates)
                                              : QLocale(QLocale::German, QLocale::Germany);
    m_tables.clear();
}

// The reference points into `m_tables`, so it holds only until another table is loaded or
// resolve() clears them. A table that fails to load is kept as an empty one and not tried again
// until then.
const Texts::Strings &Texts::cached(const QString &table) const
{
    auto it = m_tables.constFind(table);
    if (it == m_tables.constEnd()) {
        const QJsonObject object = Texts::table(m_effective, table);
        Strings strings;
        strings.reserve(object.size());
        for (auto entry = object.constBegin(); entry != object.constEnd(); ++entry) {
            if (entry.value().isString())
                strings.insert(entry.key(), entry.value().toString());
        }
        it = m_tables.insert(table, std::move(strings));
    }
    return *it;
}

namespace {

// Searches from the end and passes over types not listed here: { 1, "x" } gives 1. A double with a
// fraction stops the search, so { 1, 2.5 } gives no count.
std::optional<qlonglong> pluralCount(const QVariantList &arguments)
{
    for (auto argument = arguments.crbegin(); argument != arguments.crend(); ++argument) {
        switch (argument->typeId()) {
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::Long:
        case QMetaType::ULong:
        case QMetaType::LongLong:
        case QMetaType::ULongLong:
            return argument->toLongLong();
        case QMetaType::Double:
            // QML hands whole numbers over as doubles.
            if (const double value = argument->toDouble(); value == std::trunc(value))
                return qlonglong(value);
            return std::nullopt;
        default:
            break;
        }
    }
    return std::nullopt;
}

} // namespace

QString Texts::lookup(
    const QString &table, const QString &key, const QVariantList &arguments, const QString &germanDefault) const
{
    const Strings &strings = cached(table);
    auto found = strings.constFind(key);
    // A count of one reads in the singular where the table has it: the key with ".one" after its
    // name ("changes" → "changes.one", "done %lld %lld" → "done.one %lld %lld"). The count is the
    // last whole number among the arguments, the one the text's noun goes with.
    if (found != strings.constEnd() && pluralCount(arguments) == 1) {
        const qsizetype nameEnd = key.indexOf(u' ');
        const QString singular = nameEnd < 0 ? key + u".one"_s : key.left(nameEnd) + u".one"_s + key.mid(nameEnd);
        if (const auto one = strings.constFind(singular); one != strings.constEnd())
            found = one;
    }
    QString text;
    if (found != strings.constEnd())
        text = *found;
    else
        text = germanDefault.isEmpty() ? key : germanDefault;
    // The fallback is filled as well, so a missing key that carries placeholders still shows its
    // arguments.
    if (arguments.isEmpty())
        return text;
    return TextFormat::fill(text, arguments, m_locale);
}

QString Texts::L(const QString &key, const QVariantList &arguments) const
{
    return lookup(u"UI"_s, key, arguments);
}

QString Texts::LS(const QString &key, const QVariantList &arguments) const
{
    return lookup(u"Settings"_s, key, arguments);
}

QString Texts::LO(const QString &key, const QVariantList &arguments) const
{
    return lookup(u"Onboarding"_s, key, arguments);
}

QString Texts::LW(const QString &key, const QVariantList &arguments) const
{
    return lookup(u"Weather"_s, key, arguments);
}

QString Texts::R(const QString &key, const QVariantList &arguments) const
{
    return lookup(u"Review"_s, key, arguments);
}

QString Texts::LE(const QString &key, const QVariantList &arguments) const
{
    return lookup(u"Engines"_s, key, arguments);
}

QString Texts::durationText(double seconds) const
{
    // Clamped before the cast so that the value fits a qlonglong; NaN and infinities become 0.
    // Halves round away from zero: 89 s gives 1 minute, 90 s gives 2.
    const double rounded = std::isfinite(seconds) ? std::round(std::clamp(seconds / 60.0, -1.0e15, 1.0e15)) : 0;
    const auto m = static_cast<qlonglong>(rounded);
    // The unit is chosen after rounding, so 3570 s (59.5 minutes) becomes 60 and reads as one
    // hour. Negative results stay in minutes.
    if (m <= 59)
        return LS(u"duration.minutes"_s, { m });
    if (m % 60 == 0)
        return LS(u"duration.hours"_s, { m / 60 });
    return LS(u"duration.hoursMinutes"_s, { m / 60, m % 60 });
}

TextsBinding::TextsBinding(QQmlEngine *engine, Texts *texts)
    : QObject(engine)
    , m_engine(engine)
    , m_texts(texts)
    , m_language(staticMetaObject.property(staticMetaObject.indexOfProperty("language")))
{
    // `source` exposes this object to QML while it is owned elsewhere; C++ ownership keeps the
    // JavaScript garbage collector from deleting it.
    QJSEngine::setObjectOwnership(texts, QJSEngine::CppOwnership);
    // Bindings listen to this object's signal, so the change in `Texts` has to be passed on.
    connect(texts, &Texts::languageChanged, this, &TextsBinding::languageChanged);
}

const Texts &TextsBinding::read()
{
    // A lookup that went to `m_texts` directly would return the right text but leave its binding
    // stale after a language change.
    m_engine->captureProperty(this, m_language);
    return *m_texts;
}

QString TextsBinding::L(const QString &key, const QVariantList &arguments)
{
    return read().L(key, arguments);
}

QString TextsBinding::LS(const QString &key, const QVariantList &arguments)
{
    return read().LS(key, arguments);
}

QString TextsBinding::LO(const QString &key, const QVariantList &arguments)
{
    return read().LO(key, arguments);
}

QString TextsBinding::LW(const QString &key, const QVariantList &arguments)
{
    return read().LW(key, arguments);
}

QString TextsBinding::R(const QString &key, const QVariantList &arguments)
{
    return read().R(key, arguments);
}

QString TextsBinding::LE(const QString &key, const QVariantList &arguments)
{
    return read().LE(key, arguments);
}

QString TextsBinding::lookup(
    const QString &table, const QString &key, const QVariantList &arguments, const QString &germanDefault)
{
    return read().lookup(table, key, arguments, germanDefault);
}

QString TextsBinding::durationText(double seconds)
{
    return read().durationText(seconds);
}

TextsBinding *TextsBinding::create(QQmlEngine *engine, QJSEngine *)
{
    Texts *texts = EngineObjects::of(*engine).get<Texts>();
    Q_ASSERT_X(texts, "TextsBinding::create", "the composition root hands the texts over before QML loads");
    return new TextsBinding(engine, texts);
}

#include "moc_Texts.cpp"
