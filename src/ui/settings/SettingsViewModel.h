#pragma once

// The frame of the settings pane: the section list with its symbols and names, the heading of
// the chosen section and the panes it shows (`panes`: name and view, in order; a pane without a
// view is not built yet). The chosen section itself lives in the window's navigation model; the
// view hands it in (`section`). `launchLanguage` is the language setting at the moment the pane
// was opened; the language card compares the current setting with it.
//
// `sections` rows: key (the section's name), symbol, title.

#include "kit/RowModel.h"
#include "settings/SettingsPaneModel.h"
#include "settings/SettingsSection.h"

#include <QVariantList>

class SettingsViewModel : public SettingsPaneModel
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString section READ section WRITE setSection NOTIFY sectionChanged)
    Q_PROPERTY(RowModel *sections READ sections CONSTANT)
    Q_PROPERTY(QString heading READ heading NOTIFY shownChanged)
    Q_PROPERTY(QVariantList panes READ panes NOTIFY sectionChanged)
    Q_PROPERTY(QString launchLanguage READ launchLanguage NOTIFY launchLanguageChanged)

public:
    explicit SettingsViewModel(QObject *parent = nullptr);

    QString section() const;
    // A name that is no section changes nothing.
    void setSection(const QString &name);
    RowModel *sections() const { return m_sections; }
    QString heading() const { return m_heading; }
    QVariantList panes() const;
    QString launchLanguage() const { return m_launchLanguage; }

Q_SIGNALS:
    void sectionChanged();
    void shownChanged();
    void launchLanguageChanged();

protected:
    void recompute() override;

private:
    QString title(SettingsSection section) const;

    SettingsSection m_section = SettingsSection::General;
    RowModel *m_sections;
    QString m_heading;
    QString m_launchLanguage;
    bool m_launchLanguageTaken = false;
};
