/*
 * An FTP client session over one libcurl easy handle. connect() logs in and creates the handle;
 * cd, list, get, put and remove then each prepare a request with begin(), add their own options
 * and run it with perform(), which sets the common options and turns a failure into a text in
 * error_. The current folder is held here as a list of components and written into each request's
 * URL. Replies and commands come back through the debug callback, which feeds both the traffic log
 * and the error texts.
 */
#include "platform/net/FtpSession.h"

#include <curl/curl.h>

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>
#include <QUrl>
#include <algorithm>

#include "platform/net/CurlInit.h"

namespace lmw::net {

// Accepts a name that can stand for one entry of a folder: no separator of either kind, no control
// character, not "." or "..". list() drops other names, so those it returns name nothing outside
// the folder.
bool IsPlainRemoteName(const QString& name) {
  if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String("..")) return false;
  return std::none_of(name.cbegin(), name.cend(), [](QChar c) {
    return c == QLatin1Char('/') || c == QLatin1Char('\\') || c.unicode() < 0x20 || c.unicode() == 0x7f;
  });
}

QString FtpPasswordUnreadableText() {
  return QStringLiteral("Пароль FTP не расшифрован: введите его снова в настройках");
}

QString FtpTransferText(bool sending, int done, int errors, const QString& reason) {
  QString t = (sending ? QStringLiteral("Отправлено на сервер обмена ") : QStringLiteral("Получено с сервера обмена ")) +
              QString::number(done) + QStringLiteral(" файлов.");
  if (errors > 0) {
    t += (sending ? QStringLiteral("\n\rПроизошли ошибки при отправке ")
                  : QStringLiteral("\n\rПроизошли ошибки при получении ")) +
         QString::number(errors) + QStringLiteral(" файлов.");
  }
  // A run that could not connect has no failed file, but its reason is told.
  if (!reason.trimmed().isEmpty()) t += QLatin1Char('\n') + reason.trimmed();
  return t;
}

namespace {

// libcurl takes a return value other than size * n as a failed write and ends the transfer.
size_t toBytes(char* p, size_t size, size_t n, void* user) {
  static_cast<QByteArray*>(user)->append(p, static_cast<qsizetype>(size * n));
  return size * n;
}

size_t toFile(char* p, size_t size, size_t n, void* user) {
  const qint64 want = static_cast<qint64>(size * n);
  // A short write, such as on a full disk, returns 0, so perform() fails and get() drops the file.
  return static_cast<QSaveFile*>(user)->write(p, want) == want ? size * n : 0;
}

size_t fromFile(char* p, size_t size, size_t n, void* user) {
  const qint64 got = static_cast<QFile*>(user)->read(p, static_cast<qint64>(size * n));
  // 0 tells libcurl the file has ended, so a read error needs the abort code to be told apart from
  // it.
  return got < 0 ? CURL_READFUNC_ABORT : static_cast<size_t>(got);
}

// A host name or address as the settings give it; anything else would
// change what the address means.
bool plainHost(const QString& host) {
  // The host is put into the URL unencoded, where "/", "@" or ":" would begin another part of it.
  // An IPv6 address is refused too, for its colons; perform() asks for IPv4 alone.
  static const QRegularExpression re(QStringLiteral("^[A-Za-z0-9._-]+$"));
  return re.match(host).hasMatch();
}

QStringList linesOf(const char* p, size_t n) {
  QStringList out;
  for (const QByteArray& l : QByteArray(p, static_cast<qsizetype>(n)).split('\n')) {
    const QByteArray t = l.trimmed();
    if (!t.isEmpty()) out << QString::fromUtf8(t);
  }
  return out;
}

}  // namespace

struct FtpSession::Curl {
  // Null except from login() until disconnect(); a failed login clears it again.
  CURL* h = nullptr;
  // libcurl writes here during a request, so the buffer has to live as long as the handle uses it.
  char errbuf[CURL_ERROR_SIZE] = {};
  QString lastReply;  // the server's last answer line
  FtpSession* owner = nullptr;

  ~Curl() {
    if (h) curl_easy_cleanup(h);
  }

  // libcurl calls this during a request, and the data is not NUL-terminated, hence the size. Types
  // other than the two header kinds are passed over, so file contents never reach the log.
  static int debug(CURL*, curl_infotype type, char* data, size_t size, void* user) {
    auto* c = static_cast<Curl*>(user);
    FtpSession* s = c->owner;
    if (type == CURLINFO_HEADER_IN) {
      const QStringList lines = linesOf(data, size);
      // Kept even when no one listens to the traffic, because perform() looks here for the
      // server's reason.
      if (!lines.isEmpty()) c->lastReply = lines.last();
      if (s && s->onTraffic) {
        // The greeting's last line opens a control connection; libcurl
        // opens one by itself when the server dropped the last.
        if (std::any_of(lines.cbegin(), lines.cend(),
                        [](const QString& l) { return l.startsWith(QLatin1String("220 ")); }))
          s->onTraffic(QStringLiteral(">>> Connect"));
        s->onTraffic(QStringLiteral("--- Received"));
        for (const QString& l : lines) s->onTraffic(l);
        s->onTraffic(QStringLiteral("---"));
      }
    } else if (type == CURLINFO_HEADER_OUT) {
      if (s && s->onTraffic) {
        s->onTraffic(QStringLiteral("--- Sent"));
        for (QString l : linesOf(data, size)) {
          // The password travels as a plain command line, so it is masked before the log sees it.
          if (l.startsWith(QLatin1String("PASS "), Qt::CaseInsensitive)) l = QStringLiteral("PASS ***");
          s->onTraffic(l);
        }
        s->onTraffic(QStringLiteral("---"));
      }
    }
    return 0;
  }
};

FtpSession::FtpSession() : curl_(std::make_unique<Curl>()) {
  curlGlobalInit();
  // The debug callback finds the session through this pointer, so it has to be set before the
  // first request.
  curl_->owner = this;
}

FtpSession::~FtpSession() {
  // The caller's logs may be gone already: close without telling them.
  onStatus = nullptr;
  onTraffic = nullptr;
  curl_.reset();
}

void FtpSession::status(const QString& text) {
  if (onStatus) onStatus(QStringLiteral("--> ") + text);
}

// The reason is the caller's to report (the exchanges add their own
// words before it), so it is no status line.
bool FtpSession::fail(const QString& text) {
  // Returns false so that a caller can store the reason and leave in one statement.
  error_ = text;
  return false;
}

// Called first by the operations that need a login, since begin() and perform() use the handle
// without checking it. The reason of the last failed connect is repeated, so a later step still
// tells why.
bool FtpSession::needConnection() {
  if (connected_) return true;
  if (connectError_.isEmpty()) return fail(QStringLiteral("Нет соединения с сервером."));
  return fail(QStringLiteral("Нет соединения с сервером: ") + connectError_);
}

// Components are encoded one by one, so "#", "?" or a blank in a name stays part of the path. On
// port 21, folder {"/", "pub"} with name "a b.txt" ends in ":21/%2F/pub/a%20b.txt". Without a name
// the URL keeps its final "/", by which libcurl knows a folder.
QString FtpSession::urlOf(const QStringList& folder, const QString& name) const {
  QString url = QStringLiteral("ftp://%1:%2/").arg(host_).arg(port_);
  // libcurl takes a first component "/" (written %2F) as the root.
  for (const QString& c : folder)
    url += (c == QLatin1String("/") ? QStringLiteral("%2F") : QString::fromLatin1(QUrl::toPercentEncoding(c))) +
           QLatin1Char('/');
  for (const QString& c : name.split(QLatin1Char('/'), Qt::SkipEmptyParts))
    url += QString::fromLatin1(QUrl::toPercentEncoding(c)) + QLatin1Char('/');
  if (!name.isEmpty()) url.chop(1);
  return url;
}

// A new request on the kept handle: the options of the last one go, the
// connection stays.
void FtpSession::begin(const QString& url) {
  // Has to come before a request's own options, which the reset would wipe out.
  curl_easy_reset(curl_->h);
  curl_easy_setopt(curl_->h, CURLOPT_URL, url.toUtf8().constData());
}

// Sets what every request shares and runs the one prepared by the caller;
// false with the reason kept on failure.
bool FtpSession::perform(const QString& what) {
  CURL* h = curl_->h;
  // libcurl copies string options, so these temporaries may go at the end of the line.
  curl_easy_setopt(h, CURLOPT_USERNAME, user_.toUtf8().constData());
  curl_easy_setopt(h, CURLOPT_PASSWORD, password_.toUtf8().constData());
  curl_easy_setopt(h, CURLOPT_PROXY, "");  // never a proxy from the environment
  curl_easy_setopt(h, CURLOPT_IPRESOLVE, static_cast<long>(CURL_IPRESOLVE_V4));
  curl_easy_setopt(h, CURLOPT_NOSIGNAL, 1L);
  // Keeps libcurl from folding ".." out of the path; cd() sends such components for the server to
  // resolve.
  curl_easy_setopt(h, CURLOPT_PATH_AS_IS, 1L);
  curl_easy_setopt(h, CURLOPT_TRANSFERTEXT, 0L);
  curl_easy_setopt(h, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(connectMs_));
  curl_easy_setopt(h, CURLOPT_ACCEPTTIMEOUT_MS, static_cast<long>(transferMs_));
  // Whole seconds, at least 1: 500 ms would otherwise round down to 0, which does not stand for a
  // short wait in these options.
  const long seconds = std::max(1, transferMs_ / 1000);
  curl_easy_setopt(h, CURLOPT_SERVER_RESPONSE_TIMEOUT, seconds);
  // Together with the time below this ends a transfer that stalls, while a long one may go on as
  // long as bytes keep coming.
  curl_easy_setopt(h, CURLOPT_LOW_SPEED_LIMIT, 1L);
  curl_easy_setopt(h, CURLOPT_LOW_SPEED_TIME, seconds);
  if (passive_) {
    curl_easy_setopt(h, CURLOPT_FTPPORT, nullptr);
    curl_easy_setopt(h, CURLOPT_FTP_USE_EPSV, 1L);
  } else {
    curl_easy_setopt(h, CURLOPT_FTPPORT, "-");  // the control connection's own address
  }
  // Without verbose mode libcurl does not call the debug function: there would be no traffic log,
  // and lastReply would stay empty.
  curl_easy_setopt(h, CURLOPT_VERBOSE, 1L);
  curl_easy_setopt(h, CURLOPT_DEBUGFUNCTION, &Curl::debug);
  curl_easy_setopt(h, CURLOPT_DEBUGDATA, curl_.get());
  // Both reasons are cleared before the run, so that a failure cannot be explained by an earlier
  // request's text.
  curl_->errbuf[0] = 0;
  curl_easy_setopt(h, CURLOPT_ERRORBUFFER, curl_->errbuf);
  curl_->lastReply.clear();

  const CURLcode rc = curl_easy_perform(h);
  if (rc == CURLE_OK) {
    error_.clear();
    return true;
  }
  // The server's own refusal says most; else libcurl's detail.
  QString why = curl_->lastReply;
  // FTP replies beginning with 4 or 5 are refusals, such as "550 No such file". A last reply like
  // "226 ..." does not explain the failure, so libcurl's own text is used, from the buffer or,
  // when that is empty, by the result code.
  if (why.isEmpty() || !(why.startsWith(QLatin1Char('4')) || why.startsWith(QLatin1Char('5'))))
    why = QString::fromUtf8(curl_->errbuf[0] ? curl_->errbuf : curl_easy_strerror(rc)).trimmed();
  QString head;
  // A failure of the connection itself is named as such, whichever operation met it; for other
  // codes the caller's words stand in front.
  switch (rc) {
    case CURLE_COULDNT_RESOLVE_HOST: head = QStringLiteral("Сервер %1 не найден").arg(host_); break;
    case CURLE_COULDNT_CONNECT:
      head = QStringLiteral("Не удалось соединиться с сервером %1:%2").arg(host_).arg(port_);
      break;
    case CURLE_LOGIN_DENIED: head = QStringLiteral("Сервер отказал во входе пользователю %1").arg(user_); break;
    case CURLE_OPERATION_TIMEDOUT: head = QStringLiteral("Истекло время ожидания сервера"); break;
    default: head = what;
  }
  return fail(head + QStringLiteral(": ") + why);
}

bool FtpSession::connect() {
  disconnect();
  error_.clear();
  connectError_.clear();
  const bool ok = login();
  // error_ is overwritten by later operations, so the reason is kept apart for needConnection().
  if (!ok) connectError_ = error_;
  return ok;
}

bool FtpSession::login() {
  if (passwordUnreadable_) return fail(FtpPasswordUnreadableText());
  if (!plainHost(host_)) return fail(QStringLiteral("Неверное имя сервера FTP: «%1».").arg(host_));
  curl_->h = curl_easy_init();
  status(QStringLiteral("Соединение с сервером %1.").arg(host_));
  // An empty folder list means the folder the login lands in. With no body asked for, the request
  // amounts to the login alone.
  begin(urlOf({}));
  curl_easy_setopt(curl_->h, CURLOPT_NOBODY, 1L);
  if (!perform(QStringLiteral("Ошибка соединения"))) {
    // The handle goes with the failed login, so that outside this method a handle is there exactly
    // when connected_ is true.
    curl_easy_cleanup(curl_->h);
    curl_->h = nullptr;
    return false;
  }
  const char* entry = nullptr;
  // The path belongs to the handle, so it is copied. It serves currentFolder() only; request URLs
  // are relative to the login folder without it.
  curl_easy_getinfo(curl_->h, CURLINFO_FTP_ENTRY_PATH, &entry);
  entry_ = entry ? QString::fromUtf8(entry) : QStringLiteral("/");
  connected_ = true;
  status(QStringLiteral("Соединение установлено."));
  return true;
}

// For display: with the login folder "/home/u", {"a", "b"} gives "/home/u/a/b" and {"/", "pub"}
// gives "/pub". A ".." kept in folder_ shows as it is.
QString FtpSession::currentFolder() const {
  QStringList parts = folder_;
  QString base = entry_;
  if (!parts.isEmpty() && parts.first() == QLatin1String("/")) {
    base = QStringLiteral("/");
    parts.removeFirst();
  }
  if (parts.isEmpty()) return base;
  if (!base.endsWith(QLatin1Char('/'))) base += QLatin1Char('/');
  return base + parts.join(QLatin1Char('/'));
}

bool FtpSession::cd(const QString& folder) {
  if (!needConnection()) return false;
  QString f = folder.trimmed();
  f.replace(QLatin1Char('\\'), QLatin1Char('/'));
  // A leading slash starts again from the root, held as the component "/"; other paths go on from
  // the current folder.
  QStringList next = f.startsWith(QLatin1Char('/')) ? QStringList{QStringLiteral("/")} : folder_;
  for (const QString& c : f.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
    if (c == QLatin1String(".")) continue;
    // ".." takes back a named component: from {"a", "b"}, "../c" gives {"a", "c"}. With nothing to
    // take back it is kept and sent, so from the login folder ".." gives {".."}.
    const bool canPop = !next.isEmpty() && next.last() != QLatin1String("..") && next.last() != QLatin1String("/");
    if (c == QLatin1String("..") && canPop)
      next.removeLast();
    else
      next << c;
  }
  status(QStringLiteral("Смена папки на %1.").arg(folder));
  begin(urlOf(next));
  curl_easy_setopt(curl_->h, CURLOPT_NOBODY, 1L);
  if (!perform(QStringLiteral("Нет папки %1").arg(folder))) return false;
  // Set only once the server has accepted the path; after a refusal the session stays where it
  // was.
  folder_ = next;
  return true;
}

// names may be null when only the outcome matters. It is cleared first, so after a failure it is
// empty and holds no older list.
bool FtpSession::list(QStringList* names, const QString& mask) {
  if (names) names->clear();
  if (!needConnection()) return false;
  status(QStringLiteral("Список файлов папки %1.").arg(currentFolder()));
  QByteArray body;
  begin(urlOf(folder_));
  // Asks for bare names, one to a line, so no server's long listing format has to be parsed.
  curl_easy_setopt(curl_->h, CURLOPT_DIRLISTONLY, 1L);
  curl_easy_setopt(curl_->h, CURLOPT_WRITEFUNCTION, &toBytes);
  curl_easy_setopt(curl_->h, CURLOPT_WRITEDATA, &body);
  if (!perform(QStringLiteral("Ошибка чтения списка файлов"))) return false;
  // The mask has to fit the whole name, in either case: "*.xml" takes "A.XML" but not "a.xml.bak".
  const QRegularExpression match =
      mask.isEmpty() ? QRegularExpression() : QRegularExpression::fromWildcard(mask, Qt::CaseInsensitive);
  for (const QByteArray& raw : body.split('\n')) {
    QByteArray line = raw;
    // One CR is cut and nothing else, so blanks that belong to a name survive.
    if (line.endsWith('\r')) line.chop(1);
    if (line.isEmpty()) continue;
    const QString name = QString::fromUtf8(line);
    if (!IsPlainRemoteName(name)) {
      status(QStringLiteral("Имя «%1» в списке сервера не является именем файла и пропущено.").arg(name));
      continue;
    }
    if (!mask.isEmpty() && !match.match(name).hasMatch()) continue;
    if (names) *names << name;
  }
  return true;
}

bool FtpSession::get(const QString& remote, const QString& local, bool overwrite) {
  if (!needConnection()) return false;
  if (!overwrite && QFileInfo::exists(local)) return fail(QStringLiteral("Файл %1 уже существует.").arg(local));
  // QSaveFile writes to a temporary file and puts it in place at commit(), so a broken transfer
  // leaves an existing local file as it was.
  QSaveFile out(local);
  if (!out.open(QIODevice::WriteOnly))
    return fail(QStringLiteral("Не удалось создать файл %1: %2").arg(local, out.errorString()));
  status(QStringLiteral("Загрузка файла %1.").arg(remote));
  begin(urlOf(folder_, remote));
  curl_easy_setopt(curl_->h, CURLOPT_WRITEFUNCTION, &toFile);
  curl_easy_setopt(curl_->h, CURLOPT_WRITEDATA, &out);
  if (!perform(QStringLiteral("Ошибка загрузки файла %1").arg(remote))) {
    out.cancelWriting();
    return false;
  }
  // Late write errors and a failed rename show up here, so a finished transfer alone is not yet
  // success.
  if (!out.commit()) return fail(QStringLiteral("Не удалось записать файл %1: %2").arg(local, out.errorString()));
  return true;
}

bool FtpSession::put(const QString& local, const QString& remote) {
  if (!needConnection()) return false;
  QFile in(local);
  if (!in.open(QIODevice::ReadOnly))
    return fail(QStringLiteral("Не удалось открыть файл %1: %2").arg(local, in.errorString()));
  status(QStringLiteral("Отправка файла %1.").arg(remote));
  // A "/" in remote separates folders, as urlOf() splits the name there.
  begin(urlOf(folder_, remote));
  curl_easy_setopt(curl_->h, CURLOPT_UPLOAD, 1L);
  curl_easy_setopt(curl_->h, CURLOPT_READFUNCTION, &fromFile);
  curl_easy_setopt(curl_->h, CURLOPT_READDATA, &in);
  // Announces how many bytes will follow, as the file stands now; it should not change while it is
  // being sent.
  curl_easy_setopt(curl_->h, CURLOPT_INFILESIZE_LARGE, static_cast<curl_off_t>(in.size()));
  return perform(QStringLiteral("Ошибка передачи файла %1").arg(remote));
}

bool FtpSession::remove(const QString& remote) {
  if (!needConnection()) return false;
  // The name goes into a command line of its own: a line end in it would
  // be a second command.
  if (remote.contains(QLatin1Char('\r')) || remote.contains(QLatin1Char('\n')) || remote.trimmed().isEmpty())
    return fail(QStringLiteral("Недопустимое имя файла «%1».").arg(remote));
  status(QStringLiteral("Удаление файла %1.").arg(remote));
  // The command runs after libcurl has changed into the current folder.
  curl_slist* cmds = curl_slist_append(nullptr, (QStringLiteral("DELE ") + remote).toUtf8().constData());
  begin(urlOf(folder_));
  curl_easy_setopt(curl_->h, CURLOPT_NOBODY, 1L);
  // libcurl keeps the pointer and does not copy the list, so the list must outlive the request.
  curl_easy_setopt(curl_->h, CURLOPT_POSTQUOTE, cmds);
  const bool ok = perform(QStringLiteral("Ошибка удаления файла %1").arg(remote));
  // Taken off the handle before the list is freed, since the handle lives on and would be left
  // with a dangling pointer.
  curl_easy_setopt(curl_->h, CURLOPT_POSTQUOTE, nullptr);
  curl_slist_free_all(cmds);
  return ok;
}

// May be called at any time, also twice or without a connection; connect() relies on that.
// Clearing the folder makes the next session start in its login folder.
void FtpSession::disconnect() {
  folder_.clear();
  entry_.clear();
  if (!curl_->h) return;
  const bool was = connected_;
  // Cleared before the callbacks run, so one that calls back into the session finds it
  // disconnected.
  connected_ = false;
  if (was) status(QStringLiteral("Отключение."));
  // Closing the handle sends QUIT over the kept connection.
  curl_easy_cleanup(curl_->h);
  curl_->h = nullptr;
  if (was) {
    if (onTraffic) onTraffic(QStringLiteral(">>> Disconnect"));
    status(QStringLiteral("Отключено."));
  }
}

}  // namespace lmw::net
