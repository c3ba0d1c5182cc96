#pragma once
// What the archive tests share: a scratch folder, archives made by the
// system's own tools (zip, 7za, python's zipfile) or by the test's writer of
// the old methods, and a recorder of the library's notices.
#include <QByteArray>
#include <QJsonArray>
#include <QJsonObject>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <cstdint>
#include <string>
#include <vector>

#include "arcunpack/ZipTypes.h"

namespace ziptest {

// Runs a program to its end; its standard output, or a null array when it
// could not run or failed.
QByteArray run(const QString& program, const QStringList& args, const QString& cwd = QString());

// The test writer (tests/arcunpack/zipfixture.py): entries as its desc says;
// the writer's report (statistics of shrunk entries).
QByteArray writeArchive(const QString& zipPath, const QJsonArray& entries, const QJsonObject& extra = {});

// Fixed contents and times for source files.
void writeFileAt(const QString& path, const QByteArray& data, qint64 mtimeSecs = 1718447410);
qint64 mtimeOf(const QString& path);
bool isWritable(const QString& path);

// Text with repeats, so that the compressors have something to find.
QByteArray sampleText(int bytes, unsigned seed = 7);

struct Notice {
  int32_t number;
  int32_t code;
  std::string name;
  uint16_t method;
};
// Records every notice except progress.
struct NoticeLog {
  static std::vector<Notice> log;
  static void record(int32_t number, arcunpack::EntryNotice* n);
  static std::vector<int32_t> failures();  // the error codes of -1003 notices
};

inline std::string s(const QString& q) { return q.toStdString(); }

}  // namespace ziptest
