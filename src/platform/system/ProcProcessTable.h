#pragma once

// The process table as Linux's /proc shows it.

#include "ProcessTable.h"

#include <QString>

class ProcProcessTable : public ProcessTable
{
public:
    // `root`: the proc file system's mount point; tests may point it elsewhere.
    explicit ProcProcessTable(QString root = QStringLiteral("/proc"));

    QStringList executablePaths() const override;

private:
    QString m_root;
};
