#include "arcunpack/ZipFixture.h"

#include <sys/stat.h>
#include <unistd.h>
#include <utime.h>

#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QProcess>

#include "support/TestUtil.h"

namespace ziptest {

std::vector<Notice> NoticeLog::log;

void NoticeLog::record(int32_t number, arcunpack::EntryNotice* n) {
  if (n->code == arcunpack::kNoticeProgress && n->method != arcunpack::kMethodSkipped) return;
  log.push_back({number, n->code, n->name, n->method});
}

std::vector<int32_t> NoticeLog::failures() {
  std::vector<int32_t> out;
  for (const Notice& n : log)
    if (n.code == arcunpack::kNoticeFailed) out.push_back(n.number);
  return out;
}

QByteArray run(const QString& program, const QStringList& args, const QString& cwd) {
  QProcess p;
  if (!cwd.isEmpty()) p.setWorkingDirectory(cwd);
  // The tools read and write Cyrillic names as UTF-8 whatever the test's locale.
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert("LC_ALL", "C.UTF-8");
  p.setProcessEnvironment(env);
  p.start(program, args);
  if (!p.waitForStarted(10000) || !p.waitForFinished(120000)) return QByteArray();
  if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) return QByteArray();
  QByteArray out = p.readAllStandardOutput();
  return out.isNull() ? QByteArray("") : out;
}

QByteArray writeArchive(const QString& zipPath, const QJsonArray& entries, const QJsonObject& extra) {
  QJsonObject desc = extra;
  desc["entries"] = entries;
  const QString descPath = zipPath + ".json";
  lmw::test::writeFile(descPath, QJsonDocument(desc).toJson());
  return run("python3", {lmw::test::fixturePath("arcunpack/zipfixture.py"), zipPath, descPath});
}

void writeFileAt(const QString& path, const QByteArray& data, qint64 mtimeSecs) {
  lmw::test::writeFile(path, data);
  utimbuf t{time_t(mtimeSecs), time_t(mtimeSecs)};
  ::utime(QFile::encodeName(path).constData(), &t);
}

qint64 mtimeOf(const QString& path) {
  struct stat st{};
  return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? qint64(st.st_mtime) : -1;
}

bool isWritable(const QString& path) {
  struct stat st{};
  return ::stat(QFile::encodeName(path).constData(), &st) == 0 && (st.st_mode & 0222);
}

QByteArray sampleText(int bytes, unsigned seed) {
  static const char* words[] = {"заказ", "order", "client", "оплата", "goods", "price", "склад", "route"};
  QByteArray out;
  unsigned x = seed;
  while (out.size() < bytes) {
    x = x * 1103515245u + 12345u;
    out += words[(x >> 16) % 8];
    out += QByteArray::number((x >> 8) % 997);
    out += (x & 15) == 0 ? "\r\n" : " ";
  }
  out.truncate(bytes);
  return out;
}

}  // namespace ziptest
