#pragma once

// The view model of the AI pane: the language-model providers in the order the router tries
// them, each with whether the keyring holds its key and its model, and the planner's interval.
//
// `providers` rows, one per entry of the order, kept in a fixed order (by provider) so a row's
// delegate and its typed key stay when its provider moves; `position` places it:
// key (the provider's raw value), name, position (0-based), count, saved, error ("", "save" or
// "remove"), modelName (as stored, empty for the default), defaultModel.
//
// The keyring answers later: a row's badge shows when its lookup answers; a save or removal
// started meanwhile wins over that answer; a row gone meanwhile is not touched. A typed key goes
// straight from the field to `save` and is kept nowhere here.

#include "kit/RowModel.h"
#include "model/Enums.h"
#include "secrets/SecretStore.h"
#include "settings/SettingsPaneModel.h"
#include "settings/SettingsServices.h"
#include "support/Lifeline.h"

#include <QHash>
#include <QPointer>
#include <QtQmlIntegration>

class SettingsAIModel : public SettingsPaneModel
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(RowModel *providers READ providers CONSTANT)
    Q_PROPERTY(int interval READ interval NOTIFY intervalChanged)
    Q_PROPERTY(QList<int> intervalChoices READ intervalChoices CONSTANT)
    // The interval's place among the choices; -1 for a stored interval that is none of them.
    Q_PROPERTY(int intervalIndex READ intervalIndex NOTIFY intervalChanged)

public:
    explicit SettingsAIModel(QObject *parent = nullptr);
    ~SettingsAIModel() override;

    // The engine's when none is set before the view is complete.
    void setServices(SettingsServices *services);
    RowModel *providers() const { return m_rows; }
    int interval() const;
    static QList<int> intervalChoices() { return { 5, 15, 30, 60 }; }
    int intervalIndex() const { return int(intervalChoices().indexOf(interval())); }

    Q_INVOKABLE void move(int position, int step);
    Q_INVOKABLE void save(const QString &provider, const QString &typed);
    Q_INVOKABLE void remove(const QString &provider);
    Q_INVOKABLE void setModel(const QString &provider, const QString &model);
    Q_INVOKABLE void setInterval(int minutes);

    void componentComplete() override;

Q_SIGNALS:
    void intervalChanged();
    // The key of that provider is in the keyring now: its field empties.
    void keyStored(const QString &provider);

protected:
    void recompute() override;

private:
    struct Key
    {
        bool saved = false;
        QString error;
        quint64 generation = 0; // the newest keyring call of the row; older answers are dropped
        bool looked = false; // the first lookup of the row was started
    };

    void rebuild();
    void publish();
    void lookUp(LLMProvider provider);
    bool shown(LLMProvider provider) const;

    QPointer<SettingsServices> m_services;
    RowModel *m_rows;
    QHash<LLMProvider, Key> m_keys;
    Lifeline m_lifeline; // last: it ends first, while the rest is still there
};
