#pragma once

// The view model of the check-in pane: the form's values, the must-do options, the health
// questions and the aside with the day replanned from the answers. The values are taken once,
// when the form opens, and change only through the user's edits; nothing is stored before
// `submit`. The preview is computed once per change of the answers or of the state, after the
// burst of changes, never in a binding and never between the state's changes.
//
// Lists:
// - `options`: key (the identifier that goes into the check-in), title, category (raw value),
//   subtitle, chosen, suspended.
// - `rows`: key (item identifier), time ("09:05"), title, category (raw value), must.

#include "checkin/CheckInForm.h"
#include "checkin/HealthQuestionsModel.h"
#include "kit/DaySurfaceModel.h"
#include "kit/RowModel.h"

class CheckInFormModel : public DaySurfaceModel
{
    Q_OBJECT
    QML_ELEMENT
    // The answers.
    Q_PROPERTY(int wokeAt READ wokeAt WRITE setWokeAt NOTIFY valuesChanged)
    Q_PROPERTY(int sleepAt READ sleepAt WRITE setSleepAt NOTIFY valuesChanged)
    Q_PROPERTY(QString energy READ energy WRITE setEnergy NOTIFY valuesChanged)
    Q_PROPERTY(QStringList mustDo READ mustDo NOTIFY shownChanged)
    // The left column.
    Q_PROPERTY(QString caption READ caption NOTIFY shownChanged)
    Q_PROPERTY(QString wokeNote READ wokeNote NOTIFY shownChanged)
    Q_PROPERTY(bool wokeAsUsual READ wokeAsUsual NOTIFY shownChanged)
    Q_PROPERTY(QString sleepNote READ sleepNote NOTIFY shownChanged)
    Q_PROPERTY(QString countText READ countText NOTIFY shownChanged)
    Q_PROPERTY(bool countFull READ countFull NOTIFY shownChanged)
    Q_PROPERTY(RowModel *options READ options CONSTANT)
    Q_PROPERTY(HealthQuestionsModel *health READ health CONSTANT)
    // The aside.
    Q_PROPERTY(QString previewEyebrow READ previewEyebrow NOTIFY shownChanged)
    Q_PROPERTY(QString overview READ overview NOTIFY shownChanged)
    // Empty when the preview skips nothing for sickness.
    Q_PROPERTY(QString skipped READ skipped NOTIFY shownChanged)
    Q_PROPERTY(RowModel *rows READ rows CONSTANT)

public:
    explicit CheckInFormModel(QObject *parent = nullptr);

    int wokeAt() const { return m_values.wokeAt; }
    void setWokeAt(int minutes);
    int sleepAt() const { return m_values.sleepAt; }
    void setSleepAt(int minutes);
    QString energy() const;
    void setEnergy(const QString &energy);
    QStringList mustDo() const { return m_shown.mustDo; }
    const CheckInForm::Values &values() const { return m_values; }

    QString caption() const { return m_shown.caption; }
    QString wokeNote() const { return m_shown.wokeNote; }
    bool wokeAsUsual() const { return m_shown.wokeAsUsual; }
    QString sleepNote() const { return m_shown.sleepNote; }
    QString countText() const { return m_shown.countText; }
    bool countFull() const { return m_shown.countFull; }
    RowModel *options() const { return m_options; }
    HealthQuestionsModel *health() const { return m_health; }
    QString previewEyebrow() const { return m_shown.previewEyebrow; }
    QString overview() const { return m_shown.overview; }
    QString skipped() const { return m_shown.skipped; }
    RowModel *rows() const { return m_rows; }
    // How many previews were computed, for the tests that hold the form to one per change.
    int previewCount() const { return m_previewCount; }

    // Chooses an option, or deselects a chosen one.
    Q_INVOKABLE void toggle(const QString &id);
    // Stores the check-in and the health state the answers give, replans, then `finished`.
    Q_INVOKABLE void submit();

Q_SIGNALS:
    void valuesChanged();
    void shownChanged();
    void finished();

protected:
    void recompute() override;

private:
    struct Shown
    {
        QStringList mustDo;
        QString caption;
        QString wokeNote;
        bool wokeAsUsual = true;
        QString sleepNote;
        QString countText;
        bool countFull = false;
        QString previewEyebrow;
        QString overview;
        QString skipped;
        friend bool operator==(const Shown &, const Shown &) = default;
    };

    // Texts of the table "Settings".
    QString LS(const QString &key, const QVariantList &arguments = {}) const;
    void edit(const std::function<void(CheckInForm::Values &)> &change);
    // The chosen must-dos that still name something in the state as it is now.
    QStringList liveMustDo() const;
    QString today() const;

    CheckInForm::Values m_values;
    bool m_opened = false;
    Shown m_shown;
    RowModel *m_options;
    RowModel *m_rows;
    HealthQuestionsModel *m_health;
    int m_previewCount = 0;
};
