#include "common/text/Xml1251.h"

#include <QRegularExpression>
#include <QString>
#include <cstring>
#include <pugixml.hpp>
#include <string>

#include "base/CodePage.h"

namespace lmw {

QByteArray Xml1251Bytes(const pugi::xml_node& tree, const Xml1251Format& format) {
  struct Sink : pugi::xml_writer {
    std::string s;
    void write(const void* data, size_t size) override { s.append(static_cast<const char*>(data), size); }
  } sink;
  tree.print(sink, format.indent, pugi::format_indent | pugi::format_no_declaration, pugi::encoding_utf8);
  const QString text = QString::fromUtf8(sink.s.data(), static_cast<qsizetype>(sink.s.size()));
  const bool lf = std::strcmp(format.eol, "\n") == 0;
  QByteArray out("<?xml version=\"1.0\" encoding=\"windows-1251\"?>");
  out += format.eol;
  out.reserve(out.size() + text.size() + text.size() / 8);
  for (qsizetype i = 0; i < text.size(); ++i) {
    const QChar c = text[i];
    if (c == QLatin1Char('\n') && !lf) {
      out += format.eol;
      continue;
    }
    const char b = cp::toCp1251(c);
    if (b != '?' || c == QLatin1Char('?')) {
      out += b;
      continue;
    }
    // One reference for the whole character, never one per surrogate half
    // (a reader takes those for no character at all).
    char32_t u = c.unicode();
    if (c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate())
      u = QChar::surrogateToUcs4(c, text[++i]);
    out += "&#" + QByteArray::number(static_cast<uint>(u)) + ';';
  }
  return out;
}

QByteArray XmlAsUtf8(const QByteArray& raw, XmlUndeclared undeclared) {
  static const QRegularExpression decl(QStringLiteral(R"(^\s*<\?xml([^>]*?)\?>)"),
                                       QRegularExpression::CaseInsensitiveOption);
  static const QRegularExpression enc(QStringLiteral(R"(\bencoding\s*=\s*["']([^"']*)["'])"),
                                      QRegularExpression::CaseInsensitiveOption);
  // A byte order mark says the encoding better than any declaration.
  if (raw.startsWith("\xEF\xBB\xBF") || raw.startsWith("\xFF\xFE") || raw.startsWith("\xFE\xFF")) return raw;
  // The declaration is ASCII in every single-byte page: one byte, one
  // character, so its offsets hold for the decoded text too.
  const QString head = QString::fromLatin1(raw.left(300));
  const QRegularExpressionMatch d = decl.match(head);
  const QRegularExpressionMatch e = d.hasMatch() ? enc.match(d.captured(1)) : QRegularExpressionMatch();
  if (!e.hasMatch()) return undeclared == XmlUndeclared::Cp1251 ? cp::fromCp1251(raw).toUtf8() : raw;
  const QString name = e.captured(1).toLower();
  QString text;
  if (name == QLatin1String("windows-1251") || name == QLatin1String("cp1251"))
    text = cp::fromCp1251(raw);
  else if (name == QLatin1String("cp866") || name == QLatin1String("ibm866"))
    text = cp::fromCp866(raw);
  else
    return raw;
  const qsizetype at = d.capturedStart(1) + e.capturedStart(1);
  text.replace(at, e.capturedLength(1), QStringLiteral("UTF-8"));
  return text.toUtf8();
}

}  // namespace lmw
