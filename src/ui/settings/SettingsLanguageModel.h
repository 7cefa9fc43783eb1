#pragma once

// The language card: the chosen interface language ("system", "de", "en"), the choices, and
// whether the choice differs from the one in force when the settings were opened, which takes
// effect only at the next start. A choice is written to the settings and, for the next start,
// to the user default "AppleLanguages".

#include "settings/SettingsPaneModel.h"

#include <QVariantList>

class QSettings;

class SettingsLanguageModel : public SettingsPaneModel
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString language READ language NOTIFY shownChanged)
    Q_PROPERTY(QString launchLanguage READ launchLanguage WRITE setLaunchLanguage NOTIFY shownChanged)
    Q_PROPERTY(bool restartHint READ restartHint NOTIFY shownChanged)
    // value, text
    Q_PROPERTY(QVariantList choices READ choices NOTIFY shownChanged)

public:
    explicit SettingsLanguageModel(QObject *parent = nullptr);

    QString language() const { return m_language; }
    QString launchLanguage() const { return m_launchLanguage; }
    void setLaunchLanguage(const QString &language);
    bool restartHint() const { return !m_launchLanguage.isEmpty() && m_language != m_launchLanguage; }
    QVariantList choices() const { return m_choices; }
    // The engine's user defaults when none is set.
    void setUserDefaults(QSettings *defaults) { m_defaults = defaults; }

    Q_INVOKABLE void choose(const QString &language);

    void componentComplete() override;

Q_SIGNALS:
    void shownChanged();

protected:
    void recompute() override;

private:
    QString m_language;
    QString m_launchLanguage;
    QVariantList m_choices;
    QSettings *m_defaults = nullptr;
};
