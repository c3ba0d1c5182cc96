// The virtual warehouse's send in SQL mode on the embedded engine: the
// goods, stock and directory files written from the database rows, the
// period's invoices, the backup restored into a second database.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDateEdit>
#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QPushButton>

#include "base/Globals.h"
#include "base/messages/MessageBox.h"
#include "clients/KlientDir.h"
#include "db/DataMod.h"
#include "exchange/files/ui/FormPortalV.h"
#include "exchange/files/ui/FormWorkplace.h"
#include "platform/fb/Query.h"
#include "platform/sys/Clock.h"
#include "reports/ReportsFixture.h"
#include "shell/WindowRegistry.h"
#include "store/records/RecordsClient.h"
#include "store/records/RecordsDocs.h"
#include "store/records/RecordsGoods.h"
#include "store/TypedFile.h"
#include "support/SqlFixture.h"
#include "support/StoreFixture.h"
#include "support/TestUtil.h"

namespace lmw::test {

// Runs one send and one receive of the virtual warehouse against real databases of the embedded
// engine. The setup fills the first database through a Python loader and a few direct SQL rows,
// and stops the clock on 10 March 2024. The test then clicks the send in the exchange's window,
// reads the flat files it left record by record, and compares them with the source rows. Last, it
// points the globals at a second database, clicks the receive on the same folder and counts the
// rows that arrived. The two halves share that folder, so the receive depends on the send before
// it.
class VirtualSql : public SqlFixture {
 protected:
  StoreFolder folder{3};
  ScopedRecordingPresenter boxes;
  sys::ScopedManualTime time{QDateTime(QDate(2024, 3, 10), QTime(9, 0))};
  QString vd;

  void SetUp() override {
    SqlFixture::SetUp();
    // The highest account number, so stock is kept for accounts 0 to 3, four records for each
    // goods record; the counts and offsets checked in the test follow from it.
    globals().KSMax = 3;
    vd = folder.tmp.path() + QStringLiteral("/virtual");
    auto line = [](double nn, double kol) { return QJsonObject{{"nn", nn}, {"kol", kol}, {"name", "Чай"}}; };
    // The two invoices lie on either side of the period's end: the window opened on 10 March
    // starts at the 8th, so number 1 is sent and number 2 of the 9th is not.
    const QJsonObject desc{
        {"invoices", QJsonArray{QJsonObject{{"n", 1}, {"d", 8}, {"m", 3}, {"g", 24}, {"kod", 1002},
                                            {"lines", QJsonArray{line(5, 2), line(7, 1)}}},
                                QJsonObject{{"n", 2}, {"d", 9}, {"m", 3}, {"g", 24}, {"kod", 1002},
                                            {"lines", QJsonArray{line(5, 1)}}}}},
        {"client_cards", QJsonArray{QJsonObject{{"kod", 101}, {"name", "Покупатели"}},
                                    QJsonObject{{"kod", 1001}, {"name", "БЕЗ ИМЕНИ"}},
                                    QJsonObject{{"kod", 1002}, {"name", "Альфа"}, {"gr", 101}}}},
        {"catalogue_sql", true},
        {"stock", QJsonArray{QJsonObject{{"model", 5}, {"name", "Чай"}}, QJsonObject{{"model", 7}, {"name", "Кофе"}}}}};
    const QString json = folder.tmp.path() + QStringLiteral("/sql.json");
    writeFile(json, QJsonDocument(desc).toJson());
    runFixture({reportFixture(QStringLiteral("loadsql.py")), db.params.path, db.params.user, db.params.password, json});
    // Stock is left sparse on purpose: id 1 gets rows for accounts 0 and 2, id 2 for account 1.
    // MATCHING makes each statement work whether or not the loader already stored a row for that
    // id and account.
    exec(QStringLiteral("UPDATE OR INSERT INTO KCC (KCC_ID, KCC_H, KCC_KOL, KCC_R_KOL) VALUES (1, 0, 3, 0) MATCHING (KCC_ID, KCC_H)"));
    exec(QStringLiteral("UPDATE OR INSERT INTO KCC (KCC_ID, KCC_H, KCC_KOL, KCC_R_KOL) VALUES (1, 2, 4, 0) MATCHING (KCC_ID, KCC_H)"));
    exec(QStringLiteral("UPDATE OR INSERT INTO KCC (KCC_ID, KCC_H, KCC_KOL, KCC_R_KOL) VALUES (2, 1, 6, 0) MATCHING (KCC_ID, KCC_H)"));
    // These two rows have types whose records go to bz_pk.dat and not to klient.dat. The second
    // shares code 101 with the client group, so a mix-up of the two directories would show in the
    // names.
    exec(QStringLiteral("INSERT INTO KLIENT (KLIENT_ID, KLIENT_TYPE_ID, KLIENT_KOD, KLIENT_HH, KLIENT_NAME) "
                        "VALUES (100, 1, 2, 2, 'Kassa')"));
    exec(QStringLiteral("INSERT INTO KLIENT (KLIENT_ID, KLIENT_TYPE_ID, KLIENT_KOD, KLIENT_HH, KLIENT_NAME) "
                        "VALUES (101, 4, 101, 101, 'Org')"));
    exchange::registerWorkplaceWindows(shell::windowRegistry());
  }
  // The data module is global and outlives the test, so its connection is dropped before the
  // fixture's database goes away.
  void TearDown() override { DataMod().DisConnectDB(); }

  // The caller owns the window and deletes it. The cast gives null if the registry returns nothing
  // or another type.
  exchange::TFormPortalV* window() {
    shell::WindowRequest r;
    r.className = QStringLiteral("TFormPortalV");
    r.subsystem = 27;
    return qobject_cast<exchange::TFormPortalV*>(shell::windowRegistry().create(r));
  }
};

TEST_F(VirtualSql, FilesFromTheDatabaseAndItsBackup) {
  auto* w = window();
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->DTPBegin->date(), QDate(2024, 3, 8));
  w->EdMobDir->setText(vd);
  w->CBoxNkl->setChecked(true);
  w->CBoxFile->setChecked(true);
  w->ButExport->click();
  delete w;
  ASSERT_FALSE(boxes.rec.journal.isEmpty());
  EXPECT_EQ(boxes.rec.journal.last().text, QStringLiteral("Операция успешно завершена."));
  // On the test's clock the wait is an exact step, 9:00:00 to 9:00:30; the receive below adds its
  // own 30 seconds and ends at 9:01:00.
  EXPECT_EQ(sys::clock().now(), QDateTime(QDate(2024, 3, 10), QTime(9, 0, 30)));  // the wait after the backup

  // Goods: the store's head record, then a record per batch, its stock at
  // uk + account for accounts 0..3.
  TypedFile<Baz> baza(vd + QStringLiteral("/#DAT/baza.dat"));
  baza.open();
  ASSERT_EQ(baza.count(), 3);
  TypedFile<Kcc> kcc(vd + QStringLiteral("/#DAT/b_kcc.dat"));
  kcc.open();
  // Three goods records, the head included, times four accounts.
  ASSERT_EQ(kcc.count(), 12);
  EXPECT_EQ(baza.read(0).model(), 0);
  EXPECT_EQ(baza.read(0).uk(), 0);
  for (int b = 1; b < 3; ++b) {
    const Baz z = baza.read(b);
    EXPECT_EQ(z.uk(), b * 4);
    // The id is looked up by the goods code, so the check doesn't depend on the order in which the
    // batches were written.
    const int id = scalar(QStringLiteral("SELECT BAZA_ID FROM BAZA WHERE BAZA_MODEL = %1").arg(z.model())).toInt();
    for (int h = 0; h <= 3; ++h) {
      const QString k = scalar(QStringLiteral("SELECT KCC_KOL FROM KCC WHERE KCC_ID = %1 AND KCC_H = %2").arg(id).arg(h));
      // An account without a row in the database must still have its record in the file, with
      // stock 0.
      EXPECT_DOUBLE_EQ(kcc.read(z.uk() + h).kol(), k == QStringLiteral("<none>") ? 0 : k.toDouble()) << b << " " << h;
    }
  }
  baza.close();
  kcc.close();
  // The directory at the records of the codes; 101..999 free first.
  TypedFile<Pk> kl(vd + QStringLiteral("/#COMMON/klient.dat"));
  kl.open();
  // A record's number is the client's code, so the highest code, 1002, gives 1003 records counting
  // from 0. Unused codes are filled with records of code -1 that carry their own number in hh.
  ASSERT_EQ(kl.count(), 1003);
  EXPECT_EQ(kl.read(500).kod(), -1);
  EXPECT_EQ(kl.read(500).hh(), 500);
  EXPECT_EQ(kl.read(101).name(), QStringLiteral("Покупатели"));
  EXPECT_EQ(kl.read(1002).name(), QStringLiteral("Альфа"));
  EXPECT_EQ(kl.read(1002).hh(), 1002);
  kl.close();
  TypedFile<Pk> bz(vd + QStringLiteral("/#DAT/bz_pk.dat"));
  bz.open();
  ASSERT_EQ(bz.count(), 102);
  EXPECT_EQ(bz.read(2).name(), QStringLiteral("Kassa"));
  EXPECT_EQ(bz.read(101).name(), QStringLiteral("Org"));
  bz.close();
  // The goods-code counter is the database's generator.
  TypedFile<StoreInt32> lnn(vd + QStringLiteral("/#COMMON/l_nn.dat"));
  lnn.open();
  EXPECT_EQ(lnn.read(0).value(), DataMod().Get_l_nn(0));
  lnn.close();
  EXPECT_EQ(QFileInfo(vd + QStringLiteral("/#COMMON/lastn.dat")).size(), 16);
  EXPECT_EQ(QFileInfo(vd + QStringLiteral("/#DAT/grname.dat")).size(), 201 * 46);
  // The invoice of 8 March only, its placeholder line first.
  TypedFile<Naklad_1> nz(vd + QStringLiteral("/#DOC/nz_a.dat"));
  nz.open();
  ASSERT_EQ(nz.count(), 1);
  EXPECT_EQ(nz.read(0).n(), 1);
  EXPECT_EQ(nz.read(0).bp(), 0);
  // Records 0 to 2 of the lines file: the placeholder, then the invoice's two lines.
  EXPECT_EQ(nz.read(0).ep(), 2);
  nz.close();

  // The backup restored into another database gives the same rows.
  const QString rows = scalar(QStringLiteral("SELECT COUNT(*) FROM KCC"));
  FbTempDb other{true, QStringLiteral("other.fdb")};
  // Disconnect before changing the name, so the receive can't go on using the connection to the
  // source database.
  DataMod().DisConnectDB();
  globals().SQLDBName = other.params.path;
  // This turns the same window into the receiving side.
  globals().IsVirtual = true;
  w = window();
  w->EdMobDir->setText(vd);
  // The test ticks no box here: the backup is restored even so.
  w->ButImport->click();
  delete w;
  EXPECT_EQ(boxes.rec.journal.last().text, QStringLiteral("Операция успешно завершена."));
  EXPECT_EQ(sys::clock().now(), QDateTime(QDate(2024, 3, 10), QTime(9, 1, 0)));
  DataMod().DisConnectDB();
  // The count is taken over a connection of the test's own, after the program's is closed, so it
  // shows what was really committed to the second database.
  fb::Connection c;
  c.open(other.params);
  fb::Transaction t(c, fb::TransOptions::read());
  fb::Query q(c, &t);
  q.setSql(QStringLiteral("SELECT COUNT(*) FROM KCC"));
  q.open();
  EXPECT_EQ(q.asText(q.fieldName(0)), rows);
  q.close();
}

}  // namespace lmw::test
