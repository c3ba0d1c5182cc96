// The deletions on the embedded engine: the partial deletion makes the
// database's opening stock the stock at the limit, equal to the opening
// files it writes, and removes the older documents (an invoice marked to
// stay too); the money deletion moves each organisation's operations into
// its opening debts and the firm's; a run stopped midway leaves the
// database as it was.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <map>
#include <stdexcept>

#include "base/Dates.h"
#include "base/messages/MessageBox.h"
#include "db/upkeep/StoreSurgery.h"
#include "platform/sys/Clock.h"
#include "service/PartialDelete.h"
#include "service/ServicePassword.h"
#include "service/StoreDelete.h"
#include "service/ui/FormBRestore.h"
#include "service/ui/FormDelDoc.h"
#include "service/ui/FormInputPW.h"
#include "shell/menu/MainMenu.h"
#include "shell/WindowRegistry.h"
#include "store/FileTable.h"
#include "store/records/RecordsDocs.h"
#include "store/records/RecordsGoods.h"
#include "store/records/RecordsMoney.h"
#include "store/lock/FlatStoreLock.h"
#include "store/TypedFile.h"
#include "SqlStoreFixture.h"
#include "support/TestUtil.h"

namespace lmw {
namespace {

constexpr int kSurgeryKs = 9;

Prihod_2 goodsLine(double nn, double kol) {
  Prihod_2 t;
  t.setNn(nn);
  t.setKol(kol);
  t.setCz(2);
  t.setCen(4);
  t.setCzg(4);
  t.setName(QStringLiteral("Товар %1").arg(nn));
  return t;
}

template <class Rec>
void setDay(Rec& r, int d, int m, int g) {
  r.setD(static_cast<uint8_t>(d));
  r.setM(static_cast<uint8_t>(m));
  r.setG(static_cast<uint8_t>(g));
  r.setF1(true);
  r.setF2(true);
  r.setKurs(1);
}

class StoreSurgerySql : public svctest::SqlStoreFixture<kSurgeryKs> {
 protected:
  sys::ScopedManualTime now{QDateTime(QDate(2026, 12, 14), QTime(9, 0))};
  QStringList memo;

  void TearDown() override {
    dbsurgery::stepHook() = {};
    SetInputServicePWDialog({});
    svctest::SqlStoreFixture<kSurgeryKs>::TearDown();
  }
  void receipt(int n, int day, int month, double kol) {
    Prihod_1 p;
    p.setN(n);
    p.setH(2);
    p.setK_p(1050);
    setDay(p, day, month, 23);
    ASSERT_GT(DataMod().SaveNewPrh(p, {goodsLine(5, kol)}), 0) << DataMod().lastError().toStdString();
  }
  void documents() {
    receipt(1, 10, 6, 3);  // before the limit: booked onto the opening stock
    receipt(2, 10, 7, 4);  // after it: stays
    Naklad_1 n;
    n.setN(1);
    n.setH(2);
    n.setKod(1060);
    n.setF3(true);  // marked to stay: the file store keeps it, the database not
    setDay(n, 11, 6, 23);
    ASSERT_GT(DataMod().SaveNewNkl(n, {goodsLine(5, 1)}), 0) << DataMod().lastError().toStdString();
  }
  QString run() {
    TSelDelDocCore core;
    core.EndDat = fromQDate(QDate(2023, 7, 1));
    return core.Work02();
  }
  void money(int day, int month, int kodI, int kodP, double sum, int org) {
    TAccountRec r;
    r.setN(1);
    r.setD(static_cast<uint8_t>(day));
    r.setM(static_cast<uint8_t>(month));
    r.setG(23);
    r.setKodI(kodI);
    r.setKodP(kodP);
    r.setSum(sum);
    r.setOrg_code(static_cast<uint8_t>(org));
    ASSERT_GT(DataMod().InsertBalans(r, true), 0) << DataMod().lastError().toStdString();
  }
  QString debts(int org) {
    return scalar(QString("SELECT LIST(INIT_DOLG_KLIENT_ID || ':' || CAST(INIT_DOLG_SUM_R AS INTEGER), ',') FROM "
                          "(SELECT * FROM INIT_DOLG WHERE INIT_DOLG_ORG_ID = %1 ORDER BY INIT_DOLG_KLIENT_ID)")
                      .arg(org));
  }
  QString opening() {
    return scalar("SELECT LIST(T, ',') FROM (SELECT CAST(b.INIT_BAZA_MODEL AS INTEGER) || '/' || k.INIT_KCC_H || "
                  "'=' || CAST(k.INIT_KCC_KOL AS INTEGER) AS T FROM INIT_BAZA b JOIN INIT_KCC k ON k.INIT_KCC_ID = "
                  "b.INIT_BAZA_ID ORDER BY b.INIT_BAZA_MODEL, k.INIT_KCC_H)");
  }
};

TEST_F(StoreSurgerySql, ThePartialDeletionSetsTheOpeningStockOfTheLimitAndDropsOlderDocuments) {
  documents();
  const QString protocol = run();
  // The opening stock at 01.07.23: the receipt of 3 less the sale of 1.
  EXPECT_EQ(opening(), "5/2=2");
  // ... and the same as the opening files the run wrote.
  TypedFile<Baz> b(fileTable().initbaza);
  TypedFile<Kcc> k(fileTable().initb_kc);
  b.open();
  k.open();
  ASSERT_EQ(b.count(), 1);
  EXPECT_EQ(b.read(0).model(), 5);
  EXPECT_EQ(k.count(), kSurgeryKs + 1);
  EXPECT_EQ(k.read(b.read(0).uk() + 2).kol(), 2);
  EXPECT_EQ(scalar("SELECT LIST(PZ_N) FROM PZ"), "2");
  EXPECT_EQ(scalar("SELECT COUNT(*) FROM NZ"), "0");  // the marked invoice goes too
  EXPECT_EQ(scalar("SELECT COUNT(*) FROM PT"), "1");
  EXPECT_TRUE(test::readFile(protocol).contains(" Удалены документы до 01.07.23"));
  // The database has no file debts to move.
  EXPECT_EQ(scalar("SELECT COUNT(*) FROM INIT_DOLG"), "0");
}

TEST_F(StoreSurgerySql, APartialDeletionStoppedMidwayLeavesTheDatabaseAndTheFilesAsTheyWere) {
  documents();
  exec("INSERT INTO INIT_BAZA (INIT_BAZA_ID, INIT_BAZA_MODEL) VALUES (900, 77)");
  exec("INSERT INTO INIT_KCC (INIT_KCC_ID, INIT_KCC_H, INIT_KCC_KOL) VALUES (900, 1, 6)");
  ASSERT_FALSE(QFile::exists(fileTable().initbaza.path));
  for (int stopAt = 1; stopAt <= 7; ++stopAt) {
    int steps = 0;
    dbsurgery::stepHook() = [&] {
      if (++steps == stopAt) throw std::runtime_error("stopped");
    };
    EXPECT_THROW(run(), std::runtime_error) << stopAt;
    EXPECT_EQ(scalar("SELECT LIST(PZ_N) FROM (SELECT PZ_N FROM PZ ORDER BY PZ_N)"), "1,2") << stopAt;
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM NZ"), "1") << stopAt;
    EXPECT_EQ(opening(), "77/1=6") << stopAt;
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM INIT_BAZA_OLD"), "0") << stopAt;
    EXPECT_FALSE(QFile::exists(fileTable().initbaza.path)) << stopAt;  // the files follow the database
  }
  dbsurgery::stepHook() = {};
  run();
  EXPECT_EQ(opening(), "5/2=2,77/1=6");  // the old opening stock carried over
  EXPECT_EQ(scalar("SELECT LIST(INIT_BAZA_MODEL) FROM INIT_BAZA_OLD"), "77");
}

TEST_F(StoreSurgerySql, EachOrganisationAbsorbsItsOwnOperationsAndTheFirmAllOfThem) {
  money(30, 6, 1050, 2, 100, 0);
  money(1, 7, 1050, 2, 7, 0);  // on the limit: stays
  money(30, 6, 1060, 3, 10, 1);
  money(29, 6, 1070, 1070, 5, 1);  // one side only: nothing moves, the row goes
  exec("INSERT INTO INIT_DOLG (INIT_DOLG_KLIENT_ID, INIT_DOLG_ORG_ID, INIT_DOLG_SUM_R, INIT_DOLG_SUM_V) "
       "VALUES (1050, 1000, 40, 0)");
  TDelBDCore core(memo);
  core.DelMoney(fromQDate(QDate(2023, 7, 1)), {0, 1});
  EXPECT_EQ(scalar("SELECT LIST(CAST(BALANS_SUM AS INTEGER)) FROM BALANS"), "7");
  EXPECT_EQ(debts(1000), "2:100,3:10,1050:-60,1060:-10");
  EXPECT_EQ(debts(0), "2:100,1050:-100");
  EXPECT_EQ(debts(1), "3:10,1060:-10");
  // One backup of the operations that went, whatever the passes.
  EXPECT_EQ(scalar("SELECT COUNT(*) FROM BALANS_OLD"), "3");
  EXPECT_TRUE(memo.contains(" Пересчет остатков по организаци 1 завершен."));
  EXPECT_EQ(memo.last(), " Удаление операций с деньгами успешно завершено. ");
}

TEST_F(StoreSurgerySql, TheDatabasePassesGiveTheFileStoresFirmBalances) {
  struct Op {
    int day, kodI, kodP;
    double sum;
  };
  const std::vector<Op> ops{{30, 1050, 2, 100}, {1, 1050, 2, 7}, {30, 1060, 3, 10}, {29, 1070, 1070, 5}, {28, 2, 1050, 2}};
  for (const Op& o : ops) money(o.day, o.day == 1 ? 7 : 6, o.kodI, o.kodP, o.sum, 0);
  exec("INSERT INTO INIT_DOLG (INIT_DOLG_KLIENT_ID, INIT_DOLG_ORG_ID, INIT_DOLG_SUM_R, INIT_DOLG_SUM_V) "
       "VALUES (1050, 1000, 40, 0)");
  TDelBDCore(memo).DelMoney(fromQDate(QDate(2023, 7, 1)), {});
  const QString sqlDebts = debts(1000);

  // The same journal and opening debts in the data folder, deleted there.
  globals().FlagSQL = false;
  {
    TypedFile<TAccountRec> j(fileTable().balans);
    j.rewrite();
    j.append(TAccountRec{});
    for (const Op& o : ops) {
      TAccountRec r;
      r.setN(static_cast<int32_t>(j.count()));
      r.setD(static_cast<uint8_t>(o.day));
      r.setM(o.day == 1 ? 7 : 6);
      r.setG(23);
      r.setKodI(o.kodI);
      r.setKodP(o.kodP);
      r.setSum(o.sum);
      j.append(r);
    }
    TypedFile<TInitOst> d(fileTable().initost);
    d.rewrite();
    TInitOst r;
    r.setKod(1050);
    r.setSumOstR(40);
    d.append(r);
  }
  {
    FlatStoreLocker lock(FlatLockWrite);
    TDelBDCore(memo).DelMoney(fromQDate(QDate(2023, 7, 1)), {});
  }
  TypedFile<TInitOst> d(fileTable().initost);
  d.open();
  std::map<int32_t, double> file;
  for (const TInitOst& r : d.readMany(0, d.count())) file[r.Kod()] = r.SumOstR();
  QStringList fileDebts;
  for (const auto& [kod, sum] : file) fileDebts << QString("%1:%2").arg(kod).arg(int(sum));
  EXPECT_EQ(sqlDebts, fileDebts.join(','));
  EXPECT_EQ(sqlDebts, "2:98,3:10,1050:-58,1060:-10");
}

TEST_F(StoreSurgerySql, AMoneyDeletionStoppedMidwayChangesNothing) {
  money(30, 6, 1050, 2, 100, 0);
  money(30, 6, 1060, 3, 10, 1);
  for (int stopAt = 1; stopAt <= 4; ++stopAt) {
    int steps = 0;
    dbsurgery::stepHook() = [&] {
      if (++steps == stopAt) throw std::runtime_error("stopped");
    };
    TDelBDCore core(memo);
    EXPECT_THROW(core.DelMoney(fromQDate(QDate(2023, 7, 1)), {0, 1}), std::runtime_error) << stopAt;
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM BALANS"), "2") << stopAt;
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM BALANS_OLD"), "0") << stopAt;
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM INIT_DOLG"), "0") << stopAt;
  }
}

TEST_F(StoreSurgerySql, TheDeletionWindowRunsTheDatabasePassesFromItsMenuItem) {
  documents();
  money(30, 6, 1050, 2, 100, 0);
  test::writeFile(globals().DirCommon + "/Global.ini", "[Service]\r\nServicePWKey=k1\r\n");
  registerServiceWindows(shell::windowRegistry());
  ScopedRecordingPresenter boxes;
  bool seen = false;
  QTimer::singleShot(0, [&] {
    auto* w = dynamic_cast<TFormDelBD*>(QApplication::activeModalWidget());
    ASSERT_NE(w, nullptr);
    seen = true;
    EXPECT_FALSE(w->CBoxDelDocAll->isEnabled());  // the database keeps no full deletion
    w->CBoxDelDoc->setChecked(true);
    w->MEDatDoc->setText("01.07.23");
    w->CBoxDelAc->setChecked(true);
    w->MEDatAc->setText("01.07.23");
    const QString today = DayServicePassword(QDate(2026, 12, 14), "k1");
    SetInputServicePWDialog([today] { return today; });
    w->ButRun->click();
    EXPECT_TRUE(w->MInfo->toPlainText().contains(" Частичное удаление первичных документов завершено. "))
        << w->MInfo->toPlainText().toStdString();
    w->reject();
  });
  shell::TMainMenu menu(nullptr, shell::windowRegistry());
  menu.Click(QStringLiteral("MenuDelDoc"));
  ASSERT_TRUE(seen);
  EXPECT_EQ(scalar("SELECT LIST(PZ_N) FROM PZ"), "2");
  EXPECT_EQ(scalar("SELECT COUNT(*) FROM BALANS"), "0");
  EXPECT_EQ(debts(1000), "2:100,1050:-100");
}

}  // namespace
}  // namespace lmw
