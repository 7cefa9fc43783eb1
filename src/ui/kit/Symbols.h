#pragma once

// The one table of symbols. Views name a symbol as the product's texts do ("checkmark",
// "lock.fill"); each name maps to one SVG of our own set, drawn on a 24-point grid with
// "currentColor" standing for the colour the view asks for.

#include "kit/PictureItem.h"

#include <QByteArray>
#include <QColor>
#include <QQuickItem>
#include <QString>
#include <QStringList>

#include <memory>

class QSvgRenderer;

namespace Symbols {

QStringList names();
// The resource path of a symbol; empty for an unknown name.
QString path(const QString &name);
// The symbol's SVG with its colour filled in; empty for an unknown name.
QByteArray svg(const QString &name, const QColor &color);

} // namespace Symbols

// A symbol drawn in one colour, scaled to the item's size: rasterised once per name, colour and
// size into a texture of its own size.
class SymbolIcon : public PictureItem
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString name READ name WRITE setName NOTIFY nameChanged)
    Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY colorChanged)
    Q_PROPERTY(bool valid READ isValid NOTIFY validChanged)

public:
    explicit SymbolIcon(QQuickItem *parent = nullptr);
    ~SymbolIcon() override;

    QString name() const { return m_name; }
    void setName(const QString &name);
    QColor color() const { return m_color; }
    void setColor(const QColor &color);
    bool isValid() const;

    // The symbol as the scene shows it, at `pixels`.
    QImage render(const QSize &pixels) const override;

Q_SIGNALS:
    void nameChanged();
    void colorChanged();
    void validChanged();

protected:
    bool drawable() const override { return m_renderer != nullptr; }
    void componentComplete() override;

private:
    void reload();

    QString m_name;
    QColor m_color = Qt::white;
    std::unique_ptr<QSvgRenderer> m_renderer;
};
