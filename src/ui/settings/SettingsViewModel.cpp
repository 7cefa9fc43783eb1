/*
 * Turns the section name handed in by the view into a SettingsSection and derives heading, panes
 * and list rows from it. The heading is cached and renewed from two sides: by setSection when the
 * section changes, and by recompute when the looked-up text differs.
 */
#include "settings/SettingsViewModel.h"

#include "settings/SettingsPanes.h"

using namespace Qt::StringLiterals;

SettingsViewModel::SettingsViewModel(QObject *parent)
    : SettingsPaneModel(parent)
    , m_sections(new RowModel({ "symbol", "title" }, this))
{ }

QString SettingsViewModel::section() const
{
    return Json::rawValue(m_section);
}

void SettingsViewModel::setSection(const QString &name)
{
    const auto section = Json::fromRawValue<SettingsSection>(name);
    if (!section || *section == m_section)
        return;
    m_section = *section;
    // The heading is renewed before either signal, so a listener to sectionChanged never reads the
    // new section with the old heading.
    m_heading = title(m_section);
    Q_EMIT sectionChanged();
    Q_EMIT shownChanged();
}

QVariantList SettingsViewModel::panes() const
{
    QVariantList list;
    for (const SettingsPane &pane : SettingsPanes::of(m_section))
        list.append(QVariantMap { { u"name"_s, pane.name }, { u"view"_s, pane.view } });
    return list;
}

QString SettingsViewModel::title(SettingsSection section) const
{
    return L(u"settings.section."_s + Json::rawValue(section));
}

void SettingsViewModel::recompute()
{
    // Taken once, from the first state the pane sees: the language in force when it opened.
    if (!m_launchLanguageTaken && state()) {
        m_launchLanguageTaken = true;
        m_launchLanguage = document().settings.language;
        Q_EMIT launchLanguageChanged();
    }
    QList<QVariantHash> rows;
    for (const SettingsSection section : SettingsPanes::sections())
        rows.append({ { u"key"_s, Json::rawValue(section) }, { u"symbol"_s, SettingsPanes::symbol(section) },
            { u"title"_s, title(section) } });
    // The rows are handed over on every pass, while shownChanged below goes out only for a heading
    // that differs.
    m_sections->setRows(rows);
    const QString heading = title(m_section);
    if (heading != m_heading) {
        m_heading = heading;
        Q_EMIT shownChanged();
    }
}

#include "moc_SettingsViewModel.cpp"
