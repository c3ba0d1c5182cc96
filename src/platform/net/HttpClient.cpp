/*
 * Turns one call into one blocking HTTP request on a libcurl handle and the server's answer into a
 * Response. get, post, postBody and request all end in perform, which resets the handle, sets its
 * options anew and lets onHeader and onBody fill the Response while the transfer runs. Cookies
 * stay in the handle between requests, while the extra headers, time-outs and the method in
 * progress are members that perform reads. That shared state means a client can serve only one
 * call at a time.
 */
#include "platform/net/HttpClient.h"

#include <QtGlobal>
#include <curl/curl.h>

#include "base/text/CodePage.h"
#include "platform/net/CurlInit.h"

namespace lmw::net {

namespace {

// libcurl may call this many times for one answer, with a piece each time, hence the append. The
// count returned must equal the count given, or libcurl aborts the transfer.
size_t onBody(char* p, size_t size, size_t n, void* user) {
  static_cast<QByteArray*>(user)->append(p, static_cast<qsizetype>(size * n));
  return size * n;
}

// Called once for each complete header line, the status line and the closing blank line included;
// the blank one has no colon and falls through.
size_t onHeader(char* p, size_t size, size_t n, void* user) {
  auto* r = static_cast<Response*>(user);
  QByteArray line(p, static_cast<qsizetype>(size * n));
  line = line.trimmed();
  if (line.startsWith("HTTP/")) {
    // A new status line (after a 100 Continue): the earlier headers go.
    r->headers.clear();
    const QList<QByteArray> w = line.split(' ');
    // The reason is what follows the second space: "HTTP/1.1 404 Not Found" gives "Not Found",
    // while "HTTP/2 200" has only two words and gives an empty reason.
    r->reason = w.size() > 2 ? line.mid(line.indexOf(' ', line.indexOf(' ') + 1) + 1) : QByteArray();
  } else if (const qsizetype c = line.indexOf(':'); c > 0) {
    r->headers.append({line.left(c).trimmed(), line.mid(c + 1).trimmed()});
    // Room for a body of the length announced, so that it is not copied at
    // each doubling as it comes; a length past 64 MB is left to grow.
    if (r->headers.back().first.compare("Content-Length", Qt::CaseInsensitive) == 0) {
      bool ok = false;
      const qlonglong len = r->headers.back().second.toLongLong(&ok);
      if (ok && len > 0 && len <= (qlonglong(64) << 20) && r->body.isEmpty()) r->body.reserve(qsizetype(len));
    }
  }
  return size * n;
}

// Picks the charset parameter out of a content type, without quotes and in lower case: text/html;
// charset="UTF-8" gives utf-8. Empty when there is none.
QByteArray charsetOf(const QByteArray& contentType) {
  for (QByteArray p : contentType.split(';')) {
    p = p.trimmed();
    if (p.toLower().startsWith("charset=")) {
      QByteArray v = p.mid(8).trimmed();
      if (v.startsWith('"') && v.endsWith('"') && v.size() >= 2) v = v.mid(1, v.size() - 2);
      return v.toLower();
    }
  }
  return {};
}

}  // namespace

QByteArray Response::header(const QByteArray& name) const {
  for (const auto& h : headers)
    if (h.first.compare(name, Qt::CaseInsensitive) == 0) return h.second;
  return {};
}

Form& Form::add(const QByteArray& name, const QByteArray& value) {
  parts_.push_back({name, value, {}, {}, false});
  return *this;
}

Form& Form::addText(const QByteArray& name, const QString& value, const QByteArray& charset) {
  // Any name but utf-8 gives windows-1251 bytes, while the label repeats the name as given, so
  // charset has to be one of these two.
  const bool utf8 = charset.compare("utf-8", Qt::CaseInsensitive) == 0;
  parts_.push_back({name, utf8 ? value.toUtf8() : cp::toCp1251(value), "text/plain; charset=" + charset, {}, false});
  return *this;
}

Form& Form::addFile(const QByteArray& name, const QString& fileName, const QByteArray& data,
                    const QByteArray& contentType) {
  parts_.push_back(
      {name, data, contentType.isEmpty() ? QByteArray("application/octet-stream") : contentType, fileName, true});
  return *this;
}

struct HttpClient::Curl {
  CURL* h = nullptr;
  // h is still null when the constructor throws because no handle could be made.
  ~Curl() {
    if (h) curl_easy_cleanup(h);
  }
};

HttpClient::HttpClient() : curl_(std::make_unique<Curl>()) {
  // libcurl's global setup has to come before the first easy handle.
  curlGlobalInit();
  curl_->h = curl_easy_init();
  if (!curl_->h) throw HttpError(QStringLiteral("HTTP-клиент не создан"));
  curl_easy_setopt(curl_->h, CURLOPT_COOKIEFILE, "");  // cookies in memory for the client's life
}

// Defined here and not in the header because unique_ptr needs the complete Curl to delete it.
HttpClient::~HttpClient() = default;

// Setting a name again, in whatever case, replaces its value in place, so a header is not sent
// twice; the first spelling of the name stays.
void HttpClient::setHeader(const QByteArray& name, const QByteArray& value) {
  for (auto& h : extra_)
    if (h.first.compare(name, Qt::CaseInsensitive) == 0) {
      h.second = value;
      return;
    }
  extra_.append({name, value});
}

Response HttpClient::get(const QString& url) { return perform(url, nullptr, nullptr, {}); }

Response HttpClient::post(const QString& url, const Form& form) { return perform(url, &form, nullptr, {}); }

Response HttpClient::postBody(const QString& url, const QByteArray& body, const QByteArray& contentType) {
  return perform(url, nullptr, &body, contentType);
}

Response HttpClient::request(const QByteArray& method, const QString& url, const QByteArray& body,
                             const QByteArray& contentType) {
  // perform takes the verb from method_, so it is cleared on both ways out. Left set after an
  // exception, it would make the next get() go out as, say, PROPFIND.
  method_ = method;
  try {
    Response r = perform(url, nullptr, &body, contentType);
    method_.clear();
    return r;
  } catch (...) {
    method_.clear();
    throw;
  }
}

Response HttpClient::perform(const QString& url, const Form* form, const QByteArray* body, const QByteArray& type) {
  CURL* c = curl_->h;
  // The reset drops the options of the previous request, such as its body, form or verb, but keeps
  // cookies and live connections. Everything a request needs must therefore be set again below.
  curl_easy_reset(c);
  Response r;
  char err[CURL_ERROR_SIZE] = {};
  const QByteArray u = url.toUtf8();
  curl_easy_setopt(c, CURLOPT_URL, u.constData());
  curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(c, CURLOPT_COOKIEFILE, "");
  curl_easy_setopt(c, CURLOPT_FOLLOWLOCATION, 0L);
  // An empty string, unlike leaving the option unset, also turns off the proxies named by
  // environment variables.
  curl_easy_setopt(c, CURLOPT_PROXY, "");
  // Keeps libcurl from using signals for its time-outs, which is needed when a program has several
  // threads.
  curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(c, CURLOPT_SSL_VERIFYPEER, 1L);
  curl_easy_setopt(c, CURLOPT_SSL_VERIFYHOST, 2L);
  // A bundle named by SSL_CERT_FILE stands for the system's, as in OpenSSL's
  // own programs.
  const QByteArray ca = caFile_.isEmpty() ? qgetenv("SSL_CERT_FILE") : caFile_.toLocal8Bit();
  // With neither a file nor the variable set, libcurl's default store stays in force.
  if (!ca.isEmpty()) curl_easy_setopt(c, CURLOPT_CAINFO, ca.constData());
  curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(connectMs_));
  curl_easy_setopt(c, CURLOPT_TIMEOUT_MS, static_cast<long>(totalMs_));
  curl_easy_setopt(c, CURLOPT_USERAGENT, userAgent_.constData());
  curl_easy_setopt(c, CURLOPT_ERRORBUFFER, err);
  curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, onBody);
  curl_easy_setopt(c, CURLOPT_WRITEDATA, &r.body);
  curl_easy_setopt(c, CURLOPT_HEADERFUNCTION, onHeader);
  curl_easy_setopt(c, CURLOPT_HEADERDATA, &r);

  // A client's own Accept replaces the default one.
  bool ownAccept = false;
  for (const auto& h : extra_)
    if (h.first.compare("Accept", Qt::CaseInsensitive) == 0) ownAccept = true;
  curl_slist* headers = ownAccept ? nullptr : curl_slist_append(nullptr, "Accept: text/html, */*");
  // A name with nothing after the colon tells libcurl to leave out a header it would add by
  // itself.
  headers = curl_slist_append(headers, "Expect:");  // no 100-continue round trip
  std::vector<QByteArray> keep;
  for (const auto& h : extra_) {
    keep.push_back(h.first + ": " + h.second);
    headers = curl_slist_append(headers, keep.back().constData());
  }
  // The test is for a null pointer, not for emptiness: request() with an empty body still sends a
  // content type and a length of zero.
  if (body) {
    keep.push_back("Content-Type: " + type);
    headers = curl_slist_append(headers, keep.back().constData());
    // libcurl does not copy these bytes, so the caller's body must live until the transfer ends.
    // The explicit size lets it contain zero bytes.
    curl_easy_setopt(c, CURLOPT_POSTFIELDS, body->constData());
    curl_easy_setopt(c, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(body->size()));
  }
  curl_easy_setopt(c, CURLOPT_HTTPHEADER, headers);
  // Replaces only the verb; the body set above is still sent.
  if (!method_.isEmpty()) curl_easy_setopt(c, CURLOPT_CUSTOMREQUEST, method_.constData());

  curl_mime* mime = nullptr;
  if (form) {
    mime = curl_mime_init(c);
    for (const Form::Part& p : form->parts()) {
      curl_mimepart* part = curl_mime_addpart(mime);
      curl_mime_name(part, p.name.constData());
      curl_mime_data(part, p.data.constData(), static_cast<size_t>(p.data.size()));
      if (!p.type.isEmpty()) curl_mime_type(part, p.type.constData());
      if (p.file) curl_mime_filename(part, p.fileName.toUtf8().constData());
    }
    curl_easy_setopt(c, CURLOPT_MIMEPOST, mime);
  }

  const CURLcode rc = curl_easy_perform(c);
  long status = 0;
  curl_easy_getinfo(c, CURLINFO_RESPONSE_CODE, &status);
  // The handle refers to the form and the header list during the transfer, so they are freed only
  // after it, and before the throw below so that a failure does not leak them.
  curl_mime_free(mime);
  curl_slist_free_all(headers);
  // err holds libcurl's detailed message when it wrote one; otherwise the general text for the
  // code is used.
  if (rc != CURLE_OK)
    throw HttpError(QString::fromUtf8(err[0] ? err : curl_easy_strerror(rc)) + QStringLiteral(" (") + url +
                    QLatin1Char(')'));
  r.status = static_cast<int>(status);
  r.charset = charsetOf(r.header("Content-Type"));
  return r;
}

QString serverUrl(const QString& server, const QString& path) {
  QString s = server.trimmed();
  const QString lower = s.toLower();
  if (!lower.startsWith(QLatin1String("https://")) && !lower.startsWith(QLatin1String("http://")))
    s = QStringLiteral("http://") + s;
  while (s.endsWith(QLatin1Char('/'))) s.chop(1);
  return path.startsWith(QLatin1Char('/')) ? s + path : s + QLatin1Char('/') + path;
}

}  // namespace lmw::net
