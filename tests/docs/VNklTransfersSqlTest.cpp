// The transfer journal, the pickers and the defects journal in SQL mode on
// the embedded engine: edits and deletions stored through the data module,
// picker rows replaced in one transaction, defect records added, split and
// marked, and failures reported instead of a success.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QDir>
#include <QTemporaryDir>

#include "base/Dates.h"
#include "base/messages/MessageCatalog.h"
#include "common/StGCollect.h"
#include "db/DataMod.h"
#include "support/SqlFixture.h"
#include "docs/transfers/VNkl.h"
#include "docs/transfers/MagVnk.h"
#include "docs/transfers/RejectJournal.h"
#include "common/ui/grids/StGGrid.h"
#include "docs/transfers/ui/FormMagVnk.h"
#include "model/docs/NkElem.h"
#include "platform/sys/Clock.h"
#include "store/FileTable.h"
#include "store/NamedLists.h"
#include "store/records/RecordsDocs.h"
#include "support/TestUtil.h"

namespace lmw::test {

// Runs against the embedded engine with a fixed clock, a temporary directory tree and message
// boxes answered from a queue, so dates, paths and answers are the same on each run. A test queues
// its answers before the call that asks.
class TransfersSql : public SqlFixture {
 protected:
  // Default periods are computed from this clock. On 5 March they reach from 1 February to before
  // 1 April, so documents dated early in March are listed.
  sys::ScopedManualTime time{QDateTime(QDate(2024, 3, 5), QTime(10, 0))};
  ScopedRecordingPresenter boxes;
  QTemporaryDir folder;

  void SetUp() override {
    SqlFixture::SetUp();
    Globals& g = globals();
    g.DirBase = folder.path();
    g.DirCommon = folder.path() + QStringLiteral("/COMMON");
    g.DirTemp = folder.path() + QStringLiteral("/temp");
    QDir().mkpath(g.DirCommon);
    QDir().mkpath(g.DirTemp);
    QDir().mkpath(folder.path() + QStringLiteral("/dat"));
    AssignFileNames();
    g.FlagVideoS = false;
    // JournalDeletesUnpostedAndUpdatesColumns expects this code, 4, in VZ_OPER of the row it
    // edited.
    g.CurOperCode = 4;
    // The Varnet test fills this in and so gets a tenth journal column; clearing it here keeps
    // that setting out of the tests that run later.
    g.ConfigCode.clear();
    namedLists().NabNames = {};  // the program-wide lists outlive a test
    // Starts without a connection left by an earlier test. No test connects by itself: the data
    // module opens the database again at its next call.
    DataMod().DisConnectDB();
  }
  void TearDown() override {
    namedLists().NabNames = {};
    DataMod().DisConnectDB();
  }

  // Stores one transfer whose number is also its day in March, with one line of 3 at 10, so its
  // sum is 30. The save is checked with EXPECT because gtest's ASSERT macros can't be used in a
  // function that returns a value.
  int32_t saveVnk(int day, bool posted, const QString& prim = QStringLiteral("старое")) {
    Vdok_1 z;
    z.setN(day);
    z.setD(static_cast<uint8_t>(day));
    z.setM(3);
    z.setG(24);
    z.setHi(0);
    z.setHp(1);
    z.setKurs(1);
    z.setF1(posted);
    z.setF2(true);
    z.setPrim(prim);
    Prihod_2 t;
    t.setNn(1001);
    t.setName(QStringLiteral("Чай"));
    t.setKol(3);
    t.setCzg(10);
    EXPECT_GT(DataMod().SaveNewVnk(z, {t}), 0) << DataMod().lastError().toStdString();
    return z.n();
  }
  // Appends behind the last line and keeps the sign of the quantity, which the defects test uses
  // to pass in -10.
  static void add(TVNkl& v, double nn, double kol, double czg) {
    auto e = std::make_unique<TNkElem>();
    e->tl.setNn(nn);
    e->tl.setName(QStringLiteral("Товар"));
    e->tl.setKol(kol);
    e->tl.setCzg(czg);
    v.StGBody().AtInsert(v.StGBody().Count(), std::move(e));
  }
};

TEST_F(TransfersSql, JournalDeletesUnpostedAndUpdatesColumns) {
  const int32_t a = saveVnk(2, false), b = saveVnk(3, true), c = saveVnk(4, false);
  TMagVnk m;
  m.SetDefaultRange(fromQDateTime(sys::clock().now()));
  m.SetData();
  ASSERT_EQ(m.Rows.size(), 3u);
  EXPECT_DOUBLE_EQ(m.Rows[0].Sum, 30);
  // MenuDel sets a mark and leaves the row in the list, so indexes 1 and 2 still mean b and c
  // below. The database changes at SaveData.
  m.MenuDel(0);
  m.MenuDel(1);  // posted: refused
  EXPECT_FALSE(m.Rows[1].FlagDel);
  // InGrid takes the column first and the row second: column 8 is the note, 2 the date and 6 the
  // value stored in VZ_PROV.
  m.InGrid(8, 2, QStringLiteral("новое"));
  m.InGrid(2, 2, QStringLiteral("09.03.24"));
  m.InGrid(6, 2, QStringLiteral("5"));
  m.SaveData();
  EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM VZ WHERE VZ_N = %1").arg(a)), "0");
  EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM VZ WHERE VZ_N = %1").arg(b)), "1");
  EXPECT_EQ(scalar(QStringLiteral("SELECT VZ_PRIM FROM VZ WHERE VZ_N = %1").arg(c)), "новое");
  EXPECT_EQ(scalar(QStringLiteral("SELECT VZ_PROV FROM VZ WHERE VZ_N = %1").arg(c)), "5");
  // The edit stamps the current operator's code on the row along with the changed columns.
  EXPECT_EQ(scalar(QStringLiteral("SELECT VZ_OPER FROM VZ WHERE VZ_N = %1").arg(c)), "4");
  EXPECT_EQ(scalar(QStringLiteral("SELECT EXTRACT(DAY FROM VZ_DAT) FROM VZ WHERE VZ_N = %1").arg(c)), "9");
  m.SetData();
  EXPECT_EQ(m.Rows.size(), 2u);
}

TEST_F(TransfersSql, PickersOfATransferAndOfAnInvoice) {
  TGrupNameList& nab = namedLists().NabNames;
  // A picker sits at index code - 1, so code 5 goes into slot 4 and slots 2 and 3 stay empty.
  const auto named = [&](int code, const QString& name) {
    nab[static_cast<size_t>(code - 1)].setNom(code);
    nab[static_cast<size_t>(code - 1)].setName(name);
  };
  named(1, QStringLiteral("Петров"));
  named(2, QStringLiteral("Сидоров [М]"));
  named(5, QStringLiteral("Андреев"));
  // The name marked [М] is left out, which leaves codes 1 and 5. Code 5 comes second although its
  // name sorts first, so the order is that of the list and not of the alphabet.
  const auto offered = TSelNab::Pickers();
  ASSERT_EQ(offered.size(), 2u);
  EXPECT_EQ(offered[1].first, 5);

  // A transfer without a picker opens with none; a saved one replaces the
  // old row and leaves an invoice of the same number alone.
  ASSERT_TRUE(DataMod().InsertNabor(7, 1, 1, 1));
  // InsertNabor takes document number, position, picker code and document kind, where 1 is an
  // invoice and 2 a transfer. The row just stored is an invoice's, so loading transfer 7 must not
  // find it.
  TSelNab t;
  t.SetVnk(7);
  t.Load();
  EXPECT_EQ(t.Codes[0], 0);
  t.Codes[0] = 5;
  ASSERT_TRUE(t.Save());
  // A second save of the same transfer must replace its row: an added row would make the first
  // count below 2 instead of 1.
  t.Codes[0] = 1;
  ASSERT_TRUE(t.Save());
  EXPECT_EQ(scalar("SELECT COUNT(*) FROM NABOR WHERE DOCNOM = 7 AND DOC_CODE = 2"), "1");
  EXPECT_EQ(scalar("SELECT NABCODE FROM NABOR WHERE DOCNOM = 7 AND DOC_CODE = 2"), "1");
  EXPECT_EQ(scalar("SELECT NABCODE FROM NABOR WHERE DOCNOM = 7 AND DOC_CODE = 1"), "1");

  // An invoice with only position 2: four rows 0, c, 0, 0.
  Naklad_1 z;
  z.setN(9);
  z.setSt_1(3);
  z.setTst_1(1);
  TSelNab n;
  // Save writes back into the header passed here, so z has to outlive n.
  n.SetRec(z);
  n.Codes = {0, 5, 0, 0};
  ASSERT_TRUE(n.Save());
  // LIST joins the rows in the order they arrive, so the inner query sorts them by position first.
  EXPECT_EQ(scalar("SELECT LIST(NABCODE, ',') FROM (SELECT NABCODE FROM NABOR WHERE DOCNOM = 9 AND DOC_CODE = 1 "
                   "ORDER BY NABNOM)"),
            "0,5,0,0");
  // The header held 3 and 1 before the save and reads 0 in both fields with position 1 left
  // without a picker.
  EXPECT_EQ(z.st_1(), 0);
  EXPECT_EQ(z.tst_1(), 0);
  // A stored picker that is not offered shows as none.
  ASSERT_TRUE(DataMod().InsertNabor(9, 3, 2, 1));
  // Code 2 belongs to the [М] name that Pickers leaves out, so position 3 reads 0 while position 2
  // keeps its 5.
  n.Load();
  EXPECT_EQ(n.Codes[1], 5);
  EXPECT_EQ(n.Codes[2], 0);
}

TEST_F(TransfersSql, AFailedPickerWriteKeepsTheOldRows) {
  ASSERT_TRUE(DataMod().InsertNabor(7, 1, 1, 2));
  // The data module lets go of the database first, as a table in use by another connection may
  // refuse to be altered.
  DataMod().DisConnectDB();
  exec(QStringLiteral("ALTER TABLE NABOR ADD CONSTRAINT CHK_NABOR_TEST CHECK (NABCODE <> 99)"));
  TSelNab t;
  t.SetVnk(7);
  // The constraint refuses 99, so the insert fails after the transfer already has a stored row.
  // Code 1 must survive: if the old row were removed in a transaction of its own, the table would
  // be left without one.
  t.Codes[0] = 99;
  EXPECT_FALSE(t.Save());
  EXPECT_EQ(scalar("SELECT NABCODE FROM NABOR WHERE DOCNOM = 7 AND DOC_CODE = 2"), "1");
}

TEST_F(TransfersSql, RejectRecordsAddedReplacedSplitAndDeleted) {
  TVNkl v(QStringLiteral("FormVNkl"));
  v.zv.setN(12);
  v.zv.setD(5);
  v.zv.setM(3);
  v.zv.setG(24);
  v.zv.setF1(true);
  add(v, 1001, -10, 12);
  add(v, 1002, 2, 7);
  // One question is asked while the journal holds nothing for this document. The second run below
  // needs two answers, the other one being for the replacement.
  boxes.rec.queueAnswer(MsgResult::Yes);
  v.AddDocReject();
  EXPECT_EQ(boxes.rec.journal.back().text, QString::fromUtf16(FindMessage(90)->text));
  EXPECT_EQ(scalar("SELECT COUNT(*) FROM REJECT WHERE DOCNOM = 12 AND DOCT = 1 AND FLAGDEL = 0"), "2");
  EXPECT_EQ(scalar("SELECT CAST(MAX(KOL) AS INTEGER) FROM REJECT"), "10");
  boxes.rec.queueAnswer(MsgResult::Yes);
  boxes.rec.queueAnswer(MsgResult::Yes);
  v.AddDocReject();
  // Replacing marks the first two records deleted and adds two new ones, so the table grows to
  // four rows.
  EXPECT_EQ(scalar("SELECT COUNT(*) FROM REJECT WHERE FLAGDEL = 1"), "2");
  EXPECT_EQ(scalar("SELECT COUNT(*) FROM REJECT WHERE FLAGDEL = 0"), "2");

  TRejectJournal j;
  j.SetDefaultPeriod(fromQDateTime(sys::clock().now()));
  j.Load();
  ASSERT_EQ(j.Items.size(), 2u);
  // Both records come from the same document, so their order isn't relied on and the line of 10 is
  // found by its quantity.
  const size_t big = j.Items[0].Kol() == 10 ? 0 : 1;
  // Splitting off the whole 10 would leave nothing in the old record and is refused; splitting off
  // 3 leaves 7 and 3.
  EXPECT_FALSE(j.DivPosition(big, QStringLiteral("10")));
  ASSERT_TRUE(j.DivPosition(big, QStringLiteral("3")));
  EXPECT_EQ(scalar("SELECT LIST(CAST(KOL AS INTEGER), ',') FROM (SELECT KOL FROM REJECT WHERE FLAGDEL = 0 AND "
                   "MODEL = 1001 ORDER BY KOL)"),
            "3,7");
  j.Load();
  ASSERT_EQ(j.Items.size(), 3u);
  // Two marked and three live records are stored by now. Deleting marks one more, so the list
  // drops to 2 while the table still counts 5.
  EXPECT_TRUE(j.DeleteRec(0));
  EXPECT_EQ(j.Items.size(), 2u);
  EXPECT_EQ(scalar("SELECT COUNT(*) FROM REJECT"), "5");  // nothing removed
}

TEST_F(TransfersSql, AFailedRejectStoreIsReported) {
  DataMod().DisConnectDB();
  // Without its table the store must fail, although the user has answered Yes.
  exec(QStringLiteral("DROP TABLE REJECT"));
  TVNkl v(QStringLiteral("FormVNkl"));
  v.zv.setN(12);
  v.zv.setD(5);
  v.zv.setM(3);
  v.zv.setG(24);
  v.zv.setF1(true);
  add(v, 1001, 1, 12);
  boxes.rec.queueAnswer(MsgResult::Yes);
  v.AddDocReject();
  const QString ok = QString::fromUtf16(FindMessage(90)->text);
  // Looks through the whole journal of boxes, since a success message shown before the error would
  // be just as wrong.
  for (const MsgRequest& r : boxes.rec.journal) EXPECT_NE(r.text, ok);
  EXPECT_EQ(boxes.rec.journal.back().icon, MsgIcon::Error);
}

TEST_F(TransfersSql, EmployeesStoredByCode) {
  TRejectJournal j;
  j.AddDL().Name = QStringLiteral("Петров");
  // Gets the next code, 30001, and no name from the test, so its code alone is checked after
  // reading back.
  j.AddDL();
  j.SaveListDL();
  TRejectJournal back;
  back.LoadListDL();
  ASSERT_EQ(back.Employees.size(), 2u);
  EXPECT_EQ(back.Employees[0].Code, 30000);
  EXPECT_EQ(back.Employees[0].Name, QStringLiteral("Петров"));
  EXPECT_EQ(back.Employees[1].Code, 30001);
}

TEST_F(TransfersSql, PickerDialogStoresOrSaysWhyNot) {
  TGrupNameList& nab = namedLists().NabNames;
  nab[0].setNom(1);
  nab[0].setName(QStringLiteral("Петров"));
  nab[2].setNom(3);
  nab[2].setName(QStringLiteral("Сидоров [М]"));
  ASSERT_TRUE(DataMod().InsertNabor(7, 1, 1, 2));
  {
    TFormSelNab w;
    w.SetVnk(7);
    w.FormShow();
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Ответственные за набор накладной"));
    EXPECT_EQ(w.ComBoxNab1->count(), 2);  // "(нет)" and the one picker offered
    EXPECT_EQ(w.ComBoxNab1->currentText(), QStringLiteral("Петров"));
    // A transfer has a single picker, so the second box is closed to input.
    EXPECT_FALSE(w.ComBoxNab2->isEnabled());
    // Index 0 is "(нет)". Saving it keeps the transfer's row and stores code 0 in it.
    w.ComBoxNab1->setCurrentIndex(0);
    w.ButSelClick();
    EXPECT_EQ(w.result(), QDialog::Accepted);
    EXPECT_EQ(scalar("SELECT NABCODE FROM NABOR WHERE DOCNOM = 7 AND DOC_CODE = 2"), "0");
  }
  DataMod().DisConnectDB();
  // The first dialog left code 0 in the table, so the existing row satisfies this constraint.
  // Index 1 below then tries to store code 1, which it refuses.
  exec(QStringLiteral("ALTER TABLE NABOR ADD CONSTRAINT CHK_NABOR_TEST CHECK (NABCODE <> 1)"));
  TFormSelNab w;
  w.SetVnk(7);
  w.FormShow();
  w.ComBoxNab1->setCurrentIndex(1);
  w.ButSelClick();
  // A failed save must not close the dialog as accepted, and the 0 stored earlier has to stay.
  EXPECT_NE(w.result(), QDialog::Accepted);
  ASSERT_FALSE(boxes.rec.journal.isEmpty());
  EXPECT_EQ(boxes.rec.journal.back().icon, MsgIcon::Error);
  EXPECT_EQ(scalar("SELECT NABCODE FROM NABOR WHERE DOCNOM = 7 AND DOC_CODE = 2"), "0");
}

TEST_F(TransfersSql, VarnetJournalWindowShowsThePickers) {
  globals().ConfigCode = QStringLiteral("Varnet");
  // Prepares the list rows of type 6, from which this window takes the picker names; the update
  // below then names code 3.
  makeListRows(6);
  exec(QStringLiteral("UPDATE LIST SET LIST_NAME = 'Петров' WHERE LIST_TYPE_ID = 6 AND LIST_KOD = 3"));
  saveVnk(2, false);
  saveVnk(3, false);
  ASSERT_TRUE(DataMod().InsertNabor(3, 1, 3, 2));
  TFormMagVnk w;
  w.show();
  ASSERT_EQ(w.StGEdit->ColCount(), 10);
  EXPECT_EQ(w.StGEdit->Cells(9, 0), QStringLiteral("Ответственный за набор"));
  ASSERT_EQ(w.Mag.Rows.size(), 2u);
  // Transfer 3 is the second row by date and the one that was given a picker; transfer 2 has none
  // and shows an empty cell.
  EXPECT_EQ(w.Mag.Rows[1].NabCode, 3);
  EXPECT_EQ(w.Mag.CellText(9, 1), QStringLiteral("Петров"));
  EXPECT_EQ(w.Mag.CellText(9, 0), QString());
  // An edit stored by "Обновить" before the list is read again.
  w.Mag.InGrid(8, 0, QStringLiteral("из окна"));
  w.ButRefClick();
  EXPECT_EQ(scalar("SELECT VZ_PRIM FROM VZ WHERE VZ_N = 2"), "из окна");
  EXPECT_FALSE(w.Mag.IsEdit());
  w.close();
}

}  // namespace lmw::test
