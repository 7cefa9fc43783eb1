// The outreach list in the day window, on a private X server: the pane over a real list file
// with its header, chips, stepping and actions (the draft read back from the X clipboard with
// xclip, the profile handed to the browser), the empty states, the navigation's count and the
// pill on the linked block, all sharing one read of the file.

#include "DayWindowFixture.h"
#include "FocusWalk.h"
#include "XServer.h"
#include "contacts/ContactListModel.h"
#include "contacts/ContactPillModel.h"
#include "day/DayViewModel.h"

#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSignalSpy>
#include <QStandardPaths>

#include <sys/stat.h>

using namespace Qt::StringLiterals;

namespace tst_contactsview {

using namespace DayWindowFixture;

namespace {

QString contactsViewText(const QString &key, const QVariantList &arguments = {})
{
    return Texts(QLocale::system()).L(key, arguments);
}

// Five contacts under two products, in both forms, with CRLF line ends as Windows editors save.
const QByteArray contactsViewList
    = "# Produkt Alpha: für Agenturen\r\n"
      "| Name | Rolle | Firma | LinkedIn | Nachricht |\r\n"
      "|---|---|---|---|---|\r\n"
      "| Anna Berg | CTO | Acme | https://www.linkedin.com/in/anna | Hallo Anna, magst du Kolvexa testen? |\r\n"
      "| Bo Lind | CEO | Beta | https://www.linkedin.com/in/bo | Kurz |\r\n"
      "| Cleo Park | COO | Gamma | https://www.linkedin.com/in/cleo | Hallo Cleo, ein kurzer Gruß aus Köln. |\r\n"
      "\r\n"
      "## Produkt Beta\r\n"
      "### <b>Dan</b> Ek\r\n"
      "- Firma: Delta\r\n"
      "- Warum: <i>Messe</i>\r\n"
      "### Eva Holm\r\n"
      "- Profil: https://www.linkedin.com/in/eva\r\n";

bool contactsViewWrite(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// Points today's outreach block at the list.
void contactsViewPointTo(AppState &state, const QString &path)
{
    StoredState doc = state.snapshot();
    for (PlanItem &item : doc.plan.items) {
        if (item.id == u"linkedin"_s)
            item.action = ItemAction::linkedInList(path);
    }
    state.setSnapshot(doc);
}

// Today's sample morning with its outreach block pointed at the five contacts, the given ones
// marked sent before the window opens.
bool contactsViewPrepare(DayWindowScene &scene, const QStringList &sent = {})
{
    scene.install(SampleDay::Morning);
    const QString path = scene.folder() + u"/Kontakte.md"_s;
    if (!contactsViewWrite(path, contactsViewList))
        return false;
    contactsViewPointTo(scene.state(), path);
    for (const QString &id : sent)
        scene.linkedInProgress().markSent(id);
    return true;
}

// The day window opened on the outreach pane; its model, none when the window failed.
ContactListModel *contactsViewShowPane(DayWindowScene &scene)
{
    scene.windowModel().setPaneName(u"linkedIn"_s);
    return scene.show() ? scene.model<ContactListModel>(u"contactListModel"_s) : nullptr;
}

// The texts the named items under `root` draw, in the order of the visual tree.
QStringList contactsViewDrawnTexts(QQuickItem *root, const QString &name)
{
    QStringList texts;
    for (QQuickItem *child : root->childItems()) {
        if (child->objectName() == name && child->isVisible())
            texts.append(child->property("text").toString());
        texts += contactsViewDrawnTexts(child, name);
    }
    return texts;
}

class ContactsViewLinkCatcher : public QObject
{
    Q_OBJECT
public:
    QList<QUrl> opened;
public Q_SLOTS:
    void open(const QUrl &url) { opened.append(url); }
};

} // namespace

class TestContactsView : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { QQuickWindow::setGraphicsApi(QSGRendererInterface::Software); }

    void shouldListTheContactsWithCountAndFirstUnsentSelected()
    {
        DayWindowScene scene;
        QVERIFY(
            contactsViewPrepare(scene, { u"https://www.linkedin.com/in/anna"_s, u"https://www.linkedin.com/in/bo"_s }));
        QVERIFY(scene.show());
        auto *day = scene.model<DayViewModel>(u"dayViewModel"_s);
        QTRY_COMPARE(day->linkedInCount(), 5);

        scene.windowModel().setPaneName(u"linkedIn"_s);
        scene.settle();
        auto *pane = scene.model<ContactListModel>(u"contactListModel"_s);
        QVERIFY(pane);
        QTRY_COMPARE(pane->state(), u"listed"_s);
        // The pane found the navigation's read of the file: nothing was parsed again.
        QCOMPARE(scene.contactLists().parses(), 1);
        QCOMPARE(pane->headerText(), contactsViewText(u"li.header"_s, { 5 }));
        QCOMPARE(pane->sentText(), contactsViewText(u"li.sentCount"_s, { 2, 5 }));
        QCOMPARE(pane->currentId(), u"https://www.linkedin.com/in/cleo"_s);
        QCOMPARE(pane->positionText(), contactsViewText(u"li.position"_s, { 3, 5 }));
        QCOMPARE(pane->rows()->count(), 5);
        QVERIFY(pane->rows()->value(u"https://www.linkedin.com/in/cleo#0"_s, u"highlighted"_s).toBool());
        QVERIFY(pane->rows()->value(u"https://www.linkedin.com/in/anna#0"_s, u"sent"_s).toBool());
        QVERIFY(pane->showChips());
        QCOMPARE(pane->chips()->keys(), (QStringList { QString(), u"Alpha"_s, u"Beta"_s }));
        // Markup from the file shows as it stands.
        pane->select(u"<b>Dan</b> Ek|Delta"_s);
        QVERIFY(pane->name().isEmpty() == false);
        auto *name = scene.find<QQuickItem>(u"name"_s);
        QCOMPARE(name->property("text").toString(), u"<b>Dan</b> Ek"_s);
        QCOMPARE(name->property("textFormat").toInt(), int(Qt::PlainText));
        QCOMPARE(pane->reasons(), QStringList { u"<i>Messe</i>"_s });
        QVERIFY(!pane->hasProfile());
        QVERIFY(!scene.find<QQuickItem>(u"openProfile"_s)->isEnabled());
        scene.grab(u"contacts-pane"_s);
    }

    void shouldFilterAndStep()
    {
        DayWindowScene scene;
        QVERIFY(contactsViewPrepare(scene));
        ContactListModel *pane = contactsViewShowPane(scene);
        QVERIFY(pane);
        QTRY_COMPARE(pane->state(), u"listed"_s);
        QCOMPARE(pane->currentId(), u"https://www.linkedin.com/in/anna"_s);

        QVERIFY(scene.click(scene.find<QQuickItem>(u"previous"_s)));
        QCOMPARE(pane->currentId(), u"https://www.linkedin.com/in/eva"_s);
        QVERIFY(scene.click(scene.find<QQuickItem>(u"next"_s)));
        QCOMPARE(pane->currentId(), u"https://www.linkedin.com/in/anna"_s);

        // A product chip keeps the hidden current contact, and steps among its own contacts.
        pane->chooseFilter(u"Beta"_s);
        QCOMPARE(pane->rows()->count(), 2);
        QCOMPARE(pane->currentId(), u"https://www.linkedin.com/in/anna"_s);
        QCOMPARE(pane->positionText(), contactsViewText(u"li.position"_s, { 1, 5 }));
        QVERIFY(scene.click(scene.find<QQuickItem>(u"next"_s)));
        QCOMPARE(pane->currentId(), u"https://www.linkedin.com/in/eva"_s);
        QCOMPARE(pane->headerText(), contactsViewText(u"li.header"_s, { 5 }));

        // Skip marks the row and moves on; mark sent on the last wraps to the first.
        QVERIFY(scene.click(scene.find<QQuickItem>(u"skip"_s)));
        QCOMPARE(pane->currentId(), u"<b>Dan</b> Ek|Delta"_s);
        QVERIFY(pane->rows()->value(u"https://www.linkedin.com/in/eva#0"_s, u"skipped"_s).toBool());
        QVERIFY(scene.click(scene.find<QQuickItem>(u"markSent"_s)));
        QVERIFY(scene.linkedInProgress().isSent(u"<b>Dan</b> Ek|Delta"_s));
        QCOMPARE(pane->currentId(), u"https://www.linkedin.com/in/eva"_s);
        QCOMPARE(pane->sentText(), contactsViewText(u"li.sentCount"_s, { 1, 5 }));
        // Stored at once, for the next start.
        QCOMPARE(scene.userDefaults().value(u"linkedin.sentContactIDs"_s).toStringList(),
            QStringList { u"<b>Dan</b> Ek|Delta"_s });

        // Leaving the pane forgets the skip and the filter; the sent mark stays.
        scene.windowModel().setPaneName(u"today"_s);
        scene.settle();
        scene.windowModel().setPaneName(u"linkedIn"_s);
        scene.settle();
        pane = scene.model<ContactListModel>(u"contactListModel"_s);
        QTRY_COMPARE(pane->state(), u"listed"_s);
        QCOMPARE(pane->rows()->count(), 5);
        QVERIFY(!pane->rows()->value(u"https://www.linkedin.com/in/eva#0"_s, u"skipped"_s).toBool());
        QVERIFY(pane->rows()->value(u"<b>Dan</b> Ek|Delta#0"_s, u"sent"_s).toBool());
    }

    // When the plan points at another list while the pane is shown, the pane reads it and starts
    // at its first unsent contact; the skips of the pane stay.
    void shouldFollowThePlanToAnotherList()
    {
        DayWindowScene scene;
        QVERIFY(contactsViewPrepare(scene, { u"https://www.linkedin.com/in/anna"_s }));
        ContactListModel *pane = contactsViewShowPane(scene);
        QVERIFY(pane);
        QTRY_COMPARE(pane->state(), u"listed"_s);
        QCOMPARE(pane->currentId(), u"https://www.linkedin.com/in/bo"_s);
        QVERIFY(scene.click(scene.find<QQuickItem>(u"skip"_s)));
        pane->chooseFilter(u"Beta"_s);

        const QString other = scene.folder() + u"/Andere.md"_s;
        QVERIFY(contactsViewWrite(other,
            "# Produkt Beta\n| Name | LinkedIn |\n|---|---|\n| Anna Berg | https://www.linkedin.com/in/anna |\n"
            "| Bo Lind | https://www.linkedin.com/in/bo |\n| Gus Falk | https://www.linkedin.com/in/gus |\n"));
        contactsViewPointTo(scene.state(), other);
        QTRY_COMPARE(pane->headerText(), contactsViewText(u"li.header"_s, { 3 }));
        QCOMPARE(pane->currentId(), u"https://www.linkedin.com/in/bo"_s);
        QVERIFY(pane->rows()->value(u"https://www.linkedin.com/in/bo#0"_s, u"skipped"_s).toBool());
        QCOMPARE(pane->chips()->count(), 0);
        QCOMPARE(pane->rows()->count(), 3);
        QTRY_COMPARE(scene.model<DayViewModel>(u"dayViewModel"_s)->linkedInCount(), 3);
    }

    // The list is saved anew under a product filter that it no longer offers: the pane shows all
    // of its contacts, with the "all" chip lit where there are chips at all.
    void aFilterTheNewListLacksShouldFallBackToAll_data()
    {
        QTest::addColumn<QByteArray>("list");
        QTest::addColumn<int>("contacts");
        QTest::addColumn<QStringList>("chips");
        QTest::newRow("other-products") << QByteArray("# Produkt Alpha\n### Anna Berg\n- Firma: Acme\n"
                                                      "# Produkt Gamma\n### Gus Falk\n- Firma: Gamma\n"
                                                      "### Hanna Ott\n- Firma: Gamma\n")
                                        << 3 << QStringList { QString(), u"Alpha"_s, u"Gamma"_s };
        QTest::newRow("one-without-product") << QByteArray(
            "| Name | Firma | LinkedIn |\n|---|---|---|\n| Gus Falk | Gamma | https://www.linkedin.com/in/gus |\n")
                                             << 1 << QStringList {};
    }

    void aFilterTheNewListLacksShouldFallBackToAll()
    {
        QFETCH(QByteArray, list);
        QFETCH(int, contacts);
        QFETCH(QStringList, chips);
        DayWindowScene scene;
        QVERIFY(contactsViewPrepare(scene));
        ContactListModel *pane = contactsViewShowPane(scene);
        QVERIFY(pane);
        QTRY_COMPARE(pane->state(), u"listed"_s);
        pane->chooseFilter(u"Beta"_s);
        QCOMPARE(pane->rows()->count(), 2);

        QVERIFY(contactsViewWrite(scene.folder() + u"/Kontakte.md"_s, list));
        QTRY_COMPARE(pane->headerText(),
            contacts == 1 ? contactsViewText(u"li.header.one"_s) : contactsViewText(u"li.header"_s, { contacts }));
        scene.settle();
        QCOMPARE(pane->rows()->count(), contacts);
        QCOMPARE(scene.find<QQuickItem>(u"contactRows"_s)->property("count").toInt(), contacts);
        QCOMPARE(pane->chips()->keys(), chips);
        if (!chips.isEmpty())
            QVERIFY(pane->chips()->value(QString(), u"active"_s).toBool());
        QVERIFY(pane->hasCurrent());
        scene.grab(u"contacts-filter-gone-"_s + QString::fromLatin1(QTest::currentDataTag()));
    }

    // Tab reaches every control of the pane, and each shows the kit's focus ring while it has
    // the keyboard. Marking sent cannot be undone, so Space alone does not mark; Return does.
    void everyControlTabReachesShouldShowItsRing()
    {
        DayWindowScene scene;
        QVERIFY(contactsViewPrepare(scene));
        ContactListModel *pane = contactsViewShowPane(scene);
        QVERIFY(pane);
        QTRY_COMPARE(pane->state(), u"listed"_s);
        scene.window()->requestActivate();
        QVERIFY(QTest::qWaitForWindowActive(scene.window(), windowSystemWaitMs));
        auto *view = scene.find<QQuickItem>(u"linkedInPane"_s);
        QVERIFY(view);

        const QList<FocusWalk::Stop> stops = FocusWalk::tabThrough(scene.window(), view, 60);
        const QStringList reached = FocusWalk::names(stops);
        for (const QString &name : { u"filterChip"_s, u"contactRow"_s, u"previous"_s, u"next"_s, u"openProfile"_s,
                 u"copyDraft"_s, u"markSent"_s, u"skip"_s })
            QVERIFY2(reached.contains(name), qPrintable(name + u" in "_s + reached.join(u", "_s)));
        const QStringList unseen = FocusWalk::withoutRing(scene.window(), stops, scene.find<QQuickItem>(u"draft"_s));
        QVERIFY2(unseen.isEmpty(), qPrintable(unseen.join(u", "_s)));

        auto *markSent = scene.find<QQuickItem>(u"markSent"_s);
        markSent->forceActiveFocus(Qt::TabFocusReason);
        scene.grab(u"contacts-mark-sent-focused-pane"_s);
        const QString current = pane->currentId();
        QTest::keyClick(scene.window(), Qt::Key_Space);
        scene.settle();
        QVERIFY(!scene.linkedInProgress().isSent(current));
        QCOMPARE(pane->currentId(), current);
        QTest::keyClick(scene.window(), Qt::Key_Return);
        scene.settle();
        QVERIFY(scene.linkedInProgress().isSent(current));
        QVERIFY(pane->currentId() != current);
    }

    void shouldCopyTheDraftAndOpenTheProfile()
    {
        DayWindowScene scene;
        QVERIFY(contactsViewPrepare(scene));
        ContactListModel *pane = contactsViewShowPane(scene);
        QVERIFY(pane);
        QTRY_COMPARE(pane->state(), u"listed"_s);

        auto *copy = scene.find<QQuickItem>(u"copyDraft"_s);
        QCOMPARE(copy->property("text").toString(), contactsViewText(u"li.copy"_s));
        QVERIFY(scene.click(copy));
        QCOMPARE(copy->property("text").toString(), contactsViewText(u"li.copied"_s));
        const QString xclip = QStandardPaths::findExecutable(u"xclip"_s);
        if (!xclip.isEmpty()) {
            // Read by another X client while we serve the selection.
            QProcess reader;
            reader.start(xclip, { u"-o"_s, u"-selection"_s, u"clipboard"_s });
            QTRY_COMPARE_WITH_TIMEOUT(reader.state(), QProcess::NotRunning, 10000);
            QCOMPARE(QString::fromUtf8(reader.readAllStandardOutput()), u"Hallo Anna, magst du Kolvexa testen?"_s);
        }
        // Another contact's button reads "copy" again; back on the first it reads "copied".
        QVERIFY(scene.click(scene.find<QQuickItem>(u"next"_s)));
        QVERIFY(!pane->hasDraft()); // "Kurz" is no draft
        QVERIFY(!copy->isEnabled());
        QCOMPARE(copy->property("text").toString(), contactsViewText(u"li.copy"_s));
        QCOMPARE(pane->draftText(), contactsViewText(u"li.noDraft"_s));
        QVERIFY(scene.click(scene.find<QQuickItem>(u"previous"_s)));
        QCOMPARE(copy->property("text").toString(), contactsViewText(u"li.copied"_s));

        ContactsViewLinkCatcher catcher;
        QDesktopServices::setUrlHandler(u"https"_s, &catcher, "open");
        QVERIFY(scene.click(scene.find<QQuickItem>(u"openProfile"_s)));
        QDesktopServices::unsetUrlHandler(u"https"_s);
        QCOMPARE(catcher.opened, QList<QUrl> { QUrl(u"https://www.linkedin.com/in/anna"_s) });
        if (xclip.isEmpty())
            QSKIP("xclip is not installed: the clipboard was not read back");
    }

    void shouldShowTheEmptyStates_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("state");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("text");
        QTest::newRow("no path") << u"none"_s << u"missing"_s << u"li.empty.noList"_s << u"li.empty.noListSub"_s;
        QTest::newRow("no file") << u"absent"_s << u"missing"_s << u"li.empty.title"_s << u"li.empty.sub"_s;
        QTest::newRow("FIFO") << u"fifo"_s << u"missing"_s << u"li.empty.title"_s << u"li.empty.sub"_s;
        QTest::newRow("folder") << u"folder"_s << u"missing"_s << u"li.empty.title"_s << u"li.empty.sub"_s;
        QTest::newRow("no contacts") << u"notes"_s << u"empty"_s << u"li.empty.noContacts"_s
                                     << u"li.empty.noContactsSub"_s;
        QTest::newRow("Latin-1") << u"latin1"_s << u"unreadable"_s << u"li.empty.unreadable"_s
                                 << u"li.unreadable.notUtf8"_s;
        QTest::newRow("5 MB") << u"huge"_s << u"unreadable"_s << u"li.empty.unreadable"_s
                              << u"li.unreadable.tooLarge"_s;
    }

    void shouldShowTheEmptyStates()
    {
        QFETCH(QString, kind);
        QFETCH(QString, state);
        QFETCH(QString, title);
        QFETCH(QString, text);
        DayWindowScene scene;
        scene.install(SampleDay::Morning);
        const QString path = scene.folder() + u"/Liste.md"_s;
        if (kind == u"fifo"_s)
            QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
        else if (kind == u"folder"_s)
            QVERIFY(QDir().mkdir(path));
        else if (kind == u"notes"_s)
            QVERIFY(contactsViewWrite(path, "# Notizen\n\nNoch niemand.\n"));
        else if (kind == u"latin1"_s)
            QVERIFY(contactsViewWrite(path, "### K\xF6ln\n"));
        else if (kind == u"huge"_s)
            QVERIFY(contactsViewWrite(path, QByteArray(5'000'000, 'x')));
        if (kind == u"none"_s) {
            StoredState doc = scene.state().snapshot();
            for (PlanItem &item : doc.plan.items)
                item.action.reset();
            scene.state().setSnapshot(doc);
        } else {
            contactsViewPointTo(scene.state(), path);
        }
        scene.windowModel().setPaneName(u"linkedIn"_s);
        QVERIFY(scene.show());
        auto *pane = scene.model<ContactListModel>(u"contactListModel"_s);
        QTRY_COMPARE(pane->state(), state);
        QCOMPARE(pane->emptyTitle(), contactsViewText(title));
        QCOMPARE(pane->emptyText(), contactsViewText(text, { kind == u"none"_s ? QString() : path }));
        QVERIFY(scene.find<QQuickItem>(u"emptyState"_s)->isVisible());
        QVERIFY(!scene.find<QQuickItem>(u"contactColumn"_s)->isVisible());
        // Only a list that was read counts in the navigation.
        auto *day = scene.model<DayViewModel>(u"dayViewModel"_s);
        QCOMPARE(day->linkedInCount(), state == u"empty"_s ? 0 : -1);
    }

    // Without a list for today the pane says that none is chosen, not that one is missing at an
    // empty path.
    void theEmptyStateWithoutAListShouldSayNoneIsChosen_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("title");
        QTest::newRow("German") << u"de"_s << u"Keine Kontaktliste gewählt"_s;
        QTest::newRow("English") << u"en"_s << u"No contact list chosen"_s;
    }

    void theEmptyStateWithoutAListShouldSayNoneIsChosen()
    {
        QFETCH(QString, language);
        QFETCH(QString, title);
        DayWindowScene scene;
        scene.texts().setLanguage(language);
        scene.install(SampleDay::Morning);
        StoredState doc = scene.state().snapshot();
        for (PlanItem &item : doc.plan.items)
            item.action.reset();
        scene.state().setSnapshot(doc);
        ContactListModel *pane = contactsViewShowPane(scene);
        QVERIFY(pane);
        QTRY_COMPARE(pane->state(), u"missing"_s);
        QCOMPARE(scene.find<QQuickItem>(u"emptyTitle"_s)->property("text").toString(), title);
        const QString text = scene.find<QQuickItem>(u"emptyText"_s)->property("text").toString();
        QVERIFY(!text.isEmpty());
        // No quotes around a path that is not there, no placeholder left over.
        for (const QString &mark : { u"„“"_s, u"“”"_s, u"%@"_s, u"li."_s })
            QVERIFY2(!text.contains(mark), qPrintable(text));
        scene.grab(u"contacts-no-list-"_s + language);
    }

    // One contact is "1 Kontakt"; its profile address has no host, so there is nothing to open.
    void aListOfOneShouldCountInTheSingularAndOpenNoHostlessProfile()
    {
        DayWindowScene scene;
        scene.texts().setLanguage(u"de"_s);
        scene.install(SampleDay::Morning);
        const QString path = scene.folder() + u"/Eine.md"_s;
        QVERIFY(contactsViewWrite(path,
            "| Name | Firma | LinkedIn | Nachricht |\n|---|---|---|---|\n"
            "| Hanna Ott | Acme | https:///in/hanna | Hallo Hanna, magst du Kolvexa ausprobieren? |\n"));
        contactsViewPointTo(scene.state(), path);
        ContactListModel *pane = contactsViewShowPane(scene);
        QVERIFY(pane);
        QTRY_COMPARE(pane->state(), u"listed"_s);
        QCOMPARE(pane->headerText(), u"1 Kontakt"_s);
        QCOMPARE(scene.find<QQuickItem>(u"header"_s)->property("text").toString(), u"1 Kontakt"_s);
        QCOMPARE(pane->currentId(), u"https:///in/hanna"_s);
        QVERIFY(!pane->hasProfile());
        QVERIFY(!scene.find<QQuickItem>(u"openProfile"_s)->isEnabled());
        scene.texts().setLanguage(u"en"_s);
        QCOMPARE(pane->headerText(), u"1 contact"_s);
    }

    // A product name longer than the list column makes a chip as wide as the column, no wider.
    void aLongProductChipShouldStayInsideItsColumn()
    {
        DayWindowScene scene;
        scene.install(SampleDay::Morning);
        const QString path = scene.folder() + u"/Lang.md"_s;
        QVERIFY(contactsViewWrite(path,
            "# Produkt Ein sehr langer Produktname, der weit über die schmale Spalte der Liste hinausreicht\n"
            "### Anna Berg\n- Firma: Acme\n"
            "# Produkt Kurz\n### Bo Lind\n- Firma: Beta\n"));
        contactsViewPointTo(scene.state(), path);
        ContactListModel *pane = contactsViewShowPane(scene);
        QVERIFY(pane);
        QTRY_VERIFY(pane->showChips());
        scene.settle();
        auto *column = scene.find<QQuickItem>(u"contactColumn"_s);
        auto *flow = scene.find<QQuickItem>(u"chips"_s);
        QVERIFY(column && flow);
        const QRectF columnBox = column->mapRectToScene(QRectF(0, 0, column->width(), column->height()));
        int chips = 0;
        for (QQuickItem *chip : flow->childItems()) {
            if (chip->objectName() != u"filterChip"_s)
                continue;
            ++chips;
            const QRectF box = chip->mapRectToScene(QRectF(0, 0, chip->width(), chip->height()));
            QVERIFY2(box.right() <= columnBox.right() - 10, qPrintable(chip->property("text").toString()));
            QVERIFY(chip->width() <= flow->width());
        }
        QCOMPARE(chips, 3);
        scene.grab(u"contacts-long-product"_s);
    }

    // A filter switch on a long list redraws the pane, and then it rests: no frame while nothing
    // changes.
    void aFilterSwitchShouldLeaveThePaneAtRest()
    {
        DayWindowScene scene;
        scene.install(SampleDay::Morning);
        QByteArray list = "# Produkt Alpha\n| Name | Firma | LinkedIn |\n|---|---|---|\n";
        for (int i = 0; i < 300; ++i)
            list += "| Anna Berg " + QByteArray::number(i) + " | Acme | https://www.linkedin.com/in/a"
                + QByteArray::number(i) + " |\n";
        list += "\n# Produkt Beta\n| Name | Firma | LinkedIn |\n|---|---|---|\n";
        for (int i = 0; i < 300; ++i)
            list += "| Bo Lind " + QByteArray::number(i) + " | Beta | https://www.linkedin.com/in/b"
                + QByteArray::number(i) + " |\n";
        const QString path = scene.folder() + u"/Viele.md"_s;
        QVERIFY(contactsViewWrite(path, list));
        contactsViewPointTo(scene.state(), path);
        ContactListModel *pane = contactsViewShowPane(scene);
        QVERIFY(pane);
        QTRY_COMPARE(pane->rows()->count(), 600);
        int frames = 0;
        connect(scene.window(), &QQuickWindow::frameSwapped, this, [&frames] { ++frames; });

        // To one product and back to all: the rows before the first one still shown come back
        // above it, three hundred rows away from where the list's own current row was.
        pane->chooseFilter(u"Beta"_s);
        QCOMPARE(pane->rows()->count(), 300);
        QTRY_VERIFY(frames > 0);
        pane->chooseFilter(QString());
        QCOMPARE(pane->rows()->count(), 600);
        // The switch itself draws; then the frames stop.
        QTRY_VERIFY(frames > 1);
        QSignalSpy settling(scene.window(), &QQuickWindow::frameSwapped);
        for (int i = 0; i < 10 && settling.wait(500); ++i) { }
        frames = 0;
        QTest::qWait(1500);
        QCOMPARE(frames, 0);
    }

    void shouldCountOpenContactsOnThePill()
    {
        DayWindowScene scene;
        QVERIFY(contactsViewPrepare(scene, { u"https://www.linkedin.com/in/bo"_s, u"<b>Dan</b> Ek|Delta"_s }));
        QVERIFY(scene.show());
        auto *pill = scene.model<ContactPillModel>(u"pillModel"_s);
        QVERIFY(pill);
        QTRY_COMPARE(pill->openCount(), 3);
        QCOMPARE(pill->avatars()->count(), 3);
        // The first three open contacts' initials, as drawn.
        QCOMPARE(contactsViewDrawnTexts(scene.find<QQuickItem>(u"linkedInPill"_s), u"avatarInitials"_s),
            (QStringList { u"AB"_s, u"CP"_s, u"EH"_s }));
        QCOMPARE(pill->text(), pill->large() ? contactsViewText(u"linkedin.contactsView"_s, { 3 }) : u"3"_s);
        scene.grab(u"contacts-pill"_s);
        const int parses = scene.contactLists().parses();
        QCOMPARE(parses, 1);

        // A mark anywhere lowers the count at once, without reading the file again.
        scene.linkedInProgress().markSent(u"https://www.linkedin.com/in/anna"_s);
        QCOMPARE(pill->openCount(), 2);
        QCOMPARE(pill->accessibleText(), contactsViewText(u"linkedin.contacts"_s, { 2 }));
        scene.linkedInProgress().markSent(u"https://www.linkedin.com/in/cleo"_s);
        scene.linkedInProgress().markSent(u"https://www.linkedin.com/in/eva"_s);
        QCOMPARE(pill->openCount(), 0);
        QCOMPARE(pill->text(), contactsViewText(u"linkedin.open"_s));
        QCOMPARE(pill->avatars()->count(), 0);
        QCOMPARE(scene.contactLists().parses(), parses);

        // A click opens the outreach pane.
        QVERIFY(scene.click(scene.find<QQuickItem>(u"linkedInPill"_s)));
        QCOMPARE(scene.windowModel().paneName(), u"linkedIn"_s);
    }
};

} // namespace tst_contactsview

KOLVEXA_X11_TEST_MAIN(tst_contactsview::TestContactsView)
#include "tst_contactsview.moc"
