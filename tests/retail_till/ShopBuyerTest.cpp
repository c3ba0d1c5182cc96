// The tills' buyer, the look at the stored invoice under the rights, the
// black list of variant 3, and the plain receipt on the PDF printer.
#include <QJsonObject>
#include <QProcess>

#include "TillFixture.h"
#include "base/messages/MessageCatalog.h"
#include "clients/KlientLookups.h"
#include "platform/printer/PdfPrinter.h"
#include "platform/printer/Printer.h"
#include "shell/WindowRegistry.h"
#include "store/records/RecordsLists.h"

namespace lmw::test {
namespace {

// A window not built yet: keeps what it was asked.
struct Pending : QObject, shell::PendingPresets {
  // Borrowed from the test, which must keep the list alive until this object is destroyed.
  QStringList* sink = nullptr;
  ~Pending() override {
    // The calls are handed over only on destruction, so the test can still read them once the
    // window object is gone.
    if (sink) *sink = invoked;
  }
};

// Adds two clients to the till's goods, and only 1006 gets an organisation code of its own.
// DefOrgCode is 1, so an organisation of 2 on a sale can only come from that card.
class ShopBuyer : public TillFile {
 protected:
  void SetUp() override {
    TillFile::SetUp();
    source.add(1005, QStringLiteral("Ромашка"));
    source.add(1006, QStringLiteral("Лютик"));
    Pk c = source.cards[1006];
    c.setOrgCode(103);
    source.cards[1006] = c;
    globals().DefOrgCode = 1;
  }
  void TearDown() override {
    // The picker is a shared hook and may hold a lambda that refers to a test's local variables,
    // so it is emptied after every test.
    klientPicker() = nullptr;
    TillFile::TearDown();
  }
  int seen(int code) const {
    int c = 0;
    // A journal entry counts only when its whole text equals the catalogue's; each match adds 1.
    for (const MsgRequest& r : boxes.rec.journal) c += r.text == QString::fromUtf16(FindMessage(code)->text);
    return c;
  }
};

TEST_F(ShopBuyer, VariantTwoTakesTheBuyerAndItsOrganisation) {
  TShopSale2 v;
  v.Open();
  int askedView = 0;
  klientPicker() = [&](int view, int32_t) {
    askedView = view;
    return 1006;
  };
  v.BKlClick();
  EXPECT_EQ(askedView, 3);  // the retail buyer has no group above 100
  EXPECT_EQ(v.zn.kod(), 1006);
  EXPECT_EQ(v.LabKl, QStringLiteral("Лютик"));
  EXPECT_EQ(v.zn.org_code(), 2);  // the card's organisation 103 - 101
  // 555 is on no card added here, so the sale must keep 1006 from the choice before.
  klientPicker() = [](int, int32_t) { return 555; };  // not a client: nothing changes
  v.BKlClick();
  EXPECT_EQ(v.zn.kod(), 1006);
  ASSERT_TRUE(v.CodeEnter(QStringLiteral("4600002")));
  // One 4600002 costs 50, so the money just covers the total and the sale is stored.
  v.MoneyText = QStringLiteral("50");
  v.FiscalDoc();
  ASSERT_EQ(headers().size(), 1u);
  EXPECT_EQ(headers()[0].kod(), 1006);
  ASSERT_EQ(payments().size(), 1u);
  EXPECT_EQ(payments()[0].KodI(), 1006);
  EXPECT_EQ(payments()[0].NameI(), QStringLiteral("Лютик"));
  EXPECT_EQ(v.zn.kod(), 1001);  // the next sale is the retail buyer's again
}

TEST_F(ShopBuyer, VariantTwoOpensTheStoredInvoiceOnlyWithTheRights) {
  TShopSale2 v;
  v.Open();
  // Set by hand, so no sale has to be stored first; the same 12 must come back in Find(3,12).
  v.OldDocNom = 12;
  globals().FlagVideoS = true;
  EXPECT_FALSE(v.BVideoDocClick());
  EXPECT_EQ(seen(201), 1);
  globals().FlagVideoS = false;
  shell::WindowRegistry& reg = shell::windowRegistry();
  QStringList invoked;
  reg.setPendingFactory([&](const shell::WindowRequest& r) -> QObject* {
    auto* p = new Pending;
    p->className = r.className;
    p->sink = &invoked;
    return p;
  });
  EXPECT_TRUE(v.BVideoDocClick());
  EXPECT_EQ(invoked, QStringList{QStringLiteral("Find(3,12)")});
  // The factory writes to this test's local list, so it must not outlast the test.
  reg.setPendingFactory(nullptr);
}

TEST_F(ShopBuyer, VariantThreeRefusesABlackListedBuyer) {
  {
    TypedFile<TSale> f(fileTable().fbl);
    // Starts the list empty, so 1005 is its only entry and 1006 can pass below.
    f.rewrite();
    TSale r;
    r.setCode(1005);
    r.setName(QStringLiteral("Ромашка"));
    f.append(r);
    f.close();
  }
  TShopSale3 v;
  v.Open();
  klientPicker() = [](int, int32_t) { return 1005; };
  v.SetKl();
  EXPECT_EQ(seen(217), 1);
  EXPECT_EQ(v.zn.kod(), 1001);
  // After the refusal the label still shows the retail buyer by number, and the same till then
  // accepts 1006.
  EXPECT_EQ(v.LabKl, QStringLiteral("*** 1001 ***"));
  klientPicker() = [](int, int32_t) { return 1006; };
  v.SetKl();
  EXPECT_EQ(v.zn.kod(), 1006);
  EXPECT_EQ(v.LabKl, QStringLiteral("Лютик"));
}

TEST_F(ShopBuyer, ThePlainReceiptPrintsTheLinesAndTheTotals) {
  QTemporaryDir pdf;
  printer::Printer& p = printer::currentPrinter();
  p.setPdfFolder(pdf.path());
  p.refresh();
  ASSERT_TRUE(p.setPrinterName(QStringLiteral("PDF")));
  globals().FirmName = QStringLiteral("Магазин у дома");
  TShopSale s;
  s.Open();
  ASSERT_TRUE(s.CodeEnter(QStringLiteral("4600001")));
  ASSERT_TRUE(s.CodeEnter(QStringLiteral("4600001")));
  ASSERT_TRUE(s.CodeEnter(QStringLiteral("4600002")));
  // Two loaves at 30 and one juice at 50 make 110; from 200 the change is 90. Both figures are
  // looked for in the printed text.
  s.PrintC(2, 200);
  const auto jobs = printer::readPdfJournal(pdf.path());
  ASSERT_EQ(jobs.size(), 1u);
  QProcess t;
  t.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), jobs[0].value("file").toString(), "-"});
  t.waitForFinished(30000);
  const QString text = QString::fromUtf8(t.readAllStandardOutput());
  EXPECT_TRUE(text.contains(QStringLiteral("Магазин у дома"))) << text.toStdString();
  EXPECT_TRUE(text.contains(QStringLiteral("Хлеб"))) << text.toStdString();
  EXPECT_TRUE(text.contains(QStringLiteral("Итого...110"))) << text.toStdString();
  EXPECT_TRUE(text.contains(QStringLiteral("Сдача...90"))) << text.toStdString();
  // The printer object is shared and the temporary folder goes away with this test, so the folder
  // setting is cleared.
  p.setPdfFolder({});
  p.refresh();
}

}  // namespace
}  // namespace lmw::test
