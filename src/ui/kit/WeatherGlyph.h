#pragma once

// The small weather picture of the sidebar badges and the details: a condition by day or by
// night, drawn in code in a 24-unit square, with gentle motion (rays turning, clouds drifting,
// drops and flakes falling, lightning). It moves only while `moving` is set, and then steps on
// the shared `AmbientClock`, so its redraws fall on the same window frames as the other motion
// that runs all day; otherwise it shows the still frame and nothing ticks. It redraws only as
// often as its fastest part moves by a visible amount at its size in device pixels (a bigger
// glyph steps more often), and the lightning only when it flashes or goes dark. Glyphs of one
// pace show the picture of the same moment of the wall clock. The QML wrapper decides `moving`
// (the glyph may move, motion is not reduced, its window is watched).

#include "kit/AmbientClock.h"
#include "kit/PictureItem.h"
#include "weather/WeatherRecords.h"

#include <QColor>
#include <QImage>

#include <array>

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

// Whether the condition's cloud lies over everything else and never moves. `draw` is then
// `drawUnderCover` and `drawCover` on top.
bool hasStillCover(WeatherCondition condition);
void drawUnderCover(QPainter &painter, WeatherCondition condition, bool isDay, double t);
void drawCover(QPainter &painter);

// How a moving glyph steps: at a steady `intervalMs` (a whole number of the clock's steps), or,
// for the lightning, at the edges of its flashes in rounds of `intervalMs`. 0: the picture never
// changes (the crescent).
struct Pace
{
    int intervalMs = 0;
    bool flashes = false;
};

// The pace of a condition drawn `pixels` device pixels wide.
Pace pace(WeatherCondition condition, bool isDay, int pixels);

// The time of the picture to show at `ms` (milliseconds since 2001-01-01 UTC), in seconds as
// `draw` takes it: the same for every moment until the picture changes.
double frameAt(Pace pace, qint64 ms);

} // namespace WeatherDrawing

class WeatherGlyphPicture : public PictureItem, private AmbientClock::Stepper
{
    Q_OBJECT
    QML_NAMED_ELEMENT(WeatherGlyphPicture)
    // The condition's raw name ("clear", "rain" …); an unknown one draws a cloud.
    Q_PROPERTY(QString condition READ condition WRITE setCondition NOTIFY conditionChanged)
    Q_PROPERTY(bool isDay READ isDay WRITE setIsDay NOTIFY isDayChanged)
    Q_PROPERTY(bool moving READ moving WRITE setMoving NOTIFY movingChanged)
    // Milliseconds between redraws while moving (for the lightning: the round of its flashes);
    // 0 while still or for a picture that never changes (nothing ticks).
    Q_PROPERTY(int frameInterval READ frameInterval NOTIFY movingChanged)

public:
    explicit WeatherGlyphPicture(QQuickItem *parent = nullptr);
    ~WeatherGlyphPicture() override;

    QString condition() const;
    void setCondition(const QString &condition);
    bool isDay() const { return m_isDay; }
    void setIsDay(bool isDay);
    bool moving() const { return m_moving; }
    void setMoving(bool moving);
    int frameInterval() const { return m_ticking ? m_pace.intervalMs : 0; }
    // The time of the picture shown (0: the still frame), as `renderFrame` takes it.
    double shownAt() const { return m_moving ? m_shownAt : 0.0; }

    QImage render(const QSize &pixels) const override;
    static QImage renderFrame(const QSize &pixels, WeatherCondition condition, bool isDay, double t);

Q_SIGNALS:
    void conditionChanged();
    void isDayChanged();
    void movingChanged();

protected:
    void geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry) override;
    void itemChange(ItemChange change, const ItemChangeData &value) override;

private:
    void step() override;
    int stepsUntilChange(int maxSteps) const override;
    // The pace for the present look and size; ticks on the clock only while the picture can
    // change. True when `frameInterval` changed.
    bool updatePace();

    WeatherCondition m_condition = WeatherCondition::Cloudy;
    bool m_isDay = true;
    bool m_moving = false;
    bool m_ticking = false;
    WeatherDrawing::Pace m_pace;
    // The time of the picture shown while moving.
    double m_shownAt = 0;
    // While ticking: the two pictures the frames are drawn into by turns, and the still cloud.
    mutable std::array<QImage, 2> m_frames;
    mutable std::size_t m_nextFrame = 0;
    mutable QImage m_cover;
};
