// The route sheets on a data folder the program made itself: the forming
// of the two days' invoices, yesterday's and today's first put on the car
// "Газель [М]", the car report, the sheet saved into the archive as the
// forming window saves it, the archive journal's list with its invoices
// and shares, and on the database the sheet's print list; in file mode,
// then on the folder moved into a new database. Figures worked by hand.
#include <gtest/gtest.h>

#include <QStringList>
#include <QTemporaryDir>

#include "base/Dates.h"
#include "base/Globals.h"
#include "logistics/ProgramFolderLogistics.h"
#include "logistics/routes/MagPath.h"
#include "logistics/routes/PathArchive.h"
#include "logistics/routes/PathInvoices.h"
#include "logistics/routes/PathPrints.h"
#include "logistics/routes/RouteForming.h"
#include "platform/report/Report.h"
#include "reports/ReportsFixture.h"

namespace lmw::test {
namespace {

class ProgramFolderRoutes : public LogisticsProgramFolder {
 protected:
  static QStringList cells(const TRouteForming& f, bool car) {
    QStringList out;
    const size_t n = car ? f.Car.size() : f.Free.size();
    for (size_t r = 0; r < n; ++r) {
      QStringList c;
      for (int col = 0; col <= 8; ++col) c << f.CellText(car, true, false, col, r).trimmed();
      out << c.join('|');
    }
    return out;
  }
  // The forming, the sheet saved and the archive read, on the folder or
  // on the database it was moved into.
  void formAndSave(bool sql);
};

void ProgramFolderRoutes::formAndSave(bool sql) {
  const QString d14 = DateToShortStr(EncodeDateSafe(14, 3, 24)), d15 = DateToShortStr(EncodeDateSafe(15, 3, 24));
  if (sql) {
    ASSERT_NO_FATAL_FAILURE(toDatabase());
  }
  // The forming of 14.03 to 15.03 by delivery date: the three invoices
  // free. By hand: invoice 1, 5 teas: 500 at sale, 300 at purchase
  // prices, 7.5 kg; invoice 2, 3 teas and 2 coffees: 700, 180 + 300 =
  // 480, 4.5 + 1.6 = 6.1 kg; invoice 3, a coffee: 200, 150, 0.8 kg.
  TRouteForming f;
  f.SelCar = kCar;
  f.Load(EncodeDateSafe(14, 3, 24), EncodeDateSafe(16, 3, 24));
  f.RefreshLists();
  ASSERT_EQ(f.Free.size(), 3u);
  ASSERT_TRUE(f.PutOnCar(*f.Free[0]));
  ASSERT_TRUE(f.PutOnCar(*f.Free[1]));
  // Loaded anew, as stored.
  f.Load(EncodeDateSafe(14, 3, 24), EncodeDateSafe(16, 3, 24));
  f.RefreshLists();
  EXPECT_EQ(cells(f, true).join('\n').toStdString(),
            QStringList({"1|" + d14 + "|" + d14 + "|1||500|300|8|Газель [М]",
                         "2|" + d15 + "|" + d15 + "|2|ООО Ромашка|700|480|6|Газель [М]"})
                .join('\n')
                .toStdString());
  EXPECT_EQ(cells(f, false).join('\n').toStdString(),
            ("1|" + d15 + "|" + d15 + "|3|ООО Ромашка|200|150|1|").toStdString());
  // Two invoices of two buyers, 13.6 kg, no volume, both buyers without a
  // point (one point).
  EXPECT_EQ(f.Totals().join('|').toStdString(), "Кол-во документов 2|Вес 13.6|Объем - |Кол-во клиентов 2 (1)");
  const std::vector<TRepOfCar> rep = f.BuildCarReport();
  ASSERT_EQ(rep.size(), 1u);
  QStringList rc;
  for (int col = 1; col <= 10; ++col) rc << TRouteForming::CarReportCell(rep[0], col, QString()).trimmed();
  EXPECT_EQ(rc.join('|').toStdString(), "Газель [М]|2|2|1|0|13.6|1200.00|780.00|-|-");

  // The sheet as the window saves it into the main archive, its trip
  // cost 120 typed.
  TRouteSheetWork work;
  work.Fill(f.SelCar, 0, f.CarInvoices());
  work.Rec.setCost(120);
  QString err;
  ASSERT_TRUE(SaveNewSheet(work.Rec, err)) << err.toStdString();

  // The archive journal of March: the one sheet, of today, car 5, 780 at
  // purchase prices, 420 of markup, the cost 120 and 13.6 kg.
  TMagPath m;
  m.Filter.from = EncodeDateSafe(1, 3, 24);
  m.Filter.to = EncodeDateSafe(1, 4, 24);
  m.Load();
  ASSERT_EQ(m.Rows.size(), 1u);
  EXPECT_EQ(m.CellText(1, 0), d15);
  EXPECT_EQ(m.CellText(2, 0), QStringLiteral("Газель [М]"));
  EXPECT_EQ(m.CellText(7, 0).trimmed(), QStringLiteral("780.00"));
  EXPECT_EQ(m.CellText(8, 0).trimmed(), QStringLiteral("420.00"));
  EXPECT_EQ(m.CellText(10, 0).trimmed(), QStringLiteral("120.00"));
  EXPECT_EQ(m.CellText(13, 0).trimmed(), QStringLiteral("14"));
  EXPECT_EQ(m.ColumnSum(7), 780);
  // Its text print: the sheet's line and the totals line, 780 at purchase
  // prices, 420 of markup, no run, the cost 120 and nothing else, 120 of
  // 780 = 15.4 % of costs.
  const QStringList print = PathListLines(m, PathPrintHead{});
  const std::vector<double> figures{780, 420, 0, 120, 0, 15.4};
  int sheetLines = 0;
  for (const QString& l : print)
    if (l.trimmed().startsWith(d15)) {
      ++sheetLines;
      EXPECT_EQ(cellFigures(l, 91, {12, 12, 12, 12, 12, 12}), figures) << l.toStdString();
    }
  EXPECT_EQ(sheetLines, 1) << print.join('\n').toStdString();
  ASSERT_GE(print.size(), 3);
  EXPECT_EQ(cellFigures(print[print.size() - 4], 91, {12, 12, 12, 12, 12, 12}), figures)
      << print.join('\n').toStdString();
  const QString text = m.InvoiceText(0, false);
  EXPECT_EQ(text, QStringLiteral(";1;2;"));

  // Its invoices: at purchase prices and markup, the buyers with no team
  // or district: one share of the whole.
  TPathInvoices inv;
  inv.Load(text);
  QStringList ic;
  for (size_t r = 0; r < inv.Items.size(); ++r) {
    QStringList c;
    for (int col = 1; col <= 5; ++col) c << inv.CellText(col, r).trimmed();
    ic << c.join('|');
  }
  EXPECT_EQ(ic.join('\n').toStdString(), QStringList({"1|" + d14 + "|Разовый клиент|300.00|200.00",
                                                      "2|" + d15 + "|ООО Ромашка|480.00|220.00"})
                                              .join('\n')
                                              .toStdString());
  EXPECT_EQ(inv.ShareLines().join('\n').toStdString(), "Всего - 780.00\n\n __ 780.00 __ 100.0%\n\n __ 780.00 __ 100.0%");

  // The print list of the sheet (kept by the database only): both
  // invoices at sale prices.
  TPathPrints p;
  p.Load(m.Rows[0]);
  if (sql) {
    ASSERT_EQ(p.Items.size(), 2u);
    EXPECT_EQ(p.ItemValue(0, QStringLiteral("doc_nom")) + ' ' + p.ItemValue(0, QStringLiteral("doc_sum")),
              QStringLiteral("1 500.00"));
    EXPECT_EQ(p.ItemValue(1, QStringLiteral("doc_nom")) + ' ' + p.ItemValue(1, QStringLiteral("doc_sum")),
              QStringLiteral("2 700.00"));
    // The printed route sheet and the waybill of the buyer's invoice, as
    // pdftotext reads them.
    QTemporaryDir out;
    auto sheet = p.Prepare(PathReport::Sheet);
    ASSERT_NE(sheet, nullptr);
    ASSERT_TRUE(sheet->exportTo(report::ExportFormat::Pdf, out.filePath(QStringLiteral("sheet.pdf"))));
    const QString list = QString::fromUtf8(
        runTool(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), out.filePath(QStringLiteral("sheet.pdf")),
                                              QStringLiteral("-")}));
    for (const QString& t : {QStringLiteral("Маршрутный лист на ") + d15, QStringLiteral("машина (экспедитор) Газель [М]"),
                             QStringLiteral("Разовый клиент"), QStringLiteral("ООО Ромашка"), QStringLiteral("500.00"),
                             QStringLiteral("700.00")})
      EXPECT_TRUE(list.contains(t)) << t.toStdString() << "\n" << list.toStdString();
    ASSERT_TRUE(p.ExportWaybill(out.path(), 1));
    const QString waybill = QString::fromUtf8(runTool(
        QStringLiteral("pdftotext"), {QStringLiteral("-layout"), out.filePath(QStringLiteral("2.pdf")), QStringLiteral("-")}));
    // Its document line and the sheet's weight, 13.6 kg printed whole; the
    // consignee is the card's full name, which a card entered with its name
    // alone leaves blank.
    const QString flat = waybill.simplified();
    for (const QString& t : {QStringLiteral("ТРАНСПОРТНАЯ НАКЛАДНАЯ Дата ") + d15 + QStringLiteral(" № 2"),
                             QStringLiteral("Масса брутто 14"), QStringLiteral("Накладная 2 от ") + d15,
                             QStringLiteral("Тип, марка Газель [М]")})
      EXPECT_TRUE(flat.contains(t)) << t.toStdString() << "\n" << waybill.toStdString();
  } else {
    EXPECT_TRUE(p.Items.empty());
  }
}

TEST_F(ProgramFolderRoutes, TheCarsSheetCarriesItsInvoicesSumsAndWeight) { formAndSave(false); }

TEST_F(ProgramFolderRoutes, TheCarsSheetCarriesItsInvoicesSumsAndWeightOnTheDatabase) { formAndSave(true); }

}  // namespace
}  // namespace lmw::test
