#pragma once
// What the order tests share: the 9x7 order workbooks, written by openpyxl
// (".xlsx") or xlwt (".xls") as the chain's programs would write them, and
// the lines of a stored invoice as the editor core finds it.
#include <gtest/gtest.h>

#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <vector>

#include "common/StGCollect.h"
#include "docs/cash/NaklNal.h"
#include "exchange/orders/batch/AutoBatch.h"
#include "model/docs/NkElem.h"
#include "platform/printer/PdfPrinter.h"
#include "platform/printer/Printer.h"
#include "store/FileTable.h"
#include "store/records/RecordsDocs.h"
#include "store/TypedFile.h"

namespace lmw::test {

// Runs a Python snippet; its standard output.
inline QString python(const QString& code, const QStringList& args = {}) {
  QProcess p;
  p.start(QStringLiteral("/usr/bin/python3"), QStringList{QStringLiteral("-c"), code} + args);
  p.waitForFinished(60000);
  EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
  return QString::fromUtf8(p.readAllStandardOutput());
}

// A 9x7 order workbook: D4 the shop, rows (number, name, quantity, price,
// bar code); an ".xls" name is written by xlwt, others by openpyxl.
struct Row {
  QString no, name, kol, cen, bar;
};
inline void writeWorkbook(const QString& path, const QString& shop, const std::vector<Row>& rows) {
  QString lines;
  for (const Row& r : rows)
    lines += QStringLiteral("put([%1, None, None, '%2', %3, None, %4, None, None, None, '%5'])\n")
                 .arg(r.no, r.name, r.kol, r.cen, r.bar);
  const bool xls = path.endsWith(QLatin1String(".xls"));
  const QString head =
      xls ? QStringLiteral("import xlwt,sys\nwb=xlwt.Workbook()\nws=wb.add_sheet('Заказ')\nrow=[0]\n"
                           "def put(v):\n  for c,x in enumerate(v):\n    if x is not None: ws.write(row[0],c,x)\n"
                           "  row[0]+=1\n"
                           "for i in range(3): put(['шапка'])\nws.write(3,3,sys.argv[2])\nput(['№'])\n")
          : QStringLiteral("import openpyxl,sys\nwb=openpyxl.Workbook()\nws=wb.active\nput=ws.append\n"
                           "for i in range(3): put(['шапка'])\nws['D4']=sys.argv[2]\nput(['№'])\n");
  python(head + lines + QStringLiteral("wb.save(sys.argv[1])\n"), {path, shop});
}

// The lines of invoice n as the cash-mode invoice core finds it.
inline std::vector<Prihod_2> invoiceLines(int32_t n) {
  TStGCollect baza, body;
  TNaklNal nk(QStringLiteral("FormNaklNal"), &baza, &body);
  nk.Find(3, n);
  std::vector<Prihod_2> out;
  for (int i = 0; i < nk.StGBody().Count(); ++i) out.push_back(nk.BodyItem(i)->tl);
  return out;
}

// The invoice headers of the data folder, in file order.
inline std::vector<Naklad_1> storedHeaders() {
  TypedFile<Naklad_1> hz(fileTable().nz_a);
  hz.open();
  auto v = hz.readMany(0, hz.count());
  hz.close();
  return v;
}

// A batch print to the PDF printer: the documents printed, the log lines,
// and each job's text as pdftotext reads it.
struct PrintedBatch {
  int count = 0;
  QStringList log, texts;
};
inline PrintedBatch printBatch(orders::AutoPrintOptions o) {
  PrintedBatch out;
  QTemporaryDir pdf;
  printer::currentPrinter().setPdfFolder(pdf.path());
  printer::currentPrinter().refresh();
  EXPECT_TRUE(printer::currentPrinter().setPrinterName(QStringLiteral("PDF")));
  o.log = [&out](const QString& l) { out.log << l; };
  out.count = orders::PrintDocuments(o);
  const auto jobs = printer::readPdfJournal(pdf.path());
  printer::currentPrinter().setPdfFolder({});
  printer::currentPrinter().refresh();
  for (const auto& j : jobs) {
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {j.value(QStringLiteral("file")).toString(), QStringLiteral("-")});
    p.waitForFinished(30000);
    out.texts << QString::fromUtf8(p.readAllStandardOutput()).trimmed();
  }
  return out;
}

}  // namespace lmw::test
