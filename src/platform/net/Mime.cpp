/*
 * Builds a complete mail message as bytes, with CRLF line ends and base64 bodies. buildMime writes
 * the headers first, passing their text through oneLine and then either as plain ASCII or through
 * encodeWords, and then adds the text part. Without attachments that part completes the message;
 * otherwise it becomes the first part of a multipart/mixed one, with the attachments after it. The
 * helpers keep no state, so the result depends only on the message given.
 */
#include "platform/net/Mime.h"

#include "base/text/CodePage.h"
#include "platform/net/Codec.h"

namespace lmw::net {

namespace {

bool isCp1251(const QByteArray& cs) { return cs.compare("windows-1251", Qt::CaseInsensitive) == 0; }

// Any name other than windows-1251 gives UTF-8 bytes, so the name written in the header has to
// agree with that.
QByteArray encode(const QString& s, const QByteArray& cs) { return isCp1251(cs) ? cp::toCp1251(s) : s.toUtf8(); }

// Header values never carry line ends of their own: they would start new
// header lines (or a body) in the message.
QString oneLine(const QString& s) {
  QString r = s;
  for (QChar& c : r)
    if (c == '\r' || c == '\n' || c == '\0') c = ' ';
  return r;
}

// True for an empty string; a tab or any other control character makes it false.
bool plainAscii(const QString& s) {
  for (QChar c : s)
    if (c.unicode() < 32 || c.unicode() > 126) return false;
  return true;
}

// Callers check plainAscii first, since toLatin1 would lose other characters.
QByteArray quoted(const QString& s) {
  QByteArray out = "\"";
  for (char c : s.toLatin1()) {
    if (c == '"' || c == '\\') out += '\\';
    out += c;
  }
  return out + '"';
}

QByteArray percent(const QByteArray& utf8) {
  // RFC 2231 attribute characters stay, everything else is %XX.
  static const QByteArray keep = "!#$&+-.^_`|~";
  QByteArray out;
  // Unsigned, so that bytes from 0x80 up stay positive: the UTF-8 bytes D0 96 become "%D0%96". The
  // padding turns a tab into "%09", not "%9".
  for (unsigned char c : utf8) {
    if ((c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ||
        keep.contains(static_cast<char>(c)))
      out += static_cast<char>(c);
    else
      out += '%' + QByteArray::number(c, 16).rightJustified(2, '0').toUpper();
  }
  return out;
}

QByteArray fileNameParams(const QString& rawName) {
  const QString name = oneLine(rawName);
  // Short plain names take the simple form; a quote, a non-ASCII character or more than 60
  // characters leads to the numbered pieces below.
  if (plainAscii(name) && !name.contains('"') && name.size() <= 60) return "filename=" + quoted(name);
  // RFC 2231 with continuations so no header line grows past 78 characters.
  const QByteArray pct = percent(name.toUtf8());
  QByteArray out;
  int part = 0;
  for (qsizetype i = 0; i < pct.size(); ++part) {
    qsizetype n = std::min<qsizetype>(54, pct.size() - i);
    // never cut a %XX in two
    if (i + n < pct.size()) {
      // A piece ending in "%" gives back one character, one ending in "%D" two. For "a" and twenty
      // Cyrillic letters (121 characters) the first 54 end in "%D", so the piece is cut to 52. A
      // letter may still be split between pieces, as they are joined before decoding.
      if (pct[i + n - 1] == '%')
        n -= 1;
      else if (n >= 2 && pct[i + n - 2] == '%')
        n -= 2;
    }
    if (!out.isEmpty()) out += ";\r\n ";
    out += "filename*" + QByteArray::number(part) + "*=" + (part == 0 ? "UTF-8''" : "") + pct.mid(i, n);
    i += n;
  }
  return out;
}

}  // namespace

// windows-1251 is chosen only if the text survives the way there and back unchanged; one character
// that does not makes it utf-8.
QByteArray bestCharset(const QString& text) {
  return cp::fromCp1251(cp::toCp1251(text)) == text ? QByteArray("windows-1251") : QByteArray("utf-8");
}

QByteArray encodeWords(const QString& text, const QByteArray& charset, int firstLineUsed) {
  const QByteArray head = "=?" + charset + "?B?";
  // An encoded word may have 75 characters, and base64 makes 4 of every 3 bytes. For windows-1251
  // the head takes 17 and the tail 2, leaving 56 characters, or 42 bytes.
  const qsizetype fullBytes = (75 - head.size() - 2) / 4 * 3;
  // The first word shares its line with the header name: with 9 characters used, (76 - 9 - 17 - 2)
  // / 4 * 3 gives 36 bytes. The floor of 3 keeps the limit positive when little room is left.
  qsizetype maxBytes = std::max<qsizetype>(3, (76 - firstLineUsed - head.size() - 2) / 4 * 3);
  QList<QByteArray> words;
  QByteArray chunk;
  // Split on whole characters so a word never ends inside one.
  for (qsizetype i = 0; i < text.size();) {
    // A surrogate pair is encoded as one unit, since its halves have no valid encoding alone.
    qsizetype len = (text[i].isHighSurrogate() && i + 1 < text.size()) ? 2 : 1;
    const QByteArray bytes = encode(text.mid(i, len), charset);
    if (!chunk.isEmpty() && chunk.size() + bytes.size() > maxBytes) {
      words << head + base64Encode(chunk) + "?=";
      chunk.clear();
      maxBytes = fullBytes;
    }
    chunk += bytes;
    i += len;
  }
  // Empty text still yields one word, with nothing between its marks.
  if (!chunk.isEmpty() || words.isEmpty()) words << head + base64Encode(chunk) + "?=";
  return words.join("\r\n ");
}

QByteArray rfc5322Date(const QDateTime& dt) {
  static const char* const days[] = {"Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun"};
  static const char* const months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                       "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  const QDate d = dt.date();
  const QTime t = dt.time();
  // Minutes, with the sign split off so that division works on a positive number: -210 gives
  // "-0330".
  const int off = dt.offsetFromUtc() / 60;
  const int a = std::abs(off);
  return QStringLiteral("%1, %2 %3 %4 %5:%6:%7 %8%9%10")
      .arg(days[d.dayOfWeek() - 1])
      .arg(d.day())
      .arg(months[d.month() - 1])
      .arg(d.year())
      .arg(t.hour(), 2, 10, QChar('0'))
      .arg(t.minute(), 2, 10, QChar('0'))
      .arg(t.second(), 2, 10, QChar('0'))
      .arg(off < 0 ? '-' : '+')
      .arg(a / 60, 2, 10, QChar('0'))
      .arg(a % 60, 2, 10, QChar('0'))
      .toLatin1();
}

QByteArray buildMime(const MimeMessage& m) {
  const QByteArray cs = m.charset.isEmpty() ? QByteArray("windows-1251") : m.charset;
  QByteArray h;
  const QString fromAddr = oneLine(m.fromAddress).trimmed();
  const QString fromName = oneLine(m.fromName).trimmed();
  h += "From: ";
  if (fromName.isEmpty())
    h += "<" + fromAddr.toUtf8() + ">";
  else if (plainAscii(fromName))
    h += quoted(fromName) + " <" + fromAddr.toUtf8() + ">";
  else
    h += encodeWords(fromName, bestCharset(fromName)) + " <" + fromAddr.toUtf8() + ">";
  h += "\r\n";
  QList<QByteArray> to;
  for (const QString& a : m.to) to << oneLine(a).trimmed().toUtf8();
  // The space after each line break marks the next address as a continuation of the same header.
  h += "To: " + to.join(",\r\n ") + "\r\n";
  const QString subject = oneLine(m.subject);
  // 9 is the length of "Subject: ".
  h += "Subject: " + (plainAscii(subject) ? subject.toLatin1() : encodeWords(subject, cs, 9)) + "\r\n";
  if (m.date.isValid()) h += "Date: " + rfc5322Date(m.date) + "\r\n";
  if (!m.messageId.isEmpty()) h += "Message-ID: <" + oneLine(QString::fromLatin1(m.messageId)).toLatin1() + ">\r\n";
  h += "MIME-Version: 1.0\r\n";

  QString body = m.body;
  // CRLF is reduced first; otherwise its CR would become a second line feed and double the line
  // breaks.
  body.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace('\r', '\n');
  const QByteArray bodyBytes = encode(body.split('\n').join(QStringLiteral("\r\n")), cs);
  // Carries its own headers and the blank line after them, so it can follow either the message
  // headers directly or a boundary line.
  const QByteArray textPart = "Content-Type: text/plain; charset=\"" + cs +
                              "\"\r\nContent-Transfer-Encoding: base64\r\n\r\n" + base64Lines(bodyBytes);
  if (m.attachments.empty()) return h + textPart;

  QByteArray boundary = m.boundary;
  if (boundary.isEmpty()) {
    QByteArray seed = m.subject.toUtf8() + m.messageId + rfc5322Date(m.date);
    for (const auto& a : m.attachments) seed += md5(a.data);
    boundary = "----=_Part_" + md5Hex(seed);
  }
  QByteArray out = h + "Content-Type: multipart/mixed; boundary=\"" + boundary + "\"\r\n\r\n";
  out += "This is a multi-part message in MIME format.\r\n";
  // Base64 has no hyphen, so no encoded line can pass for a boundary. The next boundary must start
  // a line, which relies on base64Lines ending its output with a line break.
  out += "--" + boundary + "\r\n" + textPart;
  for (const auto& a : m.attachments) {
    const QString name = oneLine(a.fileName);
    const QByteArray type = a.contentType.isEmpty() ? QByteArray("application/octet-stream") : a.contentType;
    out += "--" + boundary + "\r\n";
    out += "Content-Type: " + type + ";\r\n name=" +
           (plainAscii(name) && !name.contains('"') ? quoted(name) : "\"" + encodeWords(name, "UTF-8", 7) + "\"") +
           "\r\n";
    out += "Content-Transfer-Encoding: base64\r\n";
    out += "Content-Disposition: attachment;\r\n " + fileNameParams(name) + "\r\n\r\n";
    out += base64Lines(a.data);
  }
  // The two hyphens after the boundary mark the end of the last part.
  out += "--" + boundary + "--\r\n";
  return out;
}

}  // namespace lmw::net
