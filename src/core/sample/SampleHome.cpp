/*
 * Builds the sample home's contents in memory as a list of paths with bytes and optional times;
 * nothing here touches the disk. A table of Handoff records is rendered to Markdown by document(),
 * then the agent run and the session log are appended after them. Every instant is computed from
 * the two that are passed in, and no clock is read here.
 */
#include "SampleHome.h"

#include "support/Json.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QStringList>

using namespace Qt::StringLiterals;

namespace SampleHome {

namespace {

struct Handoff
{
    QString file;
    QString project;
    QString session;
    // Seconds, counted back from `base`: 240 puts the creation four minutes before it.
    qint64 createdBeforeBase;
    std::optional<int> progress;
    std::optional<QString> goal;
    // Seconds counted forward from `now`, not from `base`: 9600 is 2 hours 40 minutes ahead.
    std::optional<qint64> etaAfterNow;
    QString state;
    QStringList nextSteps;
};

QByteArray document(const Handoff &h, const QDateTime &now, const QDateTime &base)
{
    QStringList front {
        u"project: "_s + h.project,
        u"branch: main"_s,
        u"session_id: "_s + h.session,
        u"created: "_s + Json::formatInstant(base.addSecs(-h.createdBeforeBase)),
    };
    // An unset optional leaves its whole line out, so the front matter never carries a key without
    // a value.
    if (h.progress)
        front.append(u"progress: "_s + QString::number(*h.progress));
    if (h.goal)
        front.append(u"goal: "_s + *h.goal);
    if (h.etaAfterNow)
        front.append(u"eta: "_s + Json::formatInstant(now.addSecs(*h.etaAfterNow)));
    QStringList steps;
    for (qsizetype i = 0; i < h.nextSteps.size(); ++i)
        steps.append(QString::number(i + 1) + u". "_s + h.nextSteps[i]);
    const QString text = u"---\n"_s + front.join(u'\n') + u"\n---\n# Übergabe\n## Stand\n"_s + h.state
        + u"\n## Nächste Schritte\n"_s + steps.join(u'\n') + u"\n## Offene Fragen\n## Wichtige Pfade\n- README.md\n"_s;
    return text.toUtf8();
}

} // namespace

QList<File> files(const QDateTime &now, const QDateTime &base, const Calendar &calendar)
{
    const QList<Handoff> handoffs {
        { u"a_mirelo.md"_s, u"/Users/beispiel/Projekte/mirelo"_s, u"sample-1"_s, 240, 60, std::nullopt, std::nullopt,
            u"Sperrliste und Erkennung fertig, die Karte im Tagesfenster ist halb gebaut. Tests laufen grün."_s,
            { u"Karte „Weitermachen“ an die Seitenleiste hängen"_s, u"Texte auf Englisch nachziehen"_s } },
        { u"b_landingpage.md"_s, u"/Users/beispiel/Projekte/landingpage"_s, u"sample-2"_s, 360, 85, std::nullopt,
            std::nullopt, u"Preisabschnitt und FAQ stehen, Bilder sind komprimiert."_s,
            { u"Lighthouse-Lauf auf dem Handy prüfen"_s } },
        { u"c_crm.md"_s, u"/Users/beispiel/Projekte/crm-import"_s, u"sample-3"_s, 480, std::nullopt, std::nullopt,
            std::nullopt, u"Der Import liest die CSV, die Dubletten-Regel fehlt noch."_s,
            { u"Dubletten nach E-Mail zusammenführen"_s } },
        { u"d_fendro.md"_s, u"/Users/beispiel/Projekte/fendro"_s, u"sample-long"_s, 120, 70,
            u"Alle Kontakte importieren"_s, 9600, u"Import läuft, 14 von 20 Tabellen sind durch."_s,
            { u"Abgleich prüfen"_s } },
    };

    QList<File> result;
    // The hand-offs set no file times; their age is carried by the "created" line in the text.
    for (const Handoff &h : handoffs)
        result.append({ u".kolvexa/handoffs/"_s + h.file, document(h, now, base), std::nullopt, std::nullopt });

    // The run starts 10,800 seconds, or three hours, before `now`, written as epoch seconds on the
    // first line. File name and second line repeat the session and project of d_fendro.md, which
    // ties the two entries together.
    const qint64 runStart = now.addSecs(-10'800).toSecsSinceEpoch();
    result.append({ u".kolvexa/runs/sample-long"_s,
        (QString::number(runStart) + u"\n/Users/beispiel/Projekte/fendro\n\n"_s).toUtf8(), now, std::nullopt });

    // The folder follows the calendar's day for `now`, zero-padded: 7 March 2025 gives
    // ".codex/sessions/2025/03/07".
    const QDate day = calendar.date(now);
    const QString folder = u".codex/sessions/%1/%2/%3"_s.arg(day.year(), 4, 10, QChar(u'0'))
                               .arg(day.month(), 2, 10, QChar(u'0'))
                               .arg(day.day(), 2, 10, QChar(u'0'));
    const QJsonObject payload { { u"cwd"_s, u"/Users/beispiel/Projekte/quesk"_s } };
    // QJsonObject sorts its keys and "payload" would come before "type"; the line is put together
    // by hand so "type" leads, as in the logs the agent writes.
    const QByteArray line
        = "{\"type\":\"session_meta\",\"payload\":" + QJsonDocument(payload).toJson(QJsonDocument::Compact) + "}\n";
    // Created 95 minutes before `now` and modified at `now`.
    result.append({ folder + u"/rollout-sample.jsonl"_s, line, now, now.addSecs(-5700) });
    return result;
}

} // namespace SampleHome
