/*
 * Checks the server name and the addresses, then gives one message to a libcurl easy handle and
 * turns the outcome into a status and a Russian error text. The checks come first, so input they
 * reject ends the call before a handle exists or a connection is tried. While curl_easy_perform
 * runs, libcurl pulls the message through readBody, which keeps its place in an Upload on
 * sendSmtp's stack. The call blocks until the transfer ends or a timeout strikes.
 */
#include "platform/net/Smtp.h"

#include <curl/curl.h>

#include <QRegularExpression>
#include <QtGlobal>
#include <cstring>

#include "platform/net/CurlInit.h"

namespace lmw::net {

namespace {

// Points at the caller's message without copying it, so the message must outlive the transfer; pos
// counts the bytes already handed over.
struct Upload {
  const QByteArray* data;
  qsizetype pos = 0;
};

// libcurl calls this repeatedly with a buffer of size * n bytes. With 100 bytes left and room for
// 64 it returns 64, then 36, then 0, and the 0 tells libcurl that the message is complete.
size_t readBody(char* buf, size_t size, size_t n, void* user) {
  auto* u = static_cast<Upload*>(user);
  const size_t want = size * n;
  const size_t left = static_cast<size_t>(u->data->size() - u->pos);
  const size_t k = std::min(want, left);
  std::memcpy(buf, u->data->constData() + u->pos, k);
  u->pos += static_cast<qsizetype>(k);
  return k;
}

// Addresses go into SMTP commands as they are: nothing that could end the
// command line or the address may pass.
bool safeAddress(const QString& a) {
  if (a.isEmpty() || a.size() > 254) return false;
  for (QChar c : a)
    if (c.unicode() <= 32 || c == '<' || c == '>' || c == '"' || c == ',' || c == ';' || c.unicode() == 127)
      return false;
  return true;
}

}  // namespace

SmtpResult sendSmtp(const SmtpAccount& account, const QString& from, const QStringList& to, const QByteArray& message) {
  SmtpResult res;
  const QString host = account.host.trimmed();
  // These characters would shift the parts of the URL built below: an "@", for one, would turn the
  // text before it into a user name.
  if (host.isEmpty() || host.contains(QRegularExpression(QStringLiteral("[\\s/@?#]")))) {
    res.status = SmtpResult::ConnectFailed;
    res.error = QStringLiteral("Не указан почтовый сервер.");
    return res;
  }
  if (to.isEmpty()) {
    res.error = QStringLiteral("Не указан адрес получателя.");
    return res;
  }
  // An empty sender passes and becomes "<>" below, the null return path of SMTP.
  if (!from.isEmpty() && !safeAddress(from)) {
    res.error = QStringLiteral("Неправильный адрес отправителя.");
    return res;
  }
  for (const QString& r : to)
    if (!safeAddress(r)) {
      res.error = QStringLiteral("Неправильный адрес получателя.");
      return res;
    }
  curlGlobalInit();
  CURL* c = curl_easy_init();
  if (!c) {
    res.error = QStringLiteral("Не удалось начать отправку почты.");
    return res;
  }
  const int port = account.port > 0 && account.port <= 65535 ? account.port : 25;
  const QByteArray url = (port == 465 ? "smtps://" : "smtp://") + host.toUtf8() + ":" + QByteArray::number(port);
  const QByteArray fromArg = "<" + from.toUtf8() + ">";
  const QByteArray user = account.user.toUtf8(), pass = account.password.toUtf8();
  curl_slist* rcpt = nullptr;
  for (const QString& r : to) rcpt = curl_slist_append(rcpt, ("<" + r.toUtf8() + ">").constData());
  Upload up{&message};
  char errbuf[CURL_ERROR_SIZE] = {0};
  curl_easy_setopt(c, CURLOPT_URL, url.constData());
  curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "smtp,smtps");
  curl_easy_setopt(c, CURLOPT_USE_SSL, static_cast<long>(CURLUSESSL_TRY));
  // A bundle named by SSL_CERT_FILE stands for the system's, as in OpenSSL's
  // own programs.
  const QByteArray ca = account.caFile.isEmpty() ? qgetenv("SSL_CERT_FILE") : account.caFile.toLocal8Bit();
  if (!ca.isEmpty()) curl_easy_setopt(c, CURLOPT_CAINFO, ca.constData());
  if (!user.isEmpty()) {
    curl_easy_setopt(c, CURLOPT_USERNAME, user.constData());
    curl_easy_setopt(c, CURLOPT_PASSWORD, pass.constData());
  }
  curl_easy_setopt(c, CURLOPT_MAIL_FROM, fromArg.constData());
  // libcurl keeps only the pointer to this list, so it is freed after the transfer and not before.
  curl_easy_setopt(c, CURLOPT_MAIL_RCPT, rcpt);
  curl_easy_setopt(c, CURLOPT_READFUNCTION, readBody);
  curl_easy_setopt(c, CURLOPT_READDATA, &up);
  curl_easy_setopt(c, CURLOPT_UPLOAD, 1L);
  curl_easy_setopt(c, CURLOPT_INFILESIZE_LARGE, static_cast<curl_off_t>(message.size()));
  curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT, static_cast<long>(account.connectTimeoutSec));
  curl_easy_setopt(c, CURLOPT_TIMEOUT, static_cast<long>(account.totalTimeoutSec));
  curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(c, CURLOPT_ERRORBUFFER, errbuf);
  const CURLcode rc = curl_easy_perform(c);
  long reply = 0;
  curl_easy_getinfo(c, CURLINFO_RESPONSE_CODE, &reply);
  curl_slist_free_all(rcpt);
  curl_easy_cleanup(c);
  if (rc == CURLE_OK) {
    res.status = SmtpResult::Sent;
    return res;
  }
  QString why = QString::fromUtf8(errbuf[0] ? errbuf : curl_easy_strerror(rc));
  // libcurl's text may quote what was sent. The test for an empty password matters, as replacing
  // an empty string would put the stars between all characters.
  if (!pass.isEmpty()) why.replace(account.password, QStringLiteral("***"));
  switch (rc) {
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_CONNECT:
    case CURLE_OPERATION_TIMEDOUT:
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_WEIRD_SERVER_REPLY:
      res.status = SmtpResult::ConnectFailed;
      res.error = QStringLiteral("Ошибка соединения с почтовым сервером (%1).").arg(why);
      break;
    case CURLE_LOGIN_DENIED:
      res.error = QStringLiteral("Почтовый сервер не принял имя пользователя или пароль.");
      break;
    default:
      // A reply code above 0 means the server answered, so its number is shown; otherwise only
      // libcurl's reason is. The status stays Refused, as res started.
      res.error = reply > 0 ? QStringLiteral("Почтовый сервер отказал в отправке (%1): %2").arg(reply).arg(why)
                            : QStringLiteral("Ошибка отправки почты: %1").arg(why);
      break;
  }
  return res;
}

}  // namespace lmw::net
