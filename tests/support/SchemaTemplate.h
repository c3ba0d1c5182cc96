#pragma once
// The main database as the schema scripts make it, made once and copied for
// each test: running the scripts takes seconds, a copy milliseconds. The
// template lives in the build folder (LMW_BUILD_DIR, else the temporary
// folder), named by a hash of the scripts, so a change of any script makes a
// new one. Test processes that start together make it once: the first takes
// an exclusive lock of the folder's lock file, the others wait for it and
// then find the file.
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>

#include "db/Schema.h"
#include "platform/fb/Connection.h"

namespace lmw::test {

// Changes whenever the steps that make a new database change.
inline constexpr int kSchemaTemplateVersion = 1;

// The path of the template made with the connection settings of `like`
// (user, password, character set); empty when it could not be made.
inline QString schemaTemplate(const fb::ConnectParams& like) {
  QCryptographicHash h(QCryptographicHash::Sha256);
  h.addData(QByteArray::number(kSchemaTemplateVersion));
  for (SchemaStep s : {SchemaStep::CreateAllStep1, SchemaStep::AddSumStep, SchemaStep::AddProcDelBaza,
                       SchemaStep::NewStep, SchemaStep::NewStepEgais, SchemaStep::SetGenKl,
                       SchemaStep::AddExtTables})
    h.addData(schemaScript(s).toUtf8());
  const QString root =
      qEnvironmentVariableIsEmpty("LMW_BUILD_DIR") ? QDir::tempPath() : qEnvironmentVariable("LMW_BUILD_DIR");
  const QString folder = root + QStringLiteral("/test-templates");
  if (!QDir().mkpath(folder)) return {};
  const QString path = folder + QStringLiteral("/schema-%1.fdb").arg(QString::fromLatin1(h.result().toHex().left(16)));
  if (QFile::exists(path)) return path;

  const int lock = ::open(QFile::encodeName(folder + QStringLiteral("/schema.lock")).constData(),
                          O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  if (lock < 0) return {};
  int rc;
  while ((rc = ::flock(lock, LOCK_EX)) != 0 && errno == EINTR) {
  }
  if (rc != 0) {
    ::close(lock);
    return {};
  }
  QString result = path;
  if (!QFile::exists(path)) {
    fb::ConnectParams p = like;
    p.path = path + QStringLiteral(".%1.tmp").arg(QCoreApplication::applicationPid());
    QFile::remove(p.path);
    SchemaRunner runner(p);
    if (!runner.createDatabase() || !QFile::rename(p.path, path)) {
      QFile::remove(p.path);
      result.clear();
    }
  }
  ::close(lock);
  return result;
}

}  // namespace lmw::test
