#pragma once

// The record of every early lift of the Feierabend lock: one JSON object per line, appended and
// never rewritten. Knows only its file; keeps nothing open between calls.

#include <QDateTime>
#include <QJsonValue>
#include <QString>

#include <optional>

class TransitionJournal
{
public:
    struct Entry
    {
        enum class Kind { Joker, Emergency, Reason };

        QDateTime at; // the engine's clock; stored in whole seconds
        Kind kind = Kind::Joker;
        QString reason; // trimmed by the caller
        int minutes = 1;

        // {"at","kind","reason","minutes"} in this order, on one line without the line feed.
        QByteArray line() const;
        static Entry fromJson(const QJsonValue &json);
        QJsonValue toJson() const;

        friend bool operator==(const Entry &, const Entry &) = default;
    };

    explicit TransitionJournal(QString path);

    // "Kolvexa/transition-journal.jsonl" beside the state document.
    static QString standardPath();

    const QString &path() const { return m_path; }

    // Adds one line at the end, creating the folder and the file when missing. A file that exists
    // but cannot be opened for appending is an error and stays as it is. The error's description,
    // or nothing.
    std::optional<QString> append(const Entry &entry) const;

private:
    QString m_path;
};
