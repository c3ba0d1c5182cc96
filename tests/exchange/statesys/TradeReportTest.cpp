// The alcohol trade report on a file store made by the test: batches summed
// by goods, receipt date and price, receipt numbers from receipts of the
// chosen types whatever their date, the order and the text; the window from
// its menu row.
#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QListWidget>
#include <QPointer>

#include "base/Dates.h"
#include "base/DateTime.h"
#include "docs/DocsFixture.h"
#include "exchange/statesys/alco/TradeReport.h"
#include "exchange/statesys/ui/FormRepAlco.h"
#include "exchange/statesys/ui/FormSBISOptions.h"
#include "shell/WindowRegistry.h"
#include "shell/menu/MainMenu.h"
#include "shell/ParamRec.h"
#include "store/Documents.h"
#include "store/FileTable.h"
#include "store/TypedFile.h"
#include "support/TestUtil.h"

namespace lmw::test {
namespace {

Prihod_2 sold(double nn, const QString& name, double kol, double czg, int32_t batch, int pst = 1002) {
  Prihod_2 t{};
  t.setNn(nn);
  t.setName(name);
  t.setKol(kol);
  t.setCzg(czg);
  t.setDt_pr(batch);
  t.setPst(int16_t(pst));
  return t;
}

class TradeReport : public DocsFile {
 protected:
  alco::TRepAlcoCond cond;
  void SetUp() override {
    DocsFile::SetUp();
    source.add(1002, QStringLiteral("Винзавод"));
    source.add(1003, QStringLiteral("Агат"));
    cond.datb = EncodeDateSafe(1, 3, 24);
    cond.date = EncodeDateSafe(1, 4, 24);
    // Sales: two of one batch at one price, one at another, one of a
    // second batch, one with no quantity, one outside the period, one not
    // written.
    std::vector<std::pair<Naklad_1, std::vector<Prihod_2>>> sales;
    auto inv = [](int n, int d, int m, int prov, bool written) {
      Naklad_1 h{};
      h.setN(n);
      h.setD(uint8_t(d)), h.setM(uint8_t(m)), h.setG(24);
      h.setF1(true);
      h.setF2(written);
      h.setProv(uint8_t(prov));
      return h;
    };
    const int32_t b1 = DMYToPackDate(20, 2, 24), b2 = DMYToPackDate(5, 3, 24);
    sales.push_back({inv(1, 3, 3, 1, true), {sold(11, QStringLiteral("Вино"), 2, 300, b1), sold(11, QStringLiteral("Вино"), 3, 300, b1)}});
    sales.push_back({inv(2, 4, 3, 2, true), {sold(11, QStringLiteral("Вино"), 1, 400, b1), sold(12, QStringLiteral("Коньяк"), 1, 900, b2, 1003)}});
    sales.push_back({inv(3, 5, 3, 1, true), {sold(13, QStringLiteral("Пиво"), 0, 50, b2)}});
    sales.push_back({inv(4, 5, 4, 1, true), {sold(11, QStringLiteral("Вино"), 7, 300, b1)}});
    sales.push_back({inv(5, 6, 3, 1, false), {sold(11, QStringLiteral("Вино"), 9, 300, b1)}});
    TypedFile<Naklad_1> nz(fileTable().nz_a.path);
    TypedFile<Prihod_2> nt(fileTable().nt_a.path);
    nz.rewrite();
    nt.rewrite();
    for (auto& [h, rows] : sales) AppendDocumentAsIs(nz, nt, h, rows);
    nz.close();
    nt.close();
    // Receipts: the wine's batch in February (before the period), type 5;
    // the brandy's of type 6.
    TypedFile<Prihod_1> pz(fileTable().pz_a.path);
    TypedFile<Prihod_2> pt(fileTable().pt_a.path);
    pz.rewrite();
    pt.rewrite();
    auto rec = [](int n, int m, int prov) {
      Prihod_1 h{};
      h.setN(n);
      h.setD(20), h.setM(uint8_t(m)), h.setG(24);
      h.setF1(true);
      h.setF2(true);
      h.setProv(uint8_t(prov));
      return h;
    };
    Prihod_1 r1 = rec(31, 2, 5), r2 = rec(32, 3, 6);
    std::vector<Prihod_2> l1{sold(11, QStringLiteral("Вино"), 100, 0, b1)}, l2{sold(12, QStringLiteral("Коньяк"), 10, 0, b2)};
    AppendDocumentAsIs(pz, pt, r1, l1);
    AppendDocumentAsIs(pz, pt, r2, l2);
    pz.close();
    pt.close();
  }
  static const TRepAlco* row(const alco::TRepAlcoWork& w, double nn, double cen) {
    for (const TRepAlco& r : w.rows)
      if (r.NN == nn && (cen < 0 || r.Cen == cen)) return &r;
    return nullptr;
  }
};

TEST_F(TradeReport, BatchesAreSummedByPriceAndGetTheirReceiptNumbers) {
  alco::TRepAlcoWork w;
  const QString name = w.Work(cond);  // no types marked: every type counts
  EXPECT_EQ(name, QStringLiteral("alco-FormRepAlco.txt"));
  ASSERT_EQ(w.rows.size(), 4u);
  const TRepAlco* wine300 = row(w, 11, 300);
  ASSERT_NE(wine300, nullptr);
  EXPECT_EQ(wine300->Kol, 5);
  EXPECT_EQ(wine300->DocNom, 31);  // a receipt dated before the period
  ASSERT_NE(row(w, 11, 400), nullptr);
  EXPECT_EQ(row(w, 12, -1)->DocNom, 32);
  EXPECT_EQ(row(w, 12, -1)->PostName, QStringLiteral("Агат"));
  EXPECT_FALSE(readFile(globals().DirTemp + QLatin1Char('/') + name).isEmpty());
  // The beer without quantity shows "- " and comes first (no receipt).
  ASSERT_GE(w.rows.size(), 1u);
  EXPECT_EQ(w.rows[0].NN, 13);
  const QStringList lines = w.Print(cond);
  EXPECT_EQ(lines[2], QStringLiteral("  Отчет по торговле алкоголем с 01.03.24 по 01.04.24"));
  EXPECT_TRUE(lines[5].startsWith(QStringLiteral("       0 05.03.24 Пиво")));
  EXPECT_EQ(lines[5].mid(8 + 9 + 1 + 65, 10), QStringLiteral("        - "));
  EXPECT_EQ(lines[6].left(8), QStringLiteral("      31"));

  // The average price joins the two prices of the wine's batch.
  cond.medCen = true;
  w.Work(cond);
  ASSERT_EQ(w.rows.size(), 3u);
  EXPECT_EQ(row(w, 11, -1)->Kol, 6);
  EXPECT_NEAR(row(w, 11, -1)->MedCen(), 1900.0 / 6, 1e-9);
}

TEST_F(TradeReport, OnlyTheChosenTypesCountAndUnnumberedBatchesComeFirstBySupplier) {
  cond.saleTypes = {2};
  cond.receiptTypes = {6};
  alco::TRepAlcoWork w;
  w.Work(cond);
  ASSERT_EQ(w.rows.size(), 2u);
  // The wine's receipt is of another type: no number, listed first.
  EXPECT_EQ(w.rows[0].NN, 11);
  EXPECT_EQ(w.rows[0].DocNom, 0);
  EXPECT_EQ(w.rows[1].DocNom, 32);
  TRepAlco a, b;
  a.PostName = QStringLiteral("Агат");
  b.PostName = QStringLiteral("Винзавод");
  EXPECT_TRUE(alco::TRepAlcoWork::Before(a, b));
  b.DocNom = 1;
  a.DocNom = 2;
  EXPECT_TRUE(alco::TRepAlcoWork::Before(b, a));
}

TEST_F(TradeReport, TheWindowOpensFromItsMenuRow) {
  QWidget mainWin;
  registerStateSysWindows(shell::windowRegistry());
  std::vector<QPointer<QObject>> shown;
  shell::MenuHooks h;
  h.right = [](int) { return true; };
  h.show = [&](QObject* x, bool) { shown.push_back(x); };
  shell::TMainMenu menu(&mainWin, shell::windowRegistry(), std::move(h));
  auto* a = new QAction(QStringLiteral("item"), &mainWin);
  a->setObjectName(QStringLiteral("MenuRepAlco"));
  menu.Actions()[a->objectName()] = a;
  menu.Click(a->objectName(), a);
  ASSERT_FALSE(shown.empty());
  auto* w = qobject_cast<TFormRepAlco*>(shown.back().data());
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->CBoxMedCen->text(), QStringLiteral("Средняя цена продажи"));
  TParamRec& p = CurParamRec();
  const TParamRec kept = p;
  p.db = 1, p.mb = 3, p.gb = 24, p.de = 1, p.me = 4, p.ge = 24;
  w->Work();
  p = kept;
  if (const QByteArray f = qgetenv("LMW_SHOTS"); !f.isEmpty()) {
    w->show();
    w->grab().save(QString::fromLocal8Bit(f) + QStringLiteral("/repalco.png"));
  }
  EXPECT_EQ(w->Core.rows.size(), 4u);
  delete w;
}

}  // namespace
}  // namespace lmw::test
