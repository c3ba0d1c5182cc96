// The sales efficiency of a client group over three months on the embedded
// engine (tests/reports/fixture/tempkl.json moved into the database): its
// months, sums and counts, the typed pay and compensation kept in ZPTORG
// (read back by isql-fb) and shown again, and the window from its menu row.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QCoreApplication>
#include <QDateEdit>
#include <QFile>
#include <QProcess>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>

#include "base/Dates.h"
#include "base/messages/MessageBox.h"
#include "db/DataMod.h"
#include "reports/ReportsFixture.h"
#include "reports/sales/statistics/SalePerf.h"
#include "reports/sales/SalesTestSupport.h"
#include "reports/sales/hits/ui/FormHitSale.h"
#include "reports/sales/statistics/ui/FormRepSalePerf.h"
#include "reports/stock/StockTestSupport.h"
#include "shell/WindowRegistry.h"
#include "shell/menu/MainMenuTable.h"

namespace lmw {
namespace saleperf_test {

using namespace reports;

// Exercises the three-month sales report against an embedded database, both through the report
// object and through its window. Tests on the fixture call load() first: it writes the JSON store
// as files, has them moved into the database and then builds the client directory. Amounts typed
// into the window's grid go to ZPTORG, which zptorg() reads through a separate isql-fb process,
// dropping this process's connection meanwhile. The last test stands outside the fixture and
// checks the refusal in file mode.
class SalePerfSql : public test::StockSql {
 protected:
  void load() {
    test::writeSalesStore("tempkl.json");
    test::moveClientsWithoutAccounts();
    moveStore();
    dir = std::make_unique<test::KlientDirectory>();
  }
  // The rows of ZPTORG as isql-fb lists them: "KOD ZPSUM DD.MM.YYYY" lines.
  QStringList zptorg() {
    // The script holds the connection password; the temporary directory and the script in it are
    // removed when the function returns.
    QTemporaryDir tmp;
    const QString sql = tmp.filePath(QStringLiteral("q.sql"));
    // The cast fixes two decimals, and EXTRACT gives day and month without leading zeros, so 1
    // March reads 1.3.2024. ORDER BY makes the list comparable as a whole.
    test::writeFile(sql, QStringLiteral("CONNECT '%1' USER '%2' PASSWORD '%3';\n"
                                        "SET LIST OFF; SET HEADING OFF;\n"
                                        "SELECT KOD, CAST(ZPSUM AS NUMERIC(15,2)), EXTRACT(DAY FROM DAT) || '.' || "
                                        "EXTRACT(MONTH FROM DAT) || '.' || EXTRACT(YEAR FROM DAT) FROM ZPTORG ORDER BY KOD, DAT;\n")
                             .arg(db.params.path, db.params.user, db.params.password)
                             .toUtf8());
    DataMod().DisConnectDB();  // the engine file is opened by one process at a time
    QProcess p;
    p.start(QStringLiteral("isql-fb"), {QStringLiteral("-q"), QStringLiteral("-i"), sql});
    p.waitForFinished(60000);
    const QString out = QString::fromLocal8Bit(p.readAllStandardOutput());
    // Reconnects before returning, so the caller can open a window and run the report again.
    DataMod().ConnectDB();
    QStringList rows;
    for (const QString& l : out.split(QLatin1Char('\n'))) {
      // isql-fb pads its columns; collapsing the runs of blanks leaves one space between fields.
      const QString t = l.simplified();
      if (!t.isEmpty()) rows << t;
    }
    return rows;
  }
  std::unique_ptr<test::KlientDirectory> dir;
};

TEST_F(SalePerfSql, ThreeMonthsOfAGroupAndOfAllClients) {
  load();
  TRepSalePerf r;
  // Column 3 is the month of the given date and columns 1 and 2 the two before it, so 17 March
  // gives January to March.
  r.RunRep(EncodeDateSafe(17, 3, 24), 101);
  EXPECT_EQ(r.Cell(0, 1), QStringLiteral("январь"));
  EXPECT_EQ(r.Cell(0, 3), QStringLiteral("март"));
  // Group 101 (clients 1001 and 1004): 31.01, 28.02 and 02.03 (another account).
  EXPECT_EQ(r.Okb, 2);
  for (int i = 1; i <= 3; ++i) {
    EXPECT_EQ(r.DocCount[size_t(i)], 1) << i;
    EXPECT_EQ(r.Active[size_t(i)], 1) << i;
  }
  EXPECT_DOUBLE_EQ(r.SumZ[1], 14);
  EXPECT_DOUBLE_EQ(r.SumZ[2], 12);
  EXPECT_DOUBLE_EQ(r.SumR[2], 20);
  EXPECT_DOUBLE_EQ(r.SumZ[3], 21);
  EXPECT_DOUBLE_EQ(r.SumR[3], 35);
  EXPECT_EQ(r.SKUCount[1], 2);
  EXPECT_EQ(r.SKUCount[2], 1);
  // Agrees with (20 - 12) / 12 * 100 = 66.67 from February's SumR and SumZ.
  EXPECT_EQ(r.Cell(4, 2), QStringLiteral("66.67"));
  EXPECT_EQ(r.Cell(11, 3), QStringLiteral("35.00"));
  // January: November and December of the year before; no sales there.
  r.RunRep(EncodeDateSafe(1, 1, 24), -1);
  EXPECT_EQ(r.Cell(0, 1), QStringLiteral("ноябрь"));
  EXPECT_EQ(r.Cell(0, 2), QStringLiteral("декабрь"));
  EXPECT_EQ(r.Cell(0, 3), QStringLiteral("январь"));
  EXPECT_EQ(r.Okb, 0);  // " (все)"
  // The same object counted one document in this column on the first run, so a run must not carry
  // over old figures.
  EXPECT_EQ(r.DocCount[1], 0);
  // With no sales in the month the cell reads 0.00, though there is nothing to divide by.
  EXPECT_EQ(r.Cell(4, 1), QStringLiteral("0.00"));
  EXPECT_EQ(r.Cell(11, 1), QStringLiteral("0.00"));
  // January 2024, column 1 of the first run, is column 3 here.
  EXPECT_EQ(r.DocCount[3], 1);
}

TEST_F(SalePerfSql, TypedPayIsKeptAndShownOnReopening) {
  load();
  shell::WindowRegistry reg;
  registerSalesWindows(reg);
  const shell::MenuRow* row = shell::FindMenuRow(QStringLiteral("MenuSalesPerformance"));
  ASSERT_NE(row, nullptr);
  // Builds the window as its menu row would, passing -1, the choice of all clients; the caller
  // owns the result.
  auto open = [&] {
    return std::unique_ptr<QObject>(
        reg.create({QString::fromLatin1(row->cls), row->subsystem, QString(), nullptr, {QVariant(-1)}}));
  };
  std::unique_ptr<QObject> o = open();
  auto* w = qobject_cast<TFormRepSalePerf*>(o.get());
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->ComBoxKl->itemText(0), QStringLiteral(" (все)"));
  EXPECT_GE(w->ComBoxKl->findText(QStringLiteral("(нет)  Оптовики [101]")), 0);
  // Before a run the pay cells take nothing.
  EXPECT_FALSE(w->SGRep->item(5, 1)->flags() & Qt::ItemIsEditable);
  w->DTPSel->setDate(QDate(2024, 3, 1));
  w->ButRef->click();
  ASSERT_TRUE(w->SGRep->item(5, 1)->flags() & Qt::ItemIsEditable);
  EXPECT_FALSE(w->SGRep->item(6, 1)->flags() & Qt::ItemIsEditable);
  // Typed key by key: each keystroke is stored, the last is the whole amount.
  for (const char* t : {"1", "12", "120", "1200"}) w->SGRep->item(5, 3)->setText(QString::fromLatin1(t));
  w->SGRep->item(7, 3)->setText(QStringLiteral("300"));
  w->SGRep->item(7, 2)->setText(QStringLiteral("abc"));  // not a number: the previous value stays
  EXPECT_EQ(w->SGRep->item(5, 3)->text(), QStringLiteral("1200"));
  EXPECT_DOUBLE_EQ(w->Rep->SumPay[3], 1200);
  EXPECT_DOUBLE_EQ(w->Rep->SumRepar[2], 0);
  // Destroys the window before zptorg() drops the connection. The pointer w dangles from here
  // until it is set again from the second window.
  o.reset();
  // Row 5 is kept under KOD -1, the selection's code, and row 7 under 999999, both dated the first
  // of the month. Four keystrokes leave one record, so each store replaces the last, and the
  // rejected "abc" leaves none.
  EXPECT_EQ(zptorg(), (QStringList{QStringLiteral("-1 1200.00 1.3.2024"), QStringLiteral("999999 300.00 1.3.2024")}));
  o = open();
  w = qobject_cast<TFormRepSalePerf*>(o.get());
  w->DTPSel->setDate(QDate(2024, 3, 1));
  w->ButRef->click();
  // An amount read back is formatted with a no-break space between thousands, unlike the plain
  // 1200 left in the cell after typing.
  EXPECT_EQ(w->SGRep->item(5, 3)->text(), QStringLiteral("1") + QChar(0x00A0) + QStringLiteral("200.00"));
  EXPECT_EQ(w->SGRep->item(7, 3)->text(), QStringLiteral("300.00"));
  // A month with no record in ZPTORG shows zero.
  EXPECT_EQ(w->SGRep->item(5, 1)->text(), QStringLiteral("0.00"));
  const QString folder = qEnvironmentVariable("LMW_WALK_SHOTS");
  if (!folder.isEmpty()) {
    w->show();
    // Lets pending layout and paint events run before the window is grabbed.
    QCoreApplication::processEvents();
    w->grab().save(folder + QStringLiteral("/saleperf.png"));
  }
}

TEST_F(SalePerfSql, AFailedStoreSaysSoAndKeepsTheStoredValue) {
  load();
  TFormRepSalePerf w(nullptr, 101);
  EXPECT_EQ(w.ComBoxKl->currentData().toInt(), 101);
  w.DTPSel->setDate(QDate(2024, 3, 1));
  w.ButRef->click();
  // Created after the run, so the journal holds just the messages of the failed store.
  ScopedRecordingPresenter boxes;
  // The database gone: the writer reconnects and fails.
  DataMod().DisConnectDB();
  // The changed name points the writer's reconnect at a database that does not exist; the real one
  // is kept to be put back.
  const QString name = globals().SQLDBName;
  globals().SQLDBName = name + QStringLiteral(".gone");
  w.SGRep->item(5, 2)->setText(QStringLiteral("500"));
  ASSERT_EQ(boxes.rec.journal.size(), 1);
  EXPECT_TRUE(boxes.rec.journal[0].text.startsWith(QStringLiteral("Сумма не сохранена"))) << boxes.rec.journal[0].text.toStdString();
  // Both the cell and the report's own figure must return to the stored zero, or the window would
  // show 500 that was never saved.
  EXPECT_EQ(w.SGRep->item(5, 2)->text(), QStringLiteral("0.00"));
  EXPECT_DOUBLE_EQ(w.Rep->SumPay[2], 0);
  // The name is global and outlives this test, so it is restored before reconnecting.
  globals().SQLDBName = name;
  DataMod().ConnectDB();
}

TEST(SalePerf, InFileModeTheRunSaysItNeedsTheDatabase) {
  test::ReportEnv env;
  globals().FlagSQL = false;
  TFormRepSalePerf w;
  // Drops earlier messages, so the count of one below belongs to the click alone.
  env.boxes.rec.clear();
  w.ButRef->click();
  ASSERT_EQ(env.boxes.rec.journal.size(), 1);
  EXPECT_EQ(env.boxes.rec.journal[0].text, QStringLiteral("Отчет строится только в режиме SQL."));
  // A refused run does not count as a run, and the pay cells therefore stay read-only.
  EXPECT_FALSE(w.Rep->HasRun);
  EXPECT_FALSE(w.SGRep->item(5, 1)->flags() & Qt::ItemIsEditable);
}

}  // namespace saleperf_test
}  // namespace lmw
