/*
 * Runs the client directory, card saving, the long-address window and the debt calculation against
 * a database. Rows come in through the fixture's dm and exec, and answers are read back through a
 * TKlientDir loaded by Init or straight from the tables. SetKlientDir makes that directory the one
 * the free functions use. Lookups answer from the loaded buffers, so a row inserted later through
 * another attachment is seen only after a refresh.
 */
#include <gtest/gtest.h>

#include <QProcess>
#include <QTemporaryDir>

#include "clients/KlientDir.h"
#include "base/Dates.h"
#include "clients/KlientDebt.h"
#include "clients/KlientEdit.h"
#include "store/records/RecordsGoods.h"
#include "clients/ui/FormLongAdres.h"

#include <QCoreApplication>
#include <QDialog>
#include <QPointer>
#include <QLineEdit>
#include "support/SqlFixture.h"
#include "platform/sys/Clock.h"
#include "store/TypedFile.h"
#include "support/TestUtil.h"
#include "ClientsSqlFixture.h"

using namespace lmw;


TEST_F(KlientDirSql, LookupsAnswerAsInFileMode) {
  TKlientDir dir;
  dir.Init();
  SetKlientDir(&dir);
  EXPECT_EQ(dir.StGBufKl.Count(), 3);
  EXPECT_EQ(dir.StGBufGr.Count(), 2);
  EXPECT_EQ(dir.StGBufOrg.Count(), 2);
  EXPECT_EQ(dir.NameKS(77777), "Все");
  EXPECT_EQ(dir.NameKS(-2), "Учетные счета");
  EXPECT_EQ(dir.NameKS(850), "Все");
  EXPECT_EQ(dir.NameKS(1002), "ИВАНОВА");
  EXPECT_EQ(dir.AttrKS(-50).name(), "Перемещение");
  EXPECT_EQ(dir.AttrKS(1003).name(), "ВАСИЛЬЕВ");
  EXPECT_EQ(dir.GrupKl(1003), 1001);  // from GrArray
  EXPECT_EQ(GrupOfKl(105), -1);
  // 1003 belongs to client 1001, and that one to group 101: GrupKl stops at the direct parent,
  // while GrupOfKl climbs to the group.
  EXPECT_EQ(GrupOfKl(1003), 101);
  EXPECT_TRUE(dir.FlagDayRKl(1001, 7));
  EXPECT_FALSE(dir.FlagDayRKl(1001, 1));
  EXPECT_EQ(toQDateTime(dir.DogDateKl(9999)), QDateTime(QDate(2034, 1, 1), QTime(10, 20, 30)));
  EXPECT_EQ(dir.KodKS(QStringLiteral("НИКТО")), 1002);
  EXPECT_EQ(dir.InfoKS(1003, QStringLiteral("инн"), 3), "5001");
  // 10 is a part of the text 101 but no code of the list; codes are compared whole.
  EXPECT_FALSE(TestKSGrupInList(10, QStringLiteral("101;105")));
  EXPECT_EQ(dir.FindKlOfInn(QStringLiteral("7701"), QString())->Kod, 1002);
  EXPECT_EQ(dir.AttrOrg(2).name(), "ООО Вторая");
}

TEST_F(KlientDirSql, AClientAddedByAnotherWorkstationIsFoundInNetworkMode) {
  TKlientDir dir;
  dir.Init();
  SetKlientDir(&dir);
  EXPECT_EQ(dir.NameKS(1004), "Все");
  Pk c = Pk::empty();
  c.setKod(1004);
  c.setHh(1004);
  c.setGrKod(105);
  c.setName(QStringLiteral("НОВИКОВ"));
  ASSERT_TRUE(dm->InsertKlient(2, c, true));  // the fixture's own attachment
  EXPECT_EQ(dir.NameKS(1004), "Все");         // no reason to refresh yet
  globals().FlagNetWork = true;
  EXPECT_EQ(dir.NameKS(1004), "НОВИКОВ");  // beyond the buffer: the raised counter reloads it
  EXPECT_EQ(dir.GrupKl(1004), 105);
}

TEST_F(KlientDirSql, SavingAndAddingGoThroughTheDataModule) {
  TKlientDir dir;
  dir.Init();
  SetKlientDir(&dir);
  Pk before;
  dm->SelectOneKlient(2, 1002, before);
  Pk card = dir.AttrKS(1002);
  card.setPSale(2.5);
  card.setTelefon(QStringLiteral("8-900"));
  ASSERT_TRUE(SaveKlRecord(5, card));  // the full list saves as a client
  Pk after;
  dm->SelectOneKlient(2, 1002, after);
  // The card read before the save, given the same two changes, has to equal the stored one byte
  // for byte, so a save that alters a further field fails here.
  Pk expect = before;
  expect.setPSale(2.5);
  expect.setTelefon(QStringLiteral("8-900"));
  EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(after.data()), Pk::kSize),
            QByteArray(reinterpret_cast<const char*>(expect.data()), Pk::kSize));
  Pk g;
  // A new group's code has to lie in 101 to 399 and miss 101 and 105, which existing groups hold.
  ASSERT_EQ(AddKlRecord(3, -1, 2, g), KlAddResult::Added);
  EXPECT_GE(g.kod(), 101);
  EXPECT_LE(g.kod(), 399);
  EXPECT_NE(g.kod(), 101);
  EXPECT_NE(g.kod(), 105);
  Pk c;
  ASSERT_EQ(AddKlRecord(2, 105, 0, c), KlAddResult::Added);
  EXPECT_GT(c.kod(), 1000);
  // The client was added after Init; network mode lets the lookup refresh the buffer before it
  // answers.
  globals().FlagNetWork = true;
  EXPECT_EQ(dir.GrupKl(c.kod()), 105);
}

TEST_F(KlientDirSql, LongAddressesAreTwoTagsOfTheClient) {
  {
    // The window may delete itself, and QPointer turns null when it does, so the delete at the end
    // either frees it or does nothing.
    QPointer<TFormLongAdres> w = new TFormLongAdres(nullptr, 1002);
    EXPECT_EQ(w->windowTitle(), "Адрес и дополнительный адрес");
    EXPECT_EQ(w->EdAdres->text(), "");
    EXPECT_EQ(w->EdDopAdres->text(), "");
    w->EdAdres->setText(QStringLiteral("  г. Москва, ул. Длинная, д. 1  "));
    w->EdDopAdres->setText(QStringLiteral("склад 2"));
    w->ButSaveClick();
    EXPECT_EQ(w->result(), QDialog::Accepted);
    // No event loop runs here, so a deletion the window has posted is carried out by hand.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    delete w.data();  // the window frees itself when it was shown
  }
  // The blanks around the address are cut on saving.
  EXPECT_EQ(DataMod().SelectKlTag(5001, 1002), "г. Москва, ул. Длинная, д. 1");
  EXPECT_EQ(DataMod().SelectKlTag(5002, 1002), "склад 2");
  QPointer<TFormLongAdres> again = new TFormLongAdres(nullptr, 1002);
  EXPECT_EQ(again->EdDopAdres->text(), "склад 2");
  again->EdDopAdres->setText(QStringLiteral("другое"));
  again->ButExitClick();  // nothing stored
  EXPECT_EQ(DataMod().SelectKlTag(5002, 1002), "склад 2");
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  delete again.data();
}

// The history of the file-mode debt test as rows: the SQL variant counts
// only documents dated before the day, so invoice 503 (dated the day) and
// the payment of that day are left out.
TEST_F(KlientDirSql, DebtFromTheReportQueries) {
  TKlientDir dir;
  dir.Init();
  SetKlientDir(&dir);
  TInitOst o;
  o.setKod(1001);
  o.setSumOstR(1000);
  dm->InsertInitDolg(1000, o, true);
  exec("INSERT INTO PZ (PZ_ID, PZ_N, PZ_K_P, PZ_DAT, PZ_F1, PZ_F2, DOCS_CZ, DOCS_CZG) "
       "VALUES (1, 11, 1001, '2024-03-02', 1, 1, 200, 240)");
  exec("INSERT INTO NZ (NZ_ID, NZ_N, NZ_KOD, NZ_DAT, NZ_F1, NZ_F2, NZ_S_TIME, DOCS_CZ, DOCS_CZG) VALUES "
       "(1, 501, 1001, '2024-03-01', 1, 1, '2024-03-01 10:00:00', 10, 300)");
  exec("INSERT INTO NZ (NZ_ID, NZ_N, NZ_KOD, NZ_DAT, NZ_F1, NZ_F2, NZ_S_TIME, DOCS_CZ, DOCS_CZG) VALUES "
       "(2, 502, 1001, '2024-03-05', 1, 1, '2024-03-05 10:00:00', -10, -50)");
  exec("INSERT INTO NZ (NZ_ID, NZ_N, NZ_KOD, NZ_DAT, NZ_F1, NZ_F2, NZ_S_TIME, DOCS_CZ, DOCS_CZG) VALUES "
       "(3, 503, 1001, '2024-03-15', 1, 1, '2024-03-15 10:00:00', 20, 400)");
  // The act counts as 70 - 100 = -30, DOCS_CZ less DOCS_CZG, while the receipt counts by its
  // DOCS_CZ of 200 and the invoices by DOCS_CZG.
  exec("INSERT INTO AZ (PZ_ID, PZ_N, PZ_K_P, PZ_DAT, PZ_F1, PZ_F2, DOCS_CZ, DOCS_CZG) "
       "VALUES (1, 21, 1001, '2024-03-06', 1, 1, 70, 100)");
  exec("INSERT INTO BALANS (BALANS_ID, BALANS_N, BALANS_DAT, BALANS_KODI, BALANS_KODP, BALANS_SUM, BALANS_DNOM) "
       "VALUES (1, 1, '2024-03-10', 1001, 0, 300, 501)");
  exec("INSERT INTO BALANS (BALANS_ID, BALANS_N, BALANS_DAT, BALANS_KODI, BALANS_KODP, BALANS_SUM, BALANS_DNOM) "
       "VALUES (2, 2, '2024-03-15', 1001, 0, 100, 503)");
  globals().MaxDoc = 2;
  const TDolgResult r = CalcDolgKlSQL(1001, EncodeDateSafe(15, 3, 24));
  EXPECT_FALSE(r.Failed) << r.Error.toStdString();
  EXPECT_NEAR(r.Dolg, 1000 - 200 + 300 - 50 - 30 - 300, 1e-6);  // the file variant's 1020 less 503 and its payment
  EXPECT_EQ(r.CountLastDoc, 2);
  // Of the last two documents counted, 501 gives 300 and the return 502 takes off 50; with 503
  // counted, 501 would drop out.
  EXPECT_NEAR(r.SumLastDoc, 300 - 50, 1e-6);
  EXPECT_EQ(r.OldNom, 0);  // 501 is paid; 503 is not counted yet
  // CalcDolgKl chooses between files and database by this flag; the call above went to the SQL
  // variant directly.
  globals().FlagSQL = true;
  // The sum for the 15th was 720; invoice 503 adds 400 and its payment takes off 100.
  EXPECT_NEAR(CalcDolgKl(1001, EncodeDateSafe(16, 3, 24), false).Dolg, 1020, 1e-6);  // the next day has it all
}
