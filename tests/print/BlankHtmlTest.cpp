// The HTML page of a print form read back for the browser page: the forms'
// Windows-1251 unless the page itself declares UTF-8.
#include <gtest/gtest.h>

#include "base/text/CodePage.h"
#include "print/forms/BlankHtml.h"

namespace lmw::test {

TEST(BlankHtml, TheEncodingIsTheFormsUnlessThePageDeclaresUtf8) {
  const QString text = QStringLiteral("Накладная №5");
  struct Case {
    const char* what;
    QByteArray bytes;
  } cases[] = {
      {"plain", cp::toCp1251(QStringLiteral("<p>") + text + QStringLiteral("</p>"))},
      {"declared 1251", cp::toCp1251(QStringLiteral("<meta charset=\"windows-1251\"><p>") + text)},
      {"declared utf-8", QStringLiteral("<meta http-equiv=\"Content-Type\" content=\"text/html; charset=UTF-8\"><p>")
                             .append(text)
                             .toUtf8()},
      {"declared utf8, html5", QStringLiteral("<meta charset='utf8'>").append(text).toUtf8()},
      {"byte order mark", QByteArray("\xEF\xBB\xBF") + text.toUtf8()},
  };
  for (const Case& c : cases) EXPECT_TRUE(BlankHtmlText(c.bytes).contains(text)) << c.what;
  // A page that merely mentions UTF-8 past its head stays Windows-1251.
  const QByteArray late = cp::toCp1251(text + QString(5000, QLatin1Char(' ')) + QStringLiteral("charset=utf-8"));
  EXPECT_TRUE(BlankHtmlText(late).startsWith(text));
}

}  // namespace lmw::test
