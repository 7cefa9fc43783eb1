/*
 * Checks that an application id leads to the icon its desktop entry names, and to the generic icon
 * when there is no usable one. The setup writes two entries into a temporary data folder, points
 * the XDG variables there and then builds the index that the later tests share. Some tests ask
 * AppLookup directly and compare pixels; the others hand the index to a QML scene and count pixels
 * of the icon's colour in a grab.
 */
#include "Scene.h"
#include "kit/AppLookup.h"
#include "system/DesktopEntryIndex.h"

#include <QFile>
#include <QPainter>
#include <QStandardPaths>

using namespace Qt::StringLiterals;

namespace tst_applookup {

// Icons come from the desktop entries of a private applications folder, read by the same
// directory the program uses.
class AppLookupTest : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_home;
    // Declared after m_home, so it is destroyed first, while the folder it was built from still
    // exists.
    std::unique_ptr<DesktopEntryIndex> m_directory;

    void writeEntry(const QString &fileName, const QByteArray &content)
    {
        QFile file(m_home.filePath(u"applications/"_s + fileName));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(content);
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_home.isValid());
        QVERIFY(QDir(m_home.path()).mkpath(u"applications"_s));
        qputenv("XDG_DATA_HOME", m_home.path().toUtf8());
        qputenv("XDG_DATA_DIRS", m_home.filePath(u"nowhere"_s).toUtf8());
        // Test mode would make QStandardPaths ignore XDG_DATA_HOME. This and the variables above
        // must be in place before the index is built.
        QStandardPaths::setTestModeEnabled(false);

        const QString iconPath = m_home.filePath(u"editor.png"_s);
        QImage icon(48, 48, QImage::Format_ARGB32);
        icon.fill(QColor(0x12, 0x34, 0x56));
        QVERIFY(icon.save(iconPath));

        // The second group carries another Icon key: a reader that ignored group borders could
        // take "other" instead of the image path.
        writeEntry(u"org.example.Editor.desktop"_s,
            "[Desktop Entry]\nType=Application\nName=Editor\nExec=editor\nIcon=" + iconPath.toUtf8()
                + "\n\n[Desktop Action new]\nIcon=other\n");
        writeEntry(u"broken.desktop"_s,
            "[Desktop Entry]\nType=Application\nName=Broken\nExec=broken\n"
            "Icon=/does/not/exist.png\n");
        m_directory = std::make_unique<DesktopEntryIndex>();
        QTRY_VERIFY(m_directory->isReady());
    }

    void shouldTakeTheIconOfTheDesktopEntry()
    {
        const QImage icon = AppLookup::icon(m_directory.get(), u"org.example.Editor"_s).pixmap(48).toImage();

        QCOMPARE(icon.pixelColor(24, 24), QColor(0x12, 0x34, 0x56));
    }

    void shouldFallBackToTheGenericIcon_data()
    {
        QTest::addColumn<QString>("appId");

        QTest::newRow("not installed") << "com.example.Missing";
        QTest::newRow("icon file missing") << "broken";
        // Joined to the applications folder as a plain path, this id would reach the existing
        // Editor entry, so a lookup that allowed it would return the coloured icon and fail the
        // comparison.
        QTest::newRow("path climbing out") << "../applications/org.example.Editor";
        QTest::newRow("absolute path") << "/etc/passwd";
        QTest::newRow("empty") << "";
    }

    void shouldFallBackToTheGenericIcon()
    {
        QFETCH(QString, appId);

        const QIcon icon = AppLookup::icon(m_directory.get(), appId);

        // Two null icons would give equal empty images, so the comparison below needs this check
        // first.
        QVERIFY(!icon.isNull());
        QCOMPARE(icon.pixmap(32).toImage(), AppLookup::genericIcon().pixmap(32).toImage());
    }

    void shouldDrawTheIconInAView()
    {
        Scenes::Scene scene(u"AppIcons.qml"_s, { 120, 60 },
            [this](EngineObjects &objects) { objects.set<ApplicationDirectory>(m_directory.get()); });
        QVERIFY(scene.show());

        const QImage picture = scene.grab(u"app-icons"_s);

        QVERIFY(Scenes::countColour(picture, QColor(0x12, 0x34, 0x56), 4) > 200);
    }

    void shouldDrawAnApplicationInstalledWhileShown()
    {
        Scenes::Scene scene(u"AppIcons.qml"_s, { 120, 60 },
            [this](EngineObjects &objects) { objects.set<ApplicationDirectory>(m_directory.get()); });
        QVERIFY(scene.show());
        // The image is saved before the entry is written, so the entry never names a file that is
        // not there yet.
        const QString iconPath = m_home.filePath(u"notes.png"_s);
        QImage icon(48, 48, QImage::Format_ARGB32);
        icon.fill(QColor(0x65, 0x43, 0x21));
        QVERIFY(icon.save(iconPath));

        // when the second application of the scene is installed
        writeEntry(u"com.example.Missing.desktop"_s,
            "[Desktop Entry]\nType=Application\nName=Notes\nExec=notes\nIcon=" + iconPath.toUtf8() + "\n");

        // then its icon replaces the generic one without a restart
        QTRY_VERIFY(Scenes::countColour(scene.grab(u"app-icons-installed"_s), QColor(0x65, 0x43, 0x21), 4) > 200);
        // The id counts as not installed elsewhere in this class, so the entry is taken away
        // again.
        QFile::remove(m_home.filePath(u"applications/com.example.Missing.desktop"_s));
    }
};

} // namespace tst_applookup

QTEST_MAIN(tst_applookup::AppLookupTest)
#include "tst_applookup.moc"
