/*
 * Stores the chosen language twice: in the settings, from which recompute() shows it, and in the
 * user defaults as a list of language codes. The launch language is handed in from outside and
 * merely compared with the choice, so choosing de after a launch in en turns the restart hint on,
 * and choosing en again turns it off.
 */
#include "settings/SettingsLanguageModel.h"

#include "settings/LanguageChoice.h"

#include <QSettings>

using namespace Qt::StringLiterals;

namespace {
constexpr auto preferredLanguagesKey = "AppleLanguages"_L1;
}

SettingsLanguageModel::SettingsLanguageModel(QObject *parent)
    : SettingsPaneModel(parent)
{ }

void SettingsLanguageModel::componentComplete()
{
    if (!m_defaults)
        m_defaults = engineObject<QSettings>();
    SettingsPaneModel::componentComplete();
}

void SettingsLanguageModel::setLaunchLanguage(const QString &language)
{
    if (m_launchLanguage == language)
        return;
    m_launchLanguage = language;
    // The restart hint is computed from this value and shares the signal, so it is read again too.
    Q_EMIT shownChanged();
}

void SettingsLanguageModel::choose(const QString &language)
{
    changeSettings([&](DaySettings &settings) { settings.language = language; });
    if (!m_defaults)
        return;
    // An empty code list removes the key instead of storing an empty list, so no override of ours
    // remains in the defaults.
    const QStringList codes = LanguageChoice::preferredLanguages(language);
    if (codes.isEmpty())
        m_defaults->remove(preferredLanguagesKey);
    else
        m_defaults->setValue(preferredLanguagesKey, codes);
}

void SettingsLanguageModel::recompute()
{
    m_language = document().settings.language;
    // The languages' own names read the same in every language.
    m_choices = { QVariantMap { { u"value"_s, u"system"_s },
                      { u"text"_s, texts() ? texts()->LS(u"settings.language.system"_s) : QString() } },
        QVariantMap { { u"value"_s, u"de"_s }, { u"text"_s, u"Deutsch"_s } },
        QVariantMap { { u"value"_s, u"en"_s }, { u"text"_s, u"English"_s } } };
    Q_EMIT shownChanged();
}

#include "moc_SettingsLanguageModel.cpp"
