#pragma once
// One FTP session over libcurl: one easy handle for the session's life, so
// every operation after connect() goes over the same control connection
// (libcurl logs in again by itself only when the server dropped it). Files
// travel in image type (byte for byte), IPv4 only, passive unless told
// otherwise. Each operation answers true or false and keeps the reason in
// lastError(), so a run can report it and go on with its next step, as the
// exchanges do; nothing raises.
//
// The folder is kept here, not on the server: cd() checks that the folder
// exists and every later operation addresses names inside it.
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

namespace lmw::net {

class FtpSession {
 public:
  FtpSession();
  ~FtpSession();
  FtpSession(const FtpSession&) = delete;
  FtpSession& operator=(const FtpSession&) = delete;

  void setHost(const QString& host, int port = 21) {
    host_ = host.trimmed();
    port_ = port;
  }
  // A server as the settings give it: "host" or "host:port".
  void setServer(const QString& server) {
    const QString s = server.trimmed();
    const qsizetype colon = s.lastIndexOf(QLatin1Char(':'));
    bool ok = false;
    const int port = colon > 0 ? s.mid(colon + 1).toInt(&ok) : 0;
    if (ok && port > 0)
      setHost(s.left(colon), port);
    else
      setHost(s);
  }
  void setUser(const QString& user) { user_ = user; }
  void setPassword(const QString& password) { password_ = password; }
  // The stored password did not open on this installation: connect() fails
  // at once saying so, rather than logging in with an empty one.
  void setPasswordUnreadable() { passwordUnreadable_ = true; }
  void setPassive(bool on) { passive_ = on; }
  // Connecting and logging in; waiting for the server's answer or for data
  // to move (a transfer that stalls that long fails); the active mode's
  // wait for the server to connect back.
  void setTimeoutsMs(int connectMs, int transferMs) {
    connectMs_ = connectMs;
    transferMs_ = transferMs;
  }

  // Status lines, "--> " and the text, as the exchanges' logs show them.
  std::function<void(const QString&)> onStatus;
  // The protocol dump, one line per call: ">>> Connect", ">>> Disconnect",
  // "--- Sent", the command, "---", "--- Received", the reply, "---"; the
  // password is masked.
  std::function<void(const QString&)> onTraffic;

  // Connects and logs in. Until it succeeds every other operation fails at
  // once with "no connection" and the reason connecting failed (an
  // unreachable server costs one time-out, not one per step).
  bool connect();
  bool connected() const { return connected_; }
  // Changes into Folder: relative to the current folder, or absolute when it
  // starts with "/"; "a/b" goes through "a" into "b". When the folder does not
  // exist the current one stays.
  bool cd(const QString& folder);
  // The current folder as the server names it ("/" and the components).
  QString currentFolder() const;
  // The names of the current folder's files (NLST), in the server's order;
  // only those matching Mask ("*.zz", case-insensitive) when one is given.
  // A name that is not plain (IsPlainRemoteName) is left out with a status
  // line.
  bool list(QStringList* names, const QString& mask = {});
  // Downloads Remote (a name in the current folder) into the file Local. An
  // existing Local is replaced only with Overwrite, else left untouched and
  // the download fails. The data go to a temporary file beside Local that
  // takes its name only when complete: a failed download leaves no half file
  // and the old one intact.
  bool get(const QString& remote, const QString& local, bool overwrite);
  // Uploads the file Local as Remote in the current folder, replacing it.
  bool put(const QString& local, const QString& remote);
  // Deletes Remote in the current folder. A failure (no such file) is only
  // the answer: the session goes on.
  bool remove(const QString& remote);
  // Logs out and closes the connection; never fails.
  void disconnect();

  const QString& lastError() const { return error_; }

 private:
  struct Curl;
  QString urlOf(const QStringList& folder, const QString& name = {}) const;
  void begin(const QString& url);
  bool perform(const QString& what);
  bool needConnection();
  bool login();
  void status(const QString& text);
  bool fail(const QString& text);  // false, the reason kept

  std::unique_ptr<Curl> curl_;
  QString host_, user_, password_;
  int port_ = 21;
  bool passive_ = true;
  int connectMs_ = 120000;
  int transferMs_ = 120000;
  bool connected_ = false;
  bool passwordUnreadable_ = false;
  QString connectError_;  // why the last connect() failed
  QStringList folder_;  // below the login folder, or absolute with "/" first
  QString entry_;       // the login folder the server named
  QString error_;
};

// Whether Name, taken from a server's listing, is a plain file name that
// can only mean a file inside the folder it was listed in: not empty, not
// "." or "..", no "/" or "\", no control characters (which would end a
// command line of the protocol).
bool IsPlainRemoteName(const QString& name);

// What an exchange tells of its transfers: "Отправлено на сервер обмена N
// файлов." (sending) or "Получено с сервера обмена N файлов.", with errors
// a line feed, a carriage return and "Произошли ошибки при отправке
// (получении) M файлов."; then on a line of its own the reason of the last
// failure (the server's answer) when there is one.
QString FtpTransferText(bool sending, int done, int errors, const QString& reason = {});

// What a settings reader says of an FTP password that did not open.
QString FtpPasswordUnreadableText();

}  // namespace lmw::net
