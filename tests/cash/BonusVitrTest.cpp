// The showcase bonus of an accepted invoice on a second embedded database:
// the group percents, last month's turnover and the row of the invoice.
#include <QProcess>
#include <QTemporaryDir>

#include "common/StGCollect.h"
#include "db/VitrFixture.h"
#include "docs/invoices/Nakl.h"
#include "docs/invoices/NaklPrint.h"
#include "model/clients/KlientLookup.h"
#include "store/records/RecordsClient.h"
#include "platform/printer/PdfPrinter.h"
#include "platform/printer/Printer.h"
#include "docs/cash/Bonus.h"
#include "model/docs/NkElem.h"
#include "platform/sys/Clock.h"
#include "store/FileTable.h"
#include "support/StoreFixture.h"

namespace lmw::test {
namespace {

// Runs RunBonus and the invoice print against the bonus tables of the second embedded database.
// SetUp stores a percent for three goods groups and prepares the header of invoice 31 for client
// 1005. A test then fills the body with lines(), stores last month's turnover with turnover(),
// books or cancels the bonus and reads BONUS_INFO back as text. Direct writes through dm are
// followed by a disconnect before the code under test opens the tables.
class BonusVitr : public VitrFixture {
 protected:
  StoreFolder folder{10};
  // Clock and invoice date both lie in March 2024, so the month before is February, the one the
  // turnover is stored for.
  sys::ScopedManualTime time{QDateTime(QDate(2024, 3, 20), QTime(10, 0))};
  TStGCollect baza, body;
  std::unique_ptr<TNakl> nk;
  void SetUp() override {
    VitrFixture::SetUp();
    AssignFileNames();
    dm->UpdateInfoVal(1, QStringLiteral("Bonus"), 1.0);
    dm->UpdateInfoVal(2, QStringLiteral("Bonus"), 1.0);
    dm->UpdateInfoVal(3, QStringLiteral("Bonus"), 2.0);
    dm->DisConnectDB();
    nk = std::make_unique<TNakl>("FormNaklNal", &baza, &body);
    nk->zn.setN(31);
    nk->zn.setKod(1005);
    nk->zn.setD(15), nk->zn.setM(3), nk->zn.setG(24);
  }
  void TearDown() override { DataModVitr().DisConnectDB(); }
  // Replaces the body with one item per pair of group and sum. The quantity is 1, so the price
  // equals the sum of the line.
  void lines(std::vector<std::pair<int, double>> rows) {
    nk->StGBody().FreeAll();
    for (auto [g, sum] : rows) {
      auto e = std::make_unique<TNkElem>();
      e->tl.setS(static_cast<uint8_t>(g));
      e->tl.setKol(1);
      e->tl.setCzg(sum);
      nk->StGBody().Insert(std::move(e));
    }
  }
  void turnover(const QDate& month, double t) {
    dm->UpdateBonusOborot(1005, fromQDate(month), t);
    dm->DisConnectDB();
  }
  QStringList bonusRows() { return rows("SELECT DOC_N, CODE_KL, BONUS_SUM, FLAG_MINUS FROM BONUS_INFO"); }
};

// Groups of the same percent are added before the cut to whole thousands: 600 in group 1 and 700
// in group 2 give 1300, so one thousand counts, while cut separately they would give nothing. The
// turnover then scales the result, here by 0.25, 0.5 or 1.
TEST_F(BonusVitr, AcceptedInvoicesEarnThePercentOfWholeThousandsScaledByTurnover) {
  struct Case {
    std::vector<std::pair<int, double>> rows;
    double T;
    QStringList expected;
  } cases[] = {
      {{{1, 600}, {2, 700}}, 100000, {"31|1005|0.25|0"}},   // 1300 at 1 %: B = 1
      {{{1, 600}, {2, 700}}, 200000.01, {"31|1005|0.5|0"}},
      {{{3, 2500}, {1, 1000}}, 350000, {"31|1005|5|0"}},   // 2 x 2 + 1 x 1, factor 1
      {{{1, 999.99}}, 500000, {}},                         // no whole thousand: no row
  };
  for (const Case& c : cases) {
    // The cases share invoice number 31, so a row left by the case before would spoil the last
    // one, which expects none.
    exec("DELETE FROM BONUS_INFO");
    turnover(QDate(2024, 2, 1), c.T);
    lines(c.rows);
    RunBonus(*nk, true);
    EXPECT_EQ(bonusRows(), c.expected) << c.T;
  }
  RunBonus(*nk, false);  // the cancel removes nothing that is not there
  // The turnover of 500000 from the last case still stands, so 2000 earns a row that the cancel
  // below can remove.
  lines({{1, 2000}});
  RunBonus(*nk, true);
  ASSERT_EQ(bonusRows().size(), 1);
  RunBonus(*nk, false);
  EXPECT_TRUE(bonusRows().isEmpty());
}

// The three-column invoice prints the buyer's showcase bonus: the sum the
// invoice earned and the balance, the thrifty balance (rows paid within two
// days or unpaid) for a client outside the bonus scheme.
TEST_F(BonusVitr, TheThreeColumnPrintShowsTheShowcaseBonusFigures) {
  // Answers with the same card for whatever client is asked, so the test can switch the bonus
  // scheme flag between two prints of one invoice.
  struct OneCard : KlientSource {
    Pk card;
    QString NameKS(int32_t) const override { return QStringLiteral("Покупатель"); }
    int32_t GrupKl(int32_t) const override { return -1; }
    bool CardKS(int32_t, Pk& c) const override {
      c = card;
      return true;
    }
  } source;
  setKlientSource(&source);
  const TDateTime march15 = fromQDate(QDate(2024, 3, 15));
  dm->UpdateBonusInfo(31, 1005, march15, false, 7.5, 0, 0);   // this invoice, unpaid
  // Twenty days before 15 March is 24 February. This row counts towards the full balance of 7.5 +
  // 12.5 = 20, but its late payment keeps it out of the thrifty one, which stays 7.5.
  dm->UpdateBonusInfo(30, 1005, march15 - 20, false, 12.5, 0, 0);
  dm->DisConnectDB();
  exec("UPDATE BONUS_INFO SET MONEY_DAT = '2024-03-10' WHERE DOC_N = 30");  // paid 15 days on
  QTemporaryDir pdf;
  printer::currentPrinter().setPdfFolder(pdf.path());
  printer::currentPrinter().refresh();
  ASSERT_TRUE(printer::currentPrinter().setPrinterName(QStringLiteral("PDF")));
  TNakl inv(QStringLiteral("FormNakl"));
  inv.CreateCore();
  // The header is shared with nk, so the print looks up the bonus of invoice 31.
  inv.zn = nk->zn;
  Prihod_2 t;
  t.setNn(1001);
  t.setName(QStringLiteral("Хлеб"));
  t.setKol(2);
  t.setCzg(30);
  inv.StGBody().Insert(std::make_unique<TNkElem>(TNkElem::Create02(t)));
  QStringList printed;
  for (const bool inScheme : {false, true}) {
    source.card.setFlagBon(inScheme);
    NaklPrint(inv).PrintToPrinter();
    // Both prints go to one folder, so the newest job is the last in the journal.
    const auto jobs = printer::readPdfJournal(pdf.path());
    ASSERT_FALSE(jobs.empty());
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), jobs.back().value(QStringLiteral("file")).toString(),
                                           QStringLiteral("-")});
    p.waitForFinished(30000);
    // Collapsing the white space lets the expected sentence match however pdftotext spaced or
    // broke the line.
    printed << QString::fromUtf8(p.readAllStandardOutput()).simplified();
  }
  printer::currentPrinter().setPdfFolder({});
  printer::currentPrinter().refresh();
  // The source is a local object, so the global pointer to it has to go before the test returns.
  setKlientSource(nullptr);
  EXPECT_TRUE(printed[0].contains(QStringLiteral("Начислено 7.5 баллов. Общее количество баллов 7.5 ."))) << printed[0].toStdString();
  EXPECT_TRUE(printed[1].contains(QStringLiteral("Начислено 7.5 баллов. Общее количество баллов 20 ."))) << printed[1].toStdString();
}

}  // namespace
}  // namespace lmw::test
