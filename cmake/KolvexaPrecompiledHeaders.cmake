# Precompiled headers: the Qt and standard headers that nearly every file of a layer includes are
# parsed once per build instead of once per file, which was most of the compile time. Three sets,
# one per layer, so that a layer sees no more through its header than it links: core (QtCore),
# desktop (services, platform: QtGui, D-Bus, network, coroutines) and ui (QML and Quick).
#
# Each set is compiled once, in a small target of its own, and every other target of that layer
# reuses it. GCC takes a precompiled header only where each macro defined when it was made is
# defined alike when it is used, so the sets are made with the definitions that every target of
# ours has (kolvexa_setup_target) and nothing else; a target's own definitions (QT_GUI_LIB,
# KOLVEXA_…) are then free. QtTest stays out: its headers test QT_GUI_LIB and friends.
option(KOLVEXA_PCH "Precompile the Qt and standard headers every layer includes" ON)

set(KOLVEXA_PCH_CORE
    <QByteArray> <QDateTime> <QHash> <QJsonArray> <QJsonDocument> <QJsonObject> <QJsonValue> <QList>
    <QLocale> <QMap> <QObject> <QSet> <QString> <QStringList> <QStringView> <QTimeZone> <QUrl> <QUuid>
    <QVariant> <algorithm> <array> <cmath> <functional> <limits> <memory> <optional> <variant> <vector>)
set(KOLVEXA_PCH_DESKTOP ${KOLVEXA_PCH_CORE}
    <QCoroTask> <QDBusConnection> <QDBusMessage> <QDBusPendingCallWatcher> <QDBusPendingReply> <QDir>
    <QFile> <QFileInfo> <QGuiApplication> <QImage> <QLoggingCategory> <QNetworkAccessManager>
    <QNetworkReply> <QPointer> <QRect> <QScreen> <QSettings> <QStandardPaths> <QTimer> <QWindow>
    <QtConcurrent/QtConcurrentRun> <chrono>)
set(KOLVEXA_PCH_UI ${KOLVEXA_PCH_DESKTOP}
    <QPainter> <QQmlComponent> <QQmlContext> <QQmlEngine> <QQmlParserStatus> <QQuickItem> <QQuickWindow>
    <QtQml/qjsengine.h> <QtQml/qjsprimitivevalue.h> <QtQml/qjsvalue.h> <QtQml/qqml.h> <QtQml/qqmlprivate.h>
    <QtQmlIntegration>)
set(KOLVEXA_PCH_CORE_LIBS Qt6::Core)
set(KOLVEXA_PCH_DESKTOP_LIBS Qt6::Core Qt6::Gui Qt6::DBus Qt6::Network Qt6::Concurrent QCoro6::Core)
set(KOLVEXA_PCH_UI_LIBS ${KOLVEXA_PCH_DESKTOP_LIBS} Qt6::Qml Qt6::QmlIntegration Qt6::Quick)

# kolvexa_pch_target(<set>): the name of the target that makes the header set <set> (core, desktop
# or ui), made at its first use.
function(kolvexa_pch_target set outvar)
    set(donor kolvexa_pch_${set})
    if(NOT TARGET ${donor})
        string(TOUPPER ${set} upper)
        set(source ${PROJECT_BINARY_DIR}/kolvexa_pch/${set}.cpp)
        if(NOT EXISTS ${source})
            file(WRITE ${source} "// The precompiled header set '${set}' is made with this file.\n")
        endif()
        add_library(${donor} OBJECT ${source})
        set_target_properties(${donor} PROPERTIES POSITION_INDEPENDENT_CODE ON AUTOMOC OFF)
        # The headers' folders only: linking the libraries would define QT_GUI_LIB and friends.
        foreach(lib IN LISTS KOLVEXA_PCH_${upper}_LIBS)
            target_include_directories(${donor} SYSTEM PRIVATE $<TARGET_PROPERTY:${lib},INTERFACE_INCLUDE_DIRECTORIES>)
        endforeach()
        kolvexa_common_compile_settings(${donor})
        if(set STREQUAL "core")
            kolvexa_optimise_for_speed(${donor})
        endif()
        target_precompile_headers(${donor} PRIVATE ${KOLVEXA_PCH_${upper}})
    endif()
    set(${outvar} ${donor} PARENT_SCOPE)
endfunction()

# kolvexa_precompile(<target> <set>): <target> includes the header set <set> before each file.
function(kolvexa_precompile target set)
    if(NOT KOLVEXA_PCH)
        return()
    endif()
    kolvexa_pch_target(${set} donor)
    target_precompile_headers(${target} REUSE_FROM ${donor})
endfunction()
