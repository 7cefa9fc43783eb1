#pragma once

// The small weather picture of the sidebar badges and the details: a condition by day or by
// night, drawn in code in a 24-unit square, with gentle motion (rays turning, clouds drifting,
// drops and flakes falling, lightning). It moves only while `moving` is set, and then redraws 8
// times a second for dry conditions and 15 for wet ones, all glyphs in step with the wall clock;
// otherwise it shows the still frame and nothing ticks. The QML wrapper decides `moving` (the
// glyph may move, motion is not reduced, its window is watched).

#include "kit/PictureItem.h"
#include "weather/WeatherRecords.h"

#include <QColor>
#include <QTimer>

class QPainter;

namespace WeatherDrawing {

inline const QColor sun { 245, 200, 76 };
inline const QColor moon { 237, 227, 200 };
inline const QColor cloud { 0xD5, 0xD8, 0xE0 };
inline const QColor darkCloud { 0x8D, 0x93, 0xA1 };
inline const QColor drop { 141, 180, 255 };

// One frame of a condition at time `t` (seconds since 2001-01-01 UTC; 0 is the still frame),
// into a painter already scaled to the 24-unit square.
void draw(QPainter &painter, WeatherCondition condition, bool isDay, double t);

// Redraws per second while moving.
int framesPerSecond(WeatherCondition condition);

} // namespace WeatherDrawing

class WeatherGlyphPicture : public PictureItem
{
    Q_OBJECT
    QML_NAMED_ELEMENT(WeatherGlyphPicture)
    // The condition's raw name ("clear", "rain" …); an unknown one draws a cloud.
    Q_PROPERTY(QString condition READ condition WRITE setCondition NOTIFY conditionChanged)
    Q_PROPERTY(bool isDay READ isDay WRITE setIsDay NOTIFY isDayChanged)
    Q_PROPERTY(bool moving READ moving WRITE setMoving NOTIFY movingChanged)
    // Milliseconds between redraws while moving; 0 while still (nothing ticks).
    Q_PROPERTY(int frameInterval READ frameInterval NOTIFY movingChanged)

public:
    explicit WeatherGlyphPicture(QQuickItem *parent = nullptr);

    QString condition() const;
    void setCondition(const QString &condition);
    bool isDay() const { return m_isDay; }
    void setIsDay(bool isDay);
    bool moving() const { return m_moving; }
    void setMoving(bool moving);
    int frameInterval() const { return m_frames.isActive() ? m_frames.interval() : 0; }

    QImage render(const QSize &pixels) const override;
    static QImage renderFrame(const QSize &pixels, WeatherCondition condition, bool isDay, double t);

Q_SIGNALS:
    void conditionChanged();
    void isDayChanged();
    void movingChanged();

private:
    void updateTimer();

    WeatherCondition m_condition = WeatherCondition::Cloudy;
    bool m_isDay = true;
    bool m_moving = false;
    QTimer m_frames;
};
