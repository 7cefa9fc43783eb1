#include "GraphicsBackend.h"

#include <QDir>
#include <QQuickWindow>

namespace GraphicsBackend {

void choose()
{
    // A DRM render node is what a GPU driver offers to unprivileged programs; Mesa's software
    // rasteriser needs none.
    const QStringList renderNodes
        = QDir(QStringLiteral("/dev/dri")).entryList({ QStringLiteral("renderD*") }, QDir::System);
    const bool userChose
        = qEnvironmentVariableIsSet("QT_QUICK_BACKEND") || qEnvironmentVariableIsSet("QSG_RHI_BACKEND");
    if (!userChose && renderNodes.isEmpty())
        QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
}

} // namespace GraphicsBackend
