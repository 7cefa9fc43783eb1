#pragma once

// The view model of a health chip in one of its places: what it shows for the stored health
// state (the report button, the report icon, the sick capsule or nothing) and the capsule's text.

#include "checkin/HealthChip.h"
#include "kit/DaySurfaceModel.h"

class HealthChipModel : public DaySurfaceModel
{
    Q_OBJECT
    QML_ELEMENT
    // "header", "icon" or "card".
    Q_PROPERTY(QString style READ style WRITE setStyle NOTIFY styleChanged)
    // "nothing", "reportButton", "reportIcon" or "capsule".
    Q_PROPERTY(QString content READ content NOTIFY shownChanged)
    Q_PROPERTY(QString text READ text NOTIFY shownChanged)

public:
    explicit HealthChipModel(QObject *parent = nullptr);

    QString style() const;
    void setStyle(const QString &style);
    QString content() const;
    QString text() const { return m_text; }

Q_SIGNALS:
    void styleChanged();
    void shownChanged();

protected:
    void recompute() override;

private:
    HealthChip::Style m_style = HealthChip::Style::Header;
    HealthChip::Content m_content = HealthChip::Content::Nothing;
    QString m_text;
};
