/*
 * Builds the list as text lines in memory and converts them to Windows-1251 last, so the padding
 * counts characters.
 */
#include "goods/NamedListPrint.h"

#include "base/text/CodePage.h"
#include "base/Globals.h"

namespace lmw::goods {

QByteArray NamedListPrintText(const QString& title, const std::vector<std::pair<int, QString>>& rows) {
  // 48 is the width of a row: three bars, 5 for the code and 40 for the name. A longer code is not
  // cut and makes its row wider.
  const QString rule(48, QLatin1Char('-'));
  QStringList lines{QLatin1Char(' ') + globals().FirmName,
                    title,
                    QString(),
                    rule,
                    QStringLiteral("|") + QStringLiteral("Код ").rightJustified(5) + QLatin1Char('|') +
                        QStringLiteral("Наименование     ").rightJustified(40) + QLatin1Char('|'),
                    rule};
  for (const auto& [code, name] : rows)
    lines << QStringLiteral("|") + QString::number(code).rightJustified(5) + QLatin1Char('|') +
                 name.leftJustified(40, QLatin1Char(' '), true) + QLatin1Char('|');
  lines << rule;
  return cp::toCp1251(lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n"));
}

}  // namespace lmw::goods
