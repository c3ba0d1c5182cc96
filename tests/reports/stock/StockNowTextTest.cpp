// The stock reports' text file: every line in Windows-1251 and ending in
// CR LF, whatever the number and the length of the lines.
#include <gtest/gtest.h>

#include <QByteArray>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>

#include "base/text/CodePage.h"
#include "base/Globals.h"
#include "reports/stock/StockNowText.h"

namespace lmw {
namespace {

TEST(StockNowText, EveryLineIsWrittenInItsCodePageEndingInCrLf) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString keptTemp = globals().DirTemp;
  globals().DirTemp = dir.path();
  // No lines, one, many short and long ones past any buffer's size, an
  // empty one, one far longer than the rest and a character the code page
  // lacks.
  for (int count : {0, 1, 5000, 40000}) {
    SCOPED_TRACE(count);
    QStringList lines;
    for (int i = 0; i < count; ++i)
      lines << QStringLiteral("Остаток %1 ").arg(i) + QString(i % 300, QLatin1Char('-')) +
                   (i % 7 == 0 ? QStringLiteral("€✓") : QString());
    if (count > 1) {
      lines[1].clear();
      lines[count / 2] = QString(200000, QChar(u'Ж'));
    }
    QByteArray want;
    for (const QString& l : lines) want += cp::toCp1251(l) + "\r\n";
    reports::WriteStockText(QStringLiteral("ost-test.txt"), lines);
    QFile f(dir.filePath(QStringLiteral("ost-test.txt")));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_TRUE(f.readAll() == want);
  }
  globals().DirTemp = keptTemp;
}

}  // namespace
}  // namespace lmw
