/*
 * Turns a sheet into one string of separated fields, encodes it as a whole and writes it through a
 * TempTarget, so the final name appears only after a full write. Each row gets as many fields as
 * the sheet has columns.
 */
#include "platform/office/CsvWriter.h"

#include <QDate>
#include <QFile>

#include "base/text/CodePage.h"
#include "platform/office/FileOut.h"
#include "platform/office/Sheet.h"

namespace lmw::office {

void writeCsv(const Sheet& sheet, const QString& path, QChar sep) {
  QString out;
  for (int r = 0; r < sheet.rowCount(); ++r) {
    const std::vector<Cell>& row = sheet.row(r);
    for (int c = 0; c < sheet.columnCount(); ++c) {
      // The separator comes before the test for a short row, so a row holding only "a" in a sheet
      // of three columns still gives "a;;".
      if (c) out += sep;
      if (c >= static_cast<int>(row.size())) continue;
      const Cell& cell = row[static_cast<size_t>(c)];
      QString v;
      switch (cell.kind) {
        case CellKind::Empty: break;
        case CellKind::Number:
          // The cast drops the time of day: 45000.75 with a full year gives 15.03.2023.
          if (sheet.formatOf(cell).date)  // as the sheet shows it, not its day count
            v = QDate(1899, 12, 30)
                    .addDays(static_cast<qint64>(cell.number))
                    .toString(sheet.formatOf(cell).fullYear ? QStringLiteral("dd.MM.yyyy")
                                                            : QStringLiteral("dd.MM.yy"));
          else
            v = QString::number(cell.number, 'g', 15);
          break;
        case CellKind::Integer: v = QString::number(static_cast<qint64>(cell.number)); break;
        case CellKind::Text:
        case CellKind::Formula: v = cell.text; break;
      }
      if (v.contains(sep) || v.contains(QLatin1Char('"')) || v.contains(QLatin1Char('\n')) ||
          v.contains(QLatin1Char('\r'))) {
        // Quotes are doubled before the outer pair is added, or that pair would be doubled too.
        v.replace(QLatin1String("\""), QLatin1String("\"\""));
        v = QLatin1Char('"') + v + QLatin1Char('"');
      }
      out += v;
    }
    out += QLatin1String("\r\n");
  }
  TempTarget target(path);
  QFile f(target.tempPath());
  const QByteArray bytes = cp::toCp1251(out);
  // QFile buffers its writes, so a full disk may show only at the flush.
  if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size() || !f.flush())
    throw OfficeError(QStringLiteral("Не удалось записать файл %1").arg(path).toStdString());
  f.close();
  target.commit();
}

}  // namespace lmw::office
