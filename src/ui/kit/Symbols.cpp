/*
 * Turns symbol names into tinted SVG pictures. A fixed table maps each name to a resource file,
 * and the lookup functions build on it: a name gives a path, and a path plus a colour gives SVG
 * text with the colour already written in. The item below holds a renderer parsed from that text
 * and rebuilds it whenever its name or colour changes after completion. A held renderer is what
 * counts as valid; with none, the item draws a transparent picture.
 */
#include "kit/Symbols.h"

#include "kit/PictureNode.h"

#include <QFile>
#include <QHash>
#include <QImage>
#include <QPainter>
#include <QQuickWindow>
#include <QSvgRenderer>

#include <cmath>

using namespace Qt::StringLiterals;

namespace Symbols {

namespace {

// Symbol name → file of our set. Names follow the product's texts; files use dashes.
const QHash<QString, QString> &table()
{
    // Built on the first call and shared by later ones. Most files are the name with dots turned
    // into dashes, but "arrow.triangle.2.circlepath" maps to "arrow-circlepath", so the file can't
    // be computed from the name. A name without an entry here has no path, even if its file
    // exists.
    static const QHash<QString, QString> files {
        { u"info.circle"_s, u"info-circle"_s },
        { u"arrow.down.circle"_s, u"arrow-down-circle"_s },
        { u"externaldrive"_s, u"externaldrive"_s },
        { u"sparkles"_s, u"sparkles"_s },
        { u"bell.badge"_s, u"bell-badge"_s },
        { u"bell.fill"_s, u"bell-fill"_s },
        { u"trash"_s, u"trash"_s },
        { u"lock.app.dashed"_s, u"lock-app-dashed"_s },
        { u"clock"_s, u"clock"_s },
        { u"accessibility"_s, u"accessibility"_s },
        { u"app"_s, u"app"_s },
        { u"arrow.triangle.2.circlepath"_s, u"arrow-circlepath"_s },
        { u"arrow.up.right"_s, u"arrow-up-right"_s },
        { u"briefcase"_s, u"briefcase"_s },
        { u"calendar"_s, u"calendar"_s },
        { u"checklist"_s, u"checklist"_s },
        { u"checkmark"_s, u"checkmark"_s },
        { u"checkmark.circle.fill"_s, u"checkmark-circle-fill"_s },
        { u"chevron.down"_s, u"chevron-down"_s },
        { u"chevron.left"_s, u"chevron-left"_s },
        { u"chevron.right"_s, u"chevron-right"_s },
        { u"chevron.up"_s, u"chevron-up"_s },
        { u"circle"_s, u"circle"_s },
        { u"cross.case"_s, u"cross-case"_s },
        { u"doc"_s, u"doc"_s },
        { u"exclamationmark.triangle.fill"_s, u"exclamationmark-triangle-fill"_s },
        { u"figure.walk"_s, u"figure-walk"_s },
        { u"folder"_s, u"folder"_s },
        { u"gearshape"_s, u"gearshape"_s },
        { u"ladybug"_s, u"ladybug"_s },
        { u"link"_s, u"link"_s },
        { u"lock"_s, u"lock"_s },
        { u"lock.fill"_s, u"lock-fill"_s },
        { u"minus"_s, u"minus"_s },
        { u"minus.circle"_s, u"minus-circle"_s },
        { u"moon.stars.fill"_s, u"moon-stars-fill"_s },
        { u"photo"_s, u"photo"_s },
        { u"plus"_s, u"plus"_s },
        { u"repeat"_s, u"repeat"_s },
        { u"scope"_s, u"scope"_s },
        { u"sidebar.right"_s, u"sidebar-right"_s },
        { u"star.fill"_s, u"star-fill"_s },
        { u"sun.horizon"_s, u"sun-horizon"_s },
        { u"sun.horizon.fill"_s, u"sun-horizon-fill"_s },
        { u"sun.max"_s, u"sun-max"_s },
        { u"terminal"_s, u"terminal"_s },
        { u"tray"_s, u"tray"_s },
        { u"tray.and.arrow.down"_s, u"tray-and-arrow-down"_s },
        { u"video.fill"_s, u"video-fill"_s },
        { u"xmark"_s, u"xmark"_s },
        { u"pencil"_s, u"pencil"_s },
        { u"person.2"_s, u"person-2"_s },
        { u"flag"_s, u"flag"_s },
        { u"flag.checkered"_s, u"flag-checkered"_s },
        { u"infinity"_s, u"infinity"_s },
        { u"mappin.and.ellipse"_s, u"mappin-and-ellipse"_s },
        { u"ellipsis"_s, u"ellipsis"_s },
        { u"arrow.uturn.backward"_s, u"arrow-uturn-backward"_s },
        { u"arrow.right"_s, u"arrow-right"_s },
    };
    return files;
}

} // namespace

QStringList names()
{
    // QHash gives its keys in no fixed order; sorting makes the list the same on each call.
    QStringList result = table().keys();
    result.sort();
    return result;
}

QString path(const QString &name)
{
    const auto it = table().constFind(name);
    if (it == table().constEnd())
        return {};
    return u":/kolvexa/images/symbols/%1.svg"_s.arg(*it);
}

// Reads the file anew on each call and keeps no copy. An unknown name and a file that won't open
// both give empty data, which `reload` takes as no symbol.
QByteArray svg(const QString &name, const QColor &color)
{
    const QString file = path(name);
    if (file.isEmpty())
        return {};
    QFile source(file);
    if (!source.open(QIODevice::ReadOnly))
        return {};
    QByteArray data = source.readAll();
    const QColor opaque(color.red(), color.green(), color.blue());
    // The tint is plain text replacement, so only parts of the file drawn in "currentColor" follow
    // it. Red with alpha 128 puts "#ff0000" here and, below, opacity="0.502" on the root element.
    data.replace("currentColor", opaque.name(QColor::HexRgb).toLatin1());
    // The colour's own opacity applies to the whole symbol, so overlapping strokes stay even.
    if (color.alpha() < 255)
        data.replace("<svg ", "<svg opacity=\"" + QByteArray::number(color.alphaF(), 'f', 3) + "\" ");
    return data;
}

} // namespace Symbols

SymbolIcon::SymbolIcon(QQuickItem *parent)
    : PictureItem(parent, PictureNode::Cache::Cover::WholePixels)
{
    setImplicitSize(16, 16);
}

SymbolIcon::~SymbolIcon() = default;

void SymbolIcon::setName(const QString &name)
{
    if (name == m_name)
        return;
    m_name = name;
    // Until completion the name is only stored; `componentComplete` does the first load.
    if (isComponentComplete())
        reload();
    // Sent after the reload, so handlers already see the validity that belongs to the new name.
    Q_EMIT nameChanged();
}

void SymbolIcon::setColor(const QColor &color)
{
    if (color == m_color)
        return;
    m_color = color;
    if (isComponentComplete())
        reload();
    Q_EMIT colorChanged();
}

bool SymbolIcon::isValid() const
{
    return m_renderer != nullptr;
}

// A symbol written in QML gets its name and its colour one after the other while it is made; it
// is read once both are there, not once for each.
void SymbolIcon::componentComplete()
{
    PictureItem::componentComplete();
    reload();
}

void SymbolIcon::reload()
{
    // Taken before the renderer is dropped, since validity is read from that pointer.
    const bool wasValid = isValid();
    const QByteArray data = Symbols::svg(m_name, m_color);
    // Dropped first, so a name that fails to load leaves nothing of the previous symbol.
    m_renderer.reset();
    if (!data.isEmpty()) {
        auto renderer = std::make_unique<QSvgRenderer>(data);
        if (renderer->isValid())
            m_renderer = std::move(renderer);
    }
    // Needed even when validity stays the same: a new name or colour changes the picture.
    redraw();
    if (isValid() != wasValid)
        Q_EMIT validChanged();
}

QImage SymbolIcon::render(const QSize &pixels) const
{
    QImage image(pixels, QImage::Format_ARGB32_Premultiplied);
    // A new QImage starts with undefined pixels, and the symbol covers only part of them.
    image.fill(Qt::transparent);
    if (!m_renderer)
        return image;
    // Keep the symbol square and centred, whatever the item's aspect.
    const qreal side = std::min(pixels.width(), pixels.height());
    // For 48 by 32 pixels the side is 32 and the square starts at (8, 0).
    const QRectF square((pixels.width() - side) / 2, (pixels.height() - side) / 2, side, side);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    m_renderer->render(&painter, square);
    return image;
}

#include "moc_Symbols.cpp"
