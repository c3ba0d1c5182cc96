#pragma once
// Builds an Internet message (RFC 5322 with MIME) byte for byte: a text body
// and file attachments, all in base64, with non-ASCII subjects and names as
// RFC 2047 encoded words and file names as RFC 2231 parameters.
#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <vector>

namespace lmw::net {

struct MimeAttachment {
  QString fileName;        // the name the receiver sees, without folders
  QByteArray contentType;  // "application/pdf"; empty: application/octet-stream
  QByteArray data;
};

struct MimeMessage {
  QString fromAddress;
  QString fromName;
  QStringList to;
  QString subject;
  QString body;                         // lines separated by "\n" or "\r\n"
  QByteArray charset = "windows-1251";  // of subject and body: "windows-1251" or "utf-8"
  QDateTime date;
  QByteArray messageId;  // without the angle brackets; empty: none
  QByteArray boundary;   // empty: derived from the contents
  std::vector<MimeAttachment> attachments;
};

QByteArray buildMime(const MimeMessage& m);

// The text in the charset, or utf-8 when windows-1251 cannot hold it all.
QByteArray bestCharset(const QString& text);
// "=?cs?B?...?=" words joined by CR LF + blank, so that no line grows past
// 76 characters; the first word leaves room for firstLineUsed characters
// already on its line (the header name).
QByteArray encodeWords(const QString& text, const QByteArray& charset, int firstLineUsed = 0);
// RFC 5322 date: "Wed, 16 Dec 2026 18:00:00 +0300".
QByteArray rfc5322Date(const QDateTime& dt);

}  // namespace lmw::net
