#include "Scene.h"
#include "kit/AppLookup.h"

#include <QFile>
#include <QPainter>
#include <QStandardPaths>

using namespace Qt::StringLiterals;

class AppLookupTest : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_home;
    QString m_iconPath;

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
        QStandardPaths::setTestModeEnabled(false);

        m_iconPath = m_home.filePath(u"editor.png"_s);
        QImage icon(48, 48, QImage::Format_ARGB32);
        icon.fill(QColor(0x12, 0x34, 0x56));
        QVERIFY(icon.save(m_iconPath));

        writeEntry(u"org.example.Editor.desktop"_s,
            "[Desktop Entry]\nType=Application\nName=Editor\nIcon=" + m_iconPath.toUtf8()
                + "\n\n[Desktop Action new]\nIcon=other\n");
        writeEntry(u"broken.desktop"_s, "[Desktop Entry]\nName=Broken\nIcon=/does/not/exist.png\n");
    }

    void shouldFindAnInstalledApplicationsEntry()
    {
        QCOMPARE(AppLookup::desktopEntry(u"org.example.Editor"_s),
            m_home.filePath(u"applications/org.example.Editor.desktop"_s));
    }

    void shouldTakeTheIconOfTheDesktopEntry()
    {
        const QImage icon = AppLookup::icon(u"org.example.Editor"_s).pixmap(48).toImage();

        QCOMPARE(icon.pixelColor(24, 24), QColor(0x12, 0x34, 0x56));
    }

    void shouldFallBackToTheGenericIcon_data()
    {
        QTest::addColumn<QString>("appId");

        QTest::newRow("not installed") << "com.example.Missing";
        QTest::newRow("icon file missing") << "broken";
        QTest::newRow("path climbing out") << "../applications/org.example.Editor";
        QTest::newRow("absolute path") << "/etc/passwd";
        QTest::newRow("empty") << "";
    }

    void shouldFallBackToTheGenericIcon()
    {
        QFETCH(QString, appId);

        const QIcon icon = AppLookup::icon(appId);

        QVERIFY(!icon.isNull());
        QCOMPARE(icon.pixmap(32).toImage(), AppLookup::genericIcon().pixmap(32).toImage());
    }

    void shouldNeverTurnAnIdentifierIntoAPath()
    {
        QCOMPARE(AppLookup::desktopEntry(u"../applications/org.example.Editor"_s), QString());
        QCOMPARE(AppLookup::desktopEntry(u".hidden"_s), QString());
    }

    void shouldDrawTheIconInAView()
    {
        Scenes::Scene scene(u"AppIcons.qml"_s, { 120, 60 });
        QVERIFY(scene.show());

        const QImage picture = scene.grab(u"app-icons"_s);

        QVERIFY(Scenes::countColour(picture, QColor(0x12, 0x34, 0x56), 4) > 200);
    }
};

QTEST_MAIN(AppLookupTest)
#include "tst_applookup.moc"
