#include "print/forms/BlankHtml.h"

#include <QRegularExpression>

#include "base/text/CodePage.h"

namespace lmw {

QString BlankHtmlText(const QByteArray& page) {
  if (page.startsWith("\xEF\xBB\xBF")) return QString::fromUtf8(page.mid(3));
  static const QRegularExpression charset(QStringLiteral(R"(charset\s*=\s*["']?\s*utf-?8)"),
                                          QRegularExpression::CaseInsensitiveOption);
  // Only the head can declare it: the first kilobytes, read as Latin-1.
  if (charset.match(QString::fromLatin1(page.left(4096))).hasMatch()) return QString::fromUtf8(page);
  return cp::fromCp1251(page);
}

}  // namespace lmw
