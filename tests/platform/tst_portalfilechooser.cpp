#include "dbus/PortalFileChooser.h"

#include <QCoroTask>
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QTest>

using namespace Qt::StringLiterals;

namespace tst_portalfilechooser {

namespace {

const QString portalPath = u"/org/freedesktop/portal/desktop"_s;

// The filters of a request as "name: kind pattern, …", read without the chooser's own types.
QStringList filtersOf(const QVariant &value)
{
    QStringList filters;
    // A request without a filters option gives an invalid variant, which ends here as the empty
    // list the unfiltered rows expect.
    if (!value.canConvert<QDBusArgument>())
        return filters;
    const auto argument = value.value<QDBusArgument>();
    argument.beginArray();
    while (!argument.atEnd()) {
        QString name;
        QStringList rules;
        argument.beginStructure();
        argument >> name;
        argument.beginArray();
        while (!argument.atEnd()) {
            uint kind = 0;
            QString pattern;
            argument.beginStructure();
            argument >> kind >> pattern;
            argument.endStructure();
            rules.append(QString::number(kind) + u' ' + pattern);
        }
        argument.endArray();
        argument.endStructure();
        filters.append(name + u": "_s + rules.join(u", "_s));
    }
    argument.endArray();
    return filters;
}

} // namespace

// A stand-in for the desktop portal on the private session bus: it takes each request and
// answers it, as the dialog would once the user is done, with what the test set.
class FakePortal : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.portal.FileChooser")

public:
    explicit FakePortal(QDBusConnection bus)
        : m_bus(std::move(bus))
    { }

    // The test sets response and uris before a request; title and options are filled by OpenFile
    // and keep the values of the last request.
    uint response = 0;
    QStringList uris;
    QString title;
    QVariantMap options;

public Q_SLOTS:
    QDBusObjectPath OpenFile(
        const QString &, const QString &requestTitle, const QVariantMap &requestOptions, const QDBusMessage &message)
    {
        title = requestTitle;
        options = requestOptions;
        // A unique bus name such as ":1.42" becomes "1_42", as an object path allows neither colon
        // nor dot. Together with the caller's own token this gives a path the caller can work out
        // beforehand, and so listen on before it sends the request.
        QString sender = message.service().mid(1);
        sender.replace(u'.', u'_');
        const QString handle
            = portalPath + u"/request/"_s + sender + u'/' + requestOptions.value(u"handle_token"_s).toString();
        // Queued, so that the slot returns and its reply with the handle goes out first. Sent from
        // inside the slot, the signal would overtake that reply.
        QMetaObject::invokeMethod(
            this,
            [this, handle] {
                QDBusMessage answer
                    = QDBusMessage::createSignal(handle, u"org.freedesktop.portal.Request"_s, u"Response"_s);
                answer << response << QVariantMap { { u"uris"_s, uris } };
                m_bus.send(answer);
            },
            Qt::QueuedConnection);
        return QDBusObjectPath(handle);
    }

private:
    QDBusConnection m_bus;
};

class TestPortalFileChooser : public QObject
{
    Q_OBJECT

    template<typename T> T await(QCoro::Task<T> task)
    {
        // The continuation writes into this local by reference. A timeout ends the process through
        // qFatal, so the reference cannot outlive the variable.
        std::optional<T> result;
        QCoro::connect(std::move(task), this, [&result](T value) { result = std::move(value); });
        if (!QTest::qWaitFor([&] { return result.has_value(); }))
            qFatal("the chooser never answered");
        return *result;
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY2(QDBusConnection::sessionBus().isConnected(), "needs a session bus (dbus-run-session)");
        m_bus = QDBusConnection::connectToBus(QDBusConnection::SessionBus, u"portal-stand-in"_s);
        m_portal = std::make_unique<FakePortal>(m_bus);
        // The object is exported before the name is claimed, so a caller that sees the name also
        // finds the object.
        QVERIFY(m_bus.registerObject(portalPath, m_portal.get(), QDBusConnection::ExportAllSlots));
        QVERIFY(m_bus.registerService(u"org.freedesktop.portal.Desktop"_s));
    }

    void shouldAnswerTheChosenLocalFiles_data()
    {
        QTest::addColumn<bool>("imagesOnly");
        QTest::addColumn<uint>("response");
        QTest::addColumn<QStringList>("uris");
        QTest::addColumn<QList<QUrl>>("chosen");
        QTest::addColumn<QStringList>("filters");
        // The https entry is no local file and must be dropped, and "Bild%201.JPG" must come back
        // decoded as "Bild 1.JPG".
        const QStringList picked { u"file:///home/u/Bild%201.JPG"_s, u"https://example.org/x"_s,
            u"file:///home/u/Angebot.pdf"_s };
        const QList<QUrl> local { QUrl::fromLocalFile(u"/home/u/Bild 1.JPG"_s),
            QUrl::fromLocalFile(u"/home/u/Angebot.pdf"_s) };
        QTest::newRow("any files") << false << 0u << picked << local << QStringList();
        QTest::newRow("images only") << true << 0u << picked << local << QStringList { u"Image: 1 image/*"_s };
        // The picked files are sent along with response 1, so the empty result must come from the
        // response code and not from an empty list.
        QTest::newRow("cancelled") << false << 1u << picked << QList<QUrl>() << QStringList();
        QTest::newRow("ended otherwise") << true << 2u << QStringList() << QList<QUrl>()
                                         << QStringList { u"Image: 1 image/*"_s };
    }

    void shouldAnswerTheChosenLocalFiles()
    {
        QFETCH(bool, imagesOnly);
        QFETCH(uint, response);
        QFETCH(QStringList, uris);
        QFETCH(QList<QUrl>, chosen);
        QFETCH(QStringList, filters);
        m_portal->response = response;
        m_portal->uris = uris;
        PortalFileChooser chooser(QDBusConnection::sessionBus());

        const QList<QUrl> answer
            = await(chooser.chooseFiles(u"Choose"_s, imagesOnly ? std::optional(u"Image"_s) : std::nullopt));

        QCOMPARE(answer, chosen);
        QCOMPARE(m_portal->title, u"Choose"_s);
        QCOMPARE(m_portal->options.value(u"multiple"_s).toBool(), true);
        QCOMPARE(m_portal->options.value(u"directory"_s).toBool(), false);
        QCOMPARE(filtersOf(m_portal->options.value(u"filters"_s)), filters);
    }

    void shouldAnswerOneFolder()
    {
        m_portal->response = 0;
        m_portal->uris = { u"file:///home/u/Kalender"_s };
        PortalFileChooser chooser(QDBusConnection::sessionBus());

        QCOMPARE(await(chooser.chooseFolder(u"Folder"_s)), std::optional(u"/home/u/Kalender"_s));
        QCOMPARE(m_portal->options.value(u"directory"_s).toBool(), true);
    }

    void shouldAnswerNothingWithoutAPortal()
    {
        PortalFileChooser chooser(QDBusConnection::connectToBus(QDBusConnection::SessionBus, u"lonely"_s));
        m_bus.unregisterService(u"org.freedesktop.portal.Desktop"_s);

        QCOMPARE(await(chooser.chooseFiles(u"Choose"_s, std::nullopt)), QList<QUrl>());

        QVERIFY(m_bus.registerService(u"org.freedesktop.portal.Desktop"_s));
        QDBusConnection::disconnectFromBus(u"lonely"_s);
    }

    void cleanupTestCase()
    {
        m_bus.unregisterService(u"org.freedesktop.portal.Desktop"_s);
        m_portal.reset();
        QDBusConnection::disconnectFromBus(u"portal-stand-in"_s);
    }

private:
    QDBusConnection m_bus { QString() };
    std::unique_ptr<FakePortal> m_portal;
};

} // namespace tst_portalfilechooser

QTEST_GUILESS_MAIN(tst_portalfilechooser::TestPortalFileChooser)

#include "tst_portalfilechooser.moc"
