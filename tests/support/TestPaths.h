#pragma once

#include <QCoreApplication>
#include <QDir>
#include <QString>

// The build hands tests the folders they need (the sources, the program, the build) as paths
// relative to the test program's own folder, never as absolute ones: a compiled test is then the
// same in every checkout of a commit, and the compiler cache serves a clone in another folder.
inline QString testPath(const char *relativeToProgram)
{
    return QDir::cleanPath(QDir(QCoreApplication::applicationDirPath()).filePath(QString::fromUtf8(relativeToProgram)));
}

// Where a test writes the pictures it renders for review: beside the test program.
inline QString testScreensFolder()
{
    return testPath("screens");
}
