// The till in SQL mode on the embedded engine: the sale as NZ and NT rows
// with the batches' KCC stock written off and the payment as a BALANS row,
// beside the same records in the data folder; a line the database refuses
// leaves no invoice anywhere.
#include "TillFixture.h"
#include "support/SqlFixture.h"
#include "platform/fb/Connection.h"
#include "platform/fb/Transaction.h"

namespace lmw::test {
namespace {

class TillSql : public SqlFixture {
 protected:
  StoreFolder folder{10};
  sys::ScopedManualTime time{QDateTime(QDate(2024, 3, 15), QTime(10, 0))};
  ScopedRecordingPresenter boxes;

  void SetUp() override {
    SqlFixture::SetUp();
    Globals& g = globals();
    g.FlagSQL = true;
    g.FlagVideoS = false;
    g.DefShSkl = 0;
    g.DefShMoney = 100;
    g.SaveMoneyNQ = true;
    g.CurOperCode = 3;
    g.WorkDay = 15, g.WorkMonth = 3, g.WorkYear = 2024;
    installShopJournalRecovery();
    const std::vector<TillGoods> goods{{501, QStringLiteral("Товар 501"), QStringLiteral("501"), 10, 40},
                                       {666, QStringLiteral("Товар 666"), QStringLiteral("666"), 10, 15}};
    writeTillGoods(goods);
    TypedFile<TAccountRec> f(fileTable().balans);
    f.rewrite();
    f.append(TAccountRec());
    f.close();
    // The same cards as batches of the database, with their stock.
    TypedFile<Baz> baza(fileTable().baza);
    baza.open();
    for (int i = 1; i <= 2; ++i) {
      const Baz b = baza.read(i);
      const int id = dm->InsertBaza(b, true);
      ASSERT_GT(id, 0);
      Kcc k;
      k.setKol(10);
      dm->UpdateOrInsertKcc(id, 0, k, true);
    }
    baza.close();
    dm->DisConnectDB();
  }
  void TearDown() override { DataMod().DisConnectDB(); }
  QString kcc(int model) {
    return scalar(QStringLiteral("SELECT SUM(KCC_KOL) FROM KCC JOIN BAZA ON BAZA_ID = KCC_ID "
                                 "WHERE KCC_H = 0 AND BAZA_MODEL = %1")
                      .arg(model));
  }
};

TEST_F(TillSql, TheSaleGoesToTheDatabaseWhole) {
  TShopSale s;
  s.Open();
  ASSERT_TRUE(s.CodeEnter(QStringLiteral("501")));
  ASSERT_TRUE(s.CodeEnter(QStringLiteral("501")));
  ASSERT_TRUE(s.CodeEnter(QStringLiteral("666")));
  s.MoneyText = QStringLiteral("100");
  s.FiscalDoc();
  DataMod().DisConnectDB();
  EXPECT_EQ(scalar("SELECT COUNT(*) FROM NZ"), "1");
  EXPECT_EQ(scalar("SELECT NZ_F1 FROM NZ"), "1");
  EXPECT_EQ(scalar("SELECT COUNT(*) FROM NT"), "2");
  EXPECT_DOUBLE_EQ(kcc(501).toDouble(), 8);
  EXPECT_DOUBLE_EQ(kcc(666).toDouble(), 9);
  EXPECT_EQ(scalar("SELECT COUNT(*) FROM BALANS WHERE BALANS_DOCKOD = 2"), "1");
  EXPECT_DOUBLE_EQ(scalar("SELECT BALANS_SUM FROM BALANS WHERE BALANS_DOCKOD = 2").toDouble(), 95);
  EXPECT_EQ(scalar("SELECT BALANS_DNOM FROM BALANS"), scalar("SELECT NZ_N FROM NZ"));
  // The data folder holds the same sale.
  TypedFile<Naklad_1> hz(fileTable().nz_a);
  hz.open();
  ASSERT_EQ(hz.count(), 1);
  EXPECT_EQ(QString::number(hz.read(0).n()), scalar("SELECT NZ_N FROM NZ"));
  hz.close();
}

TEST_F(TillSql, ALineTheDatabaseRefusesLeavesNoInvoice) {
  {
    fb::Connection c;
    c.open(db.params);
    for (const char* ddl : {"CREATE EXCEPTION E_NO_666 'no 666'",
                            "CREATE TRIGGER NT_NO_666 FOR NT BEFORE INSERT AS BEGIN "
                            "IF (NEW.NN = 666) THEN EXCEPTION E_NO_666; END"}) {
      fb::Transaction t(c, fb::TransOptions::write());
      fb::Query u(c, &t);
      u.setSql(QString::fromLatin1(ddl));
      u.execute();
      t.commit();
    }
  }
  TShopSale s;
  s.Open();
  ASSERT_TRUE(s.CodeEnter(QStringLiteral("501")));
  ASSERT_TRUE(s.CodeEnter(QStringLiteral("666")));
  s.MoneyText = QStringLiteral("100");
  s.FiscalDoc();
  DataMod().DisConnectDB();
  EXPECT_EQ(scalar("SELECT COUNT(*) FROM NZ"), "0");
  EXPECT_EQ(scalar("SELECT COUNT(*) FROM NT"), "0");
  EXPECT_EQ(scalar("SELECT COUNT(*) FROM BALANS"), "0");
  EXPECT_DOUBLE_EQ(kcc(501).toDouble(), 10);
  // Nothing in the files either; the sale stays on the screen.
  EXPECT_FALSE(QFile::exists(fileTable().nz_a.path) && QFileInfo(fileTable().nz_a.path).size() > 0);
  EXPECT_EQ(s.StGBody().Count(), 2);
  EXPECT_FALSE(boxes.rec.journal.isEmpty());
}

// The stock of one line refused after the invoice went in: the invoice is
// not left stored and unaccepted, nothing of the sale stays anywhere, and
// the next checkout, once the refusal is gone, stores it whole.
TEST_F(TillSql, APostingRefusedAfterTheSaveLeavesNoUnacceptedInvoice) {
  auto ddl = [&](const char* text) {
    fb::Connection c;
    c.open(db.params);
    fb::Transaction t(c, fb::TransOptions::write());
    fb::Query u(c, &t);
    u.setSql(QString::fromLatin1(text));
    u.execute();
    t.commit();
  };
  ddl("CREATE EXCEPTION E_KCC_666 'no stock move of 666'");
  ddl("CREATE TRIGGER KCC_NO_666 FOR KCC BEFORE UPDATE AS BEGIN "
      "IF (EXISTS(SELECT 1 FROM BAZA WHERE BAZA_ID = NEW.KCC_ID AND BAZA_MODEL = 666)) THEN EXCEPTION E_KCC_666; END");
  TShopSale s;
  s.Open();
  ASSERT_TRUE(s.CodeEnter(QStringLiteral("501")));
  ASSERT_TRUE(s.CodeEnter(QStringLiteral("666")));
  s.MoneyText = QStringLiteral("100");
  s.FiscalDoc();
  DataMod().DisConnectDB();
  EXPECT_EQ(scalar("SELECT COUNT(*) FROM NZ"), "0");
  EXPECT_EQ(scalar("SELECT COUNT(*) FROM NT"), "0");
  EXPECT_EQ(scalar("SELECT COUNT(*) FROM BALANS"), "0");
  EXPECT_DOUBLE_EQ(kcc(501).toDouble(), 10);
  EXPECT_DOUBLE_EQ(kcc(666).toDouble(), 10);
  EXPECT_FALSE(QFile::exists(fileTable().nz_a.path) && QFileInfo(fileTable().nz_a.path).size() > 0);
  EXPECT_EQ(s.StGBody().Count(), 2);
  ASSERT_FALSE(boxes.rec.journal.isEmpty());
  EXPECT_TRUE(boxes.rec.journal.back().text.contains(QStringLiteral("не сохранена")))
      << boxes.rec.journal.back().text.toStdString();

  ddl("DROP TRIGGER KCC_NO_666");
  s.MoneyText = QStringLiteral("100");
  s.FiscalDoc();
  DataMod().DisConnectDB();
  EXPECT_EQ(scalar("SELECT COUNT(*) || ' ' || MIN(NZ_F1) || ' ' || MIN(NZ_F2) FROM NZ"), "1 1 1");
  EXPECT_EQ(scalar("SELECT COUNT(*) FROM NT"), "2");
  EXPECT_DOUBLE_EQ(kcc(501).toDouble(), 9);
  EXPECT_DOUBLE_EQ(kcc(666).toDouble(), 9);
  EXPECT_EQ(scalar("SELECT COUNT(*) FROM BALANS WHERE BALANS_DOCKOD = 2"), "1");
  EXPECT_EQ(s.StGBody().Count(), 0);
}

// Another workstation stored a sale under the till's next number: the
// database gives the sale the next free one, and the till says so, as the
// editors do; the data folder holds it under the same number.
TEST_F(TillSql, ASaleRenumberedByTheDatabaseIsTold) {
  exec("INSERT INTO NZ (NZ_ID, NZ_N, NZ_F1, NZ_F2) VALUES (GEN_ID(NZ_GEN, 1), 1, 1, 1)");
  TShopSale s;
  s.Open();
  ASSERT_TRUE(s.CodeEnter(QStringLiteral("501")));
  s.MoneyText = QStringLiteral("100");
  s.FiscalDoc();
  DataMod().DisConnectDB();
  ASSERT_EQ(scalar("SELECT COUNT(*) FROM NZ"), "2");
  const QString n = scalar("SELECT MAX(NZ_N) FROM NZ");
  EXPECT_EQ(n, "2");
  QStringList said;
  for (const MsgRequest& r : boxes.rec.journal) said << r.text;
  EXPECT_TRUE(said.contains(QStringLiteral("Документ записан под номером ") + n)) << said.join(" | ").toStdString();
  TypedFile<Naklad_1> hz(fileTable().nz_a);
  hz.open();
  ASSERT_EQ(hz.count(), 1);
  EXPECT_EQ(QString::number(hz.read(0).n()), n);
  hz.close();

  // A sale that keeps its number says nothing of it.
  boxes.rec.clear();
  ASSERT_TRUE(s.CodeEnter(QStringLiteral("501")));
  s.MoneyText = QStringLiteral("100");
  s.FiscalDoc();
  for (const MsgRequest& r : boxes.rec.journal) EXPECT_FALSE(r.text.startsWith(QStringLiteral("Документ записан под номером")));
}

}  // namespace
}  // namespace lmw::test
