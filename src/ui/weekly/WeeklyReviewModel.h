#pragma once

// The week pane: the current Monday-to-Sunday week from the weekly statistics, as finished
// texts: the header, the praise earned, six figure tiles, screen and life minutes per day for
// the chart, the tasks that keep being put off and the tips for the coming week. Computed once
// per burst of state changes.
//
// Roles of `tiles`: key, label, value, note, tint (a category's raw value, or "nowLine"), onTrack.
// `days`: a list of {key, today, screen, life, a11y} (minutes), Monday first; the view names
// the days with the review's day names.

#include "kit/DaySurfaceModel.h"
#include "kit/RowModel.h"

#include <QStringList>
#include <QVariantList>
#include <QtQmlIntegration>

class WeeklyReviewModel : public DaySurfaceModel
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString eyebrow READ eyebrow NOTIFY changed)
    Q_PROPERTY(QString title READ title NOTIFY changed)
    Q_PROPERTY(QStringList praise READ praise NOTIFY changed)
    Q_PROPERTY(RowModel *tiles READ tiles CONSTANT)
    Q_PROPERTY(QVariantList days READ days NOTIFY changed)
    // The minutes the chart's full height stands for.
    Q_PROPERTY(double peak READ peak NOTIFY changed)
    Q_PROPERTY(QStringList stuck READ stuck NOTIFY changed)
    Q_PROPERTY(QStringList tips READ tips NOTIFY changed)

public:
    explicit WeeklyReviewModel(QObject *parent = nullptr);

    QString eyebrow() const { return m_eyebrow; }
    QString title() const { return m_title; }
    QStringList praise() const { return m_praise; }
    RowModel *tiles() const { return m_tiles; }
    QVariantList days() const { return m_days; }
    double peak() const { return m_peak; }
    QStringList stuck() const { return m_stuck; }
    QStringList tips() const { return m_tips; }

Q_SIGNALS:
    void changed();

protected:
    void recompute() override;

private:
    QString R(const QString &key, const QVariantList &arguments = {}) const;
    QString hours(int minutes) const;

    QString m_eyebrow;
    QString m_title;
    QStringList m_praise;
    RowModel *m_tiles;
    QVariantList m_days;
    double m_peak = 630;
    QStringList m_stuck;
    QStringList m_tips;
};
