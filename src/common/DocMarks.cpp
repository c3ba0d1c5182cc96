/*
 * Builds the Russian state texts of a document header, each function overwriting the caller's
 * string.
 */
#include "common/DocMarks.h"

namespace lmw {

// The saved state shows only when it is missing: posted but unsaved gives " * склад-ДА *
// запись-НЕТ *".
void DocStateMarkFull(bool posted, bool saved, QString& mark) {
  mark = QStringLiteral(" * ") + (posted ? QStringLiteral("склад-ДА *") : QStringLiteral("склад-НЕТ *"));
  if (!saved) mark += QStringLiteral(" запись-НЕТ *");
}

void DocStateMarkShort(bool posted, bool saved, QString& mark) {
  mark = QStringLiteral(" * ") + (posted ? QStringLiteral("ск.=Д *") : QStringLiteral("ск.=Н *"));
  if (!saved) mark += QStringLiteral(" зап.=Н *");
}

// Counter 1 is posting 1, 2 is cancellation 1 and 3 is posting 2 (3 / 2 + 1). Negative values are
// shown as they are.
void DocProvStateText(int32_t n, QString& text) {
  if (n == 0)
    text = QStringLiteral(" документ не проводился");
  else if (n < 0)
    text = QString::number(n);
  else if (n % 2 == 1)
    text = QStringLiteral(" документ проведен (") + QString::number(n / 2 + 1) + QLatin1Char(')');
  else
    text = QStringLiteral(" документ отменен (") + QString::number(n / 2) + QLatin1Char(')');
}

}  // namespace lmw
