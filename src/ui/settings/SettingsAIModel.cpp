/*
 * Shows the providers of the day settings as rows and passes changes on to three places: order and
 * interval to the day settings, model names to the defaults, keys to the keyring. recompute()
 * leads to rebuild(), which drops the entries of providers no longer in the order, starts missing
 * lookups and publishes at once; each keyring answer publishes again when it arrives. m_keys holds
 * what is known about each key, never the key itself. Lookup, save and removal share one
 * generation counter per row, by which a newer call overrides an older one still under way.
 */
#include "settings/SettingsAIModel.h"

#include "llm/LLMProviderConfig.h"
#include "settings/KeyEntry.h"
#include "settings/ProviderOrder.h"
#include "support/Json.h"

#include <QSettings>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

// The sequence of this list, not the user's order, decides the sequence of the rows.
constexpr auto allProviders = Json::allCases<LLMProvider>();

QString displayName(LLMProvider provider)
{
    switch (provider) {
    case LLMProvider::OpenRouter:
        return u"OpenRouter"_s;
    case LLMProvider::Anthropic:
        return u"Claude"_s;
    case LLMProvider::OpenAI:
        return u"OpenAI (Codex)"_s;
    case LLMProvider::Gemini:
        return u"Google Gemini"_s;
    }
    return {};
}

std::optional<LLMProvider> providerNamed(const QString &raw)
{
    return Json::fromRawValue<LLMProvider>(raw);
}

// Runs a keyring call to its end and hands the answer on; `then` decides whether anything is
// still there to take it.
template<typename T> QCoro::Task<void> whenReplied(QCoro::Task<T> call, std::function<void(T)> then)
{
    // Both parameters are taken by value, so they live in the coroutine's frame while it waits.
    // Callers drop the returned task, and QCoro still runs the coroutine to its end.
    T answer = co_await std::move(call);
    then(std::move(answer));
}

} // namespace

SettingsAIModel::SettingsAIModel(QObject *parent)
    : SettingsPaneModel(parent)
    , m_rows(new RowModel({ "name", "position", "count", "saved", "error", "modelName", "defaultModel" }, this))
{ }

SettingsAIModel::~SettingsAIModel()
{
    // From here on the tokens held by waiting callbacks report that the model is gone, before its
    // members are destroyed.
    m_lifeline.end();
}

void SettingsAIModel::recompute()
{
    rebuild();
    Q_EMIT intervalChanged();
}

void SettingsAIModel::setServices(SettingsServices *services)
{
    m_services = services;
    rebuild();
}

void SettingsAIModel::componentComplete()
{
    SettingsPaneModel::componentComplete();
    if (!m_services)
        setServices(engineObject<SettingsServices>());
}

int SettingsAIModel::interval() const
{
    // Without a state this is 0, which is no valid choice, so intervalIndex() gives -1.
    return state() ? state()->settings().plannerIntervalMinutes : 0;
}

bool SettingsAIModel::shown(LLMProvider provider) const
{
    return state() && state()->settings().providerOrder.contains(provider);
}

void SettingsAIModel::rebuild()
{
    if (!state() || !m_services)
        return;
    // A provider that left the order starts afresh when it comes back, with a lookup of its own.
    for (auto it = m_keys.begin(); it != m_keys.end();)
        it = shown(it.key()) ? std::next(it) : m_keys.erase(it);
    // value() gives a default entry for a provider not seen yet, so it counts as not looked up.
    // The flag keeps later recomputes from asking the keyring again.
    for (const LLMProvider provider : state()->settings().providerOrder)
        if (!m_keys.value(provider).looked)
            lookUp(provider);
    // Rows appear without waiting for the keyring; a new one shows no key until its lookup
    // answers.
    publish();
}

void SettingsAIModel::publish()
{
    if (!state() || !m_services)
        return;
    const QList<LLMProvider> &order = state()->settings().providerOrder;
    const QSettings &defaults = *m_services->options().defaults;
    QList<QVariantHash> rows;
    for (const LLMProvider provider : allProviders) {
        // With the order OpenAI, Gemini, OpenAI's row gets position 0 and Gemini's 1, both with
        // count 2; the other providers get no row.
        const qsizetype position = order.indexOf(provider);
        if (position < 0)
            continue;
        const Key key = m_keys.value(provider);
        rows.append({ { u"key"_s, Json::rawValue(provider) }, { u"name"_s, displayName(provider) },
            { u"position"_s, int(position) }, { u"count"_s, int(order.size()) }, { u"saved"_s, key.saved },
            { u"error"_s, key.error },
            { u"modelName"_s, defaults.value(LLMProviderConfig::modelSettingsKey(provider)).toString() },
            { u"defaultModel"_s, LLMProviderConfig::defaultModel(provider) } });
    }
    m_rows->setRows(rows);
}

void SettingsAIModel::lookUp(LLMProvider provider)
{
    Key &key = m_keys[provider];
    key.looked = true;
    // A first lookup runs as generation 1. If a save raises the counter to 2 before the answer
    // comes, 1 no longer matches and the answer is dropped.
    const quint64 generation = ++key.generation;
    whenReplied<SecretStore::Lookup>(
        m_services->options().secrets->lookup(LLMProviderConfig::keychainAccount(provider)),
        [this, life = m_lifeline.token(), provider, generation](SecretStore::Lookup lookup) {
            // The life test has to come first, because the other two already read members of the
            // model.
            if (!life.isAlive() || !shown(provider) || m_keys.value(provider).generation != generation)
                return;
            // A failed lookup shows the row without a key.
            m_keys[provider].saved = lookup.secret && !lookup.secret->isEmpty();
            publish();
        });
}

void SettingsAIModel::save(const QString &providerName, const QString &typed)
{
    const auto provider = providerNamed(providerName);
    if (!provider || !shown(*provider) || !m_services)
        return;
    const KeyEntry entry = KeyEntry::read(typed);
    Key &key = m_keys[*provider];
    switch (entry.outcome) {
    case KeyEntry::Outcome::Nothing:
        // Leaves before the counter moves, so blank input does not cancel a lookup that is still
        // running.
        return;
    case KeyEntry::Outcome::Refused:
        ++key.generation; // an answer still on its way would overwrite the refusal
        key.error = u"save"_s;
        publish();
        return;
    case KeyEntry::Outcome::Store:
        break;
    }
    const quint64 generation = ++key.generation;
    whenReplied<std::optional<SecretStore::Failure>>(
        m_services->options().secrets->set(entry.key, LLMProviderConfig::keychainAccount(*provider)),
        [this, life = m_lifeline.token(), provider = *provider, generation](
            std::optional<SecretStore::Failure> failure) {
            if (!life.isAlive() || !shown(provider) || m_keys.value(provider).generation != generation)
                return;
            Key &row = m_keys[provider];
            if (failure) {
                row.error = u"save"_s; // the badge keeps what it showed
            } else {
                row.saved = true;
                row.error.clear();
            }
            publish();
            // Sent on success only, so after a failed save the field keeps the typed key for
            // another try.
            if (!failure)
                Q_EMIT keyStored(Json::rawValue(provider));
        });
}

void SettingsAIModel::remove(const QString &providerName)
{
    const auto provider = providerNamed(providerName);
    if (!provider || !shown(*provider) || !m_services)
        return;
    // Counts as the newest call at once, so a lookup or save still under way can no longer change
    // the row.
    const quint64 generation = ++m_keys[*provider].generation;
    whenReplied<std::optional<SecretStore::Failure>>(
        m_services->options().secrets->remove(LLMProviderConfig::keychainAccount(*provider)),
        [this, life = m_lifeline.token(), provider = *provider, generation](
            std::optional<SecretStore::Failure> failure) {
            if (!life.isAlive() || !shown(provider) || m_keys.value(provider).generation != generation)
                return;
            Key &row = m_keys[provider];
            // A key the keyring kept is still used by the router: the row keeps showing it.
            if (failure) {
                row.error = u"remove"_s;
            } else {
                row.saved = false;
                // Only an earlier removal error is settled by this; a refused or failed save stays
                // marked.
                if (row.error == u"remove"_s)
                    row.error.clear();
            }
            publish();
        });
}

void SettingsAIModel::move(int position, int step)
{
    if (!state())
        return;
    const auto order = ProviderOrder::moved(state()->settings().providerOrder, position, step);
    // No result means there is nothing to move, and the settings are not written.
    if (!order)
        return;
    // The lambda borrows the local order, so it has to run before this function returns.
    changeSettings([&order](DaySettings &settings) { settings.providerOrder = *order; });
}

void SettingsAIModel::setInterval(int minutes)
{
    // Only the offered intervals are accepted: 15 is stored, 20 is ignored.
    if (!intervalChoices().contains(minutes))
        return;
    changeSettings([minutes](DaySettings &settings) { settings.plannerIntervalMinutes = minutes; });
}

void SettingsAIModel::setModel(const QString &providerName, const QString &model)
{
    const auto provider = providerNamed(providerName);
    if (!provider || !m_services)
        return;
    // Stored as typed: any text that is not empty, spaces included, is the model's name.
    m_services->options().defaults->setValue(LLMProviderConfig::modelSettingsKey(*provider), model);
    // The model name lives in the defaults, outside the day settings, so the rows are refreshed
    // here directly. A provider outside the order has its name stored too, but no row to show it.
    publish();
}

#include "moc_SettingsAIModel.cpp"
