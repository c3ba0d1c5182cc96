#pragma once
// One attachment to a Firebird database. The database is named "host:path";
// an empty host attaches the embedded engine to a local file.
#include <QString>
#include <cstdint>
#include <memory>
#include <utility>

namespace lmw::fb {

struct ConnectParams {
  QString host;  // empty: the embedded engine on a local file
  QString path;  // database path or alias on the server
  QString user;
  QString password;
  QString charset = QStringLiteral("WIN1251");
  int dialect = 3;
  // False switches the database's forced writes off when attaching (kept in
  // the database): for scratch databases, never for the working one.
  bool forcedWrites = true;
  // The name the client attaches: "host:path", or the path alone.
  QString databaseName() const;
  // The service manager of the same server.
  QString serviceName() const;
};

// Points the embedded engine at its own lock folder when the process has not
// chosen one; must run before the first attachment of the process.
void prepareEmbeddedEngine(const QString& lockFolder);

class Connection {
 public:
  Connection();
  ~Connection();
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;

  void open(const ConnectParams& p);
  void close();
  // Whether the attachment still reaches its database: one round trip. False
  // only when it is gone (Error::isConnectionLost); other errors raise.
  bool alive();
  // Lets go of an attachment that is gone without a word from the server
  // (there is none to hear it); statements and transactions made under it
  // are dropped with their own abandon and release.
  void abandon();
  // Deletes the attached database (its file) and closes the connection.
  void dropDatabase();
  bool isOpen() const;
  const ConnectParams& params() const { return params_; }
  // Creates a new empty database (dialect 3, default character set from
  // the parameters) and leaves this connection attached to it.
  void createDatabase(const ConnectParams& p, int pageSize = 8192);
  void* handle();  // isc_db_handle*
  // The on-disk structure version of the attached database (major, minor).
  std::pair<int, int> odsVersion();
  // Counts the attachments made; statements prepared under an earlier one
  // are gone with it.
  int generation() const { return generation_; }

 private:
  int generation_ = 0;
  ConnectParams params_;
  uint32_t db_ = 0;
};

}  // namespace lmw::fb
