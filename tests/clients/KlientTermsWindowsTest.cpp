// The terms windows offscreen on the embedded engine: each opened, driven
// along its main path, and its stored rows checked.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QTableWidget>

#include "base/messages/MessageBox.h"
#include "ClientsFixture.h"
#include "clients/KlientDir.h"
#include "clients/KlientTerms.h"
#include "clients/ui/FormDelivery.h"
#include "clients/ui/FormListTT.h"
#include "clients/ui/FormKlient.h"
#include "clients/ui/FormDelKlient.h"
#include <QTreeWidget>
#include "model/journals/OperList.h"
#include "shell/WindowRegistry.h"
#include "store/records/RecordsLists.h"

#include <QApplication>
#include <QTimer>
#include "support/SqlFixture.h"
#include "support/SharedState.h"
#include "platform/sys/Clock.h"
#include "store/NamedLists.h"
#include "support/ScopedKlientDir.h"

using namespace lmw;

namespace {

// Drives the windows through their grids, edit fields and click handlers, then reads the tables
// with scalar(), so a check covers the path from typed text to stored row. SetUp stores client
// 1001 of group 101, loads the directory that the windows look names up in, and names goods groups
// 3 and 5. The order matters: the client has to be in the database before dir.Init() reads it. The
// directory, the named lists, the operator list and the input hook are shared by the process, so
// what a test installs there must be taken out again.
class TermsWindows : public test::SqlFixture {
 protected:
  // The pinned clock makes dates predictable: a bonus written off by the directory is expected
  // under 15.03.2024.
  sys::ScopedManualTime time{QDateTime(QDate(2024, 3, 15), QTime(10, 20, 30))};
  test::ScopedSharedLists saved_;
  // SetKlientDir() gets the address of this member, so it has to outlive the windows' use of it;
  // TearDown uninstalls it before the fixture is destroyed.
  TKlientDir dir;
  void SetUp() override {
    test::SqlFixture::SetUp();
    Pk c = Pk::empty();
    c.setKod(1001);
    c.setName(QStringLiteral("ИВАНОВ"));
    c.setGrKod(101);
    ASSERT_TRUE(dm->InsertKlient(2, c, true));
    DataMod().DisConnectDB();
    dir.Init();
    SetKlientDir(&dir);
    for (int g : {3, 5}) {
      // Lists are indexed by code minus one: groups 3 and 5 go to slots 2 and 4. The short and the
      // long list get the same name.
      TGrupName& e = namedLists().GrupNames[size_t(g - 1)];
      e.setKod(uint8_t(g));
      e.setNom(g);
      e.setName(g == 3 ? QStringLiteral("Напитки") : QStringLiteral("Бакалея"));
      TGrupNameLong& l = namedLists().GrupNamesLong[size_t(g - 1)];
      l.setKod(uint8_t(g));
      l.setNom(g);
      l.setName(e.Name());
    }
  }
  void TearDown() override {
    test::uninstallKlientDir();
    DataMod().DisConnectDB();
  }
  // Gives the first row whose text begins with the given one, or -1. A prefix is enough because a
  // cell may hold more than the name, as "Напитки [3]" does. The scanned rows must have an item in
  // that column, since it is dereferenced.
  int rowOf(QTableWidget* g, int col, const QString& text) {
    for (int r = 0; r < g->rowCount(); ++r)
      if (g->item(r, col)->text().startsWith(text)) return r;
    return -1;
  }
};

}  // namespace

TEST_F(TermsWindows, DeliveryWindowStoresTheTypeAndTheGroupPercents) {
  auto* w = new TFormDelivery(nullptr, 1001);
  EXPECT_EQ(w->windowTitle(), "Условия доставки: ИВАНОВ");
  EXPECT_EQ(w->CBoxType->currentText(), "(нет)");
  // Only the two named groups get a row, in code order, so row 1 below is group 5.
  ASSERT_EQ(w->StGNac->rowCount(), 2);
  EXPECT_EQ(w->StGNac->item(0, 0)->text(), "Напитки [3]");
  w->CBoxType->setCurrentIndex(5);
  w->EdSum->setText(QStringLiteral("40"));
  w->EdProc->setText(QStringLiteral("3"));
  // The comma is taken as the decimal separator: "2,5" is stored as 2.5.
  w->StGNac->item(1, 1)->setText(QStringLiteral("2,5"));
  w->ButSaveDeliveryClick();
  // The terms for the client as a whole are kept in the row with CODE_GR = -1, beside the rows of
  // single groups.
  EXPECT_EQ(scalar("SELECT SUM_D FROM DELIVERY WHERE CODE_KL = 1001 AND CODE_GR = -1").toDouble(), 40);
  EXPECT_EQ(scalar("SELECT PROC FROM DELIVERY WHERE CODE_KL = 1001 AND CODE_GR = -1").toDouble(), 3);
  EXPECT_EQ(scalar("SELECT PROC FROM DELIVERY WHERE CODE_KL = 1001 AND CODE_GR = 5").toDouble(), 2.5);
  // The -1 row and the one of group 5. Group 3 was left blank and gets no row.
  EXPECT_EQ(scalar("SELECT COUNT(*) FROM DELIVERY WHERE CODE_KL = 1001"), "2");
  auto* again = new TFormDelivery(nullptr, 1001);  // reopened: what was stored
  EXPECT_EQ(again->CBoxType->currentIndex(), 5);
  EXPECT_EQ(again->EdSum->text(), "40");
  EXPECT_FALSE(again->StGNac->item(1, 1)->text().isEmpty());
}

TEST_F(TermsWindows, DiscountWindowStoresEachAcceptedLimitAtOnce) {
  auto* w = new TFormListProcSale(nullptr, 1001);
  ASSERT_EQ(w->StGList->rowCount(), 200);
  // The grid has 200 rows however few groups are named, so the row is found by name and not
  // assumed.
  const int r = rowOf(w->StGList, 1, QStringLiteral("Напитки"));
  ASSERT_GE(r, 0);
  // Changing the cell is enough to store the limit; no save handler is called before the query.
  w->StGList->item(r, 2)->setText(QStringLiteral("12,5"));
  EXPECT_EQ(scalar("SELECT PROC FROM PROC_SALE WHERE CODE_KL = 1001 AND CODE_GR = 3").toDouble(), 12.5);
  // The accepted value is written back to the cell with two decimals, padded to seven characters.
  EXPECT_EQ(w->StGList->item(r, 2)->text(), "  12.50");
  EXPECT_EQ(w->StGList->item(r, 2)->background().color(), QColor(152, 251, 152));
  w->StGList->item(r, 2)->setText(QStringLiteral("150"));  // ignored
  EXPECT_EQ(scalar("SELECT PROC FROM PROC_SALE WHERE CODE_KL = 1001 AND CODE_GR = 3").toDouble(), 12.5);
  EXPECT_EQ(w->StGList->item(r, 2)->text(), "  12.50");
}

TEST_F(TermsWindows, ContractWindowCopiesPastesAndSaves) {
  makeListRows(19);
  // Gives the rows of list 19 a name and a number made from their code, for example "Группа 4" and
  // 4 for code 4.
  exec("UPDATE LIST SET LIST_NAME = 'Группа ' || LIST_KOD, LIST_NOM = LIST_KOD WHERE LIST_TYPE_ID = 19");
  auto* w = new TFormDogovor(nullptr, 1001);
  ASSERT_EQ(w->StGEdit->rowCount(), 200);
  w->StGEdit->item(0, 2)->setText(QStringLiteral("Д-7"));
  w->StGEdit->item(0, 3)->setText(QStringLiteral("10.01.24"));
  EXPECT_EQ(w->StGEdit->item(0, 3)->text(), "10.01.24");
  // Text that is no date is cleared from the cell instead of staying there.
  w->StGEdit->item(1, 3)->setText(QStringLiteral("не дата"));
  EXPECT_EQ(w->StGEdit->item(1, 3)->text(), "");
  // Copy and paste work on the current row, so row 0 is copied and row 2 becomes its twin.
  w->StGEdit->setCurrentCell(0, 1);
  w->MenuCopyClick();
  w->StGEdit->setCurrentCell(2, 1);
  w->MenuPasteClick();
  // A contract number without a date: the save is expected to leave this row out.
  w->StGEdit->item(3, 2)->setText(QStringLiteral("без даты"));
  w->BSaveClick();
  EXPECT_EQ(scalar("SELECT COUNT(*) FROM DOGOVOR WHERE CODE_KL = 1001 AND DOG_N = 'Д-7'"), "2");
  // Rows 0 and 2 are stored, and nothing from row 1 or the undated row 3.
  EXPECT_EQ(scalar("SELECT COUNT(*) FROM DOGOVOR WHERE CODE_KL = 1001"), "2");
}

TEST_F(TermsWindows, BonusWindowsShowBalancesAndHistory) {
  auto* w = new TFormPostBonus;
  ASSERT_EQ(w->StGMag->rowCount(), 2);  // the two balance rows
  EXPECT_EQ(w->StGMag->item(0, 2)->text(), "Начальный остаток");
  w->StGMag->setCurrentCell(0, 1);
  w->ButEditClick();  // a balance row is not edited
  EXPECT_EQ(w->StGMag->rowCount(), 2);
  // floor() drops the time of day from the clock's 10:20:30, so the record falls on the whole day.
  TRecPostBonus r = TRecPostBonus::CreateNew(-1, std::floor(fromQDateTime(sys::clock().now())), 1002, QStringLiteral("план"),
                                             100, 0, 0, 0);
  DataMod().UpdatePostBonus(r);
  // The record was stored past the window, so the grid shows it only after a reload, between the
  // two balance rows.
  w->Load();
  ASSERT_EQ(w->StGMag->rowCount(), 3);
  EXPECT_EQ(w->StGMag->item(1, 3)->text(), "       100");
  EXPECT_EQ(w->StGMag->item(2, 3)->text(), "       100");  // the closing balance

  DataMod().UpdateBonusInfo(17, 1001, fromQDateTime(QDateTime(QDate(2024, 3, 1), QTime())), false, 40, 1000, 0);
  // An entry with a negative number and a negative sum: the history prints the number without its
  // sign, as " 18", and marks the row in red.
  DataMod().UpdateBonusInfo(-18, 1001, fromQDateTime(QDateTime(QDate(2024, 3, 2), QTime())), true, -25, 0, 0);
  auto* h = new TFormHistBonus;
  h->Work(1001);
  ASSERT_EQ(h->StGRep->rowCount(), 2);
  EXPECT_EQ(h->StGRep->item(1, 1)->text(), " 18");
  EXPECT_EQ(h->StGRep->item(1, 0)->foreground().color(), QColor(Qt::red));
  EXPECT_NE(h->StGRep->item(0, 0)->foreground().color(), QColor(Qt::red));
}

TEST_F(TermsWindows, ContractsJournalAddsThroughTheEditor) {
  TRecPakt p = TRecPakt::CreateNew(-1, -1, 0, 101, QStringLiteral("ООО Ромашка"), QString(), QStringLiteral("5"),
                                   fromQDateTime(QDateTime(QDate(2024, 3, 1), QTime())), 0, 0, 1, 0);
  DataMod().UpdatePakt(p);
  auto* w = new TFormMagPakt;
  ASSERT_EQ(w->StGList->rowCount(), 1);
  EXPECT_EQ(w->StGList->item(0, 7)->text(), "Да");
  // The box has three states. Unchecked keeps contracts without the flag, so this one, which has
  // it, drops out; partially checked does not filter by it.
  w->CBoxFlag[2]->setCheckState(Qt::Unchecked);  // without the charter: none
  w->StGListSetData();
  EXPECT_EQ(w->StGList->rowCount(), 0);
  w->CBoxFlag[2]->setCheckState(Qt::PartiallyChecked);
  // The buyer filter finds a part of the name in any letter case: "ромаш" matches "ООО Ромашка".
  w->EdBuyer->setText(QStringLiteral("ромаш"));
  w->StGListSetData();
  EXPECT_EQ(w->StGList->rowCount(), 1);
  w->StGList->setColumnWidth(1, 333);
  w->show();
  w->close();  // the sizes are kept for the operator
  auto* again = new TFormMagPakt;
  EXPECT_EQ(again->StGList->columnWidth(1), 333);
}


TEST_F(TermsWindows, NewEntriesGoThroughTheirEditors) {
  auto* b = new TFormPostBonus;
  // The callback is set before the click because the editor opens within ButInsClick(). A failed
  // ASSERT in it leaves only the lambda, and the test goes on to the checks below.
  onModal([](QWidget* d) {
    auto* e = dynamic_cast<TFormNewPostBonus*>(d);
    ASSERT_NE(e, nullptr);
    e->EdInfo->setText(QStringLiteral("  возврат  "));
    e->EdSum[3]->setText(QStringLiteral("12,5"));
    e->EdSum[0]->setText(QStringLiteral("abc"));  // not a number: the old 0 stays
    e->ButSaveClick();
  });
  b->ButInsClick();
  // The note is stored without the spaces around it.
  EXPECT_EQ(scalar("SELECT INFO FROM POST_BONUS WHERE CODE_KL = 1002"), "возврат");
  EXPECT_EQ(scalar("SELECT SUM_FACT_MINUS FROM POST_BONUS WHERE CODE_KL = 1002").toDouble(), 12.5);
  EXPECT_EQ(b->StGMag->rowCount(), 3);

  auto* m = new TFormMagPakt;
  onModal([](QWidget* d) {
    auto* e = dynamic_cast<TFormNewPosPakt*>(d);
    ASSERT_NE(e, nullptr);
    e->EdClient->setText(QStringLiteral(" ООО Лютик "));
    e->EdNum->setText(QStringLiteral("77"));
    e->CBox[1]->setChecked(true);
    e->ButSaveClick();
  });
  m->ButInsClick();
  // A name typed without choosing a client is stored with CLIENT_ID -1. CBox is counted from 0, so
  // CBox[1] sets FLAG_2.
  EXPECT_EQ(scalar("SELECT CLIENT_NAME || '|' || PAKT_NUM || '|' || FLAG_2 || '|' || CLIENT_ID FROM PAKT"), "ООО Лютик|77|1|-1");
  EXPECT_EQ(m->StGList->rowCount(), 1);
}

TEST_F(TermsWindows, TheDirectoryWritesOffBonuses) {
  globals().UseBonus = true;
  TProt p;
  p.setKod(5);
  QString dop(255, QLatin1Char('0'));
  // The rights string is indexed from 0, hence position 113 for right 114.
  dop[113] = QLatin1Char('1');  // right 114
  p.setDopUR(dop);
  operList().Clear();
  operList().Add(TOperElem::CreateNew(p));
  globals().CurOperCode = 5;
  TFormKlient w;
  w.setGrKod(101);
  w.SetVideoType(2);
  w.show();
  ASSERT_EQ(w.StGVideo->rowCount(), 1);
  w.StGVideo->setCurrentCell(0, 1);
  // The prompts take these in turn: 2,5 is the amount and -17 the document number of the first
  // write-off, and 0 is the amount of the second. takeFirst() needs a non-empty list, so further
  // prompts would need more answers.
  QStringList answers{QStringLiteral("2,5"), QStringLiteral("-17"), QStringLiteral("0"), QStringLiteral("17")};
  klientInput() = [&](const QString&, const QString&) { return answers.takeFirst(); };
  {
    ScopedRecordingPresenter boxes;
    boxes.rec.queueAnswer(MsgResult::Yes);
    w.ButBonusClick();
    ASSERT_EQ(boxes.rec.journal.size(), 1);
    EXPECT_EQ(boxes.rec.journal[0].text, "С покупателя ИВАНОВ будет списано 2.5 бонусов. Продолжить ?");
    w.ButBonusClick();  // an amount of 0: nothing asked, nothing stored
    EXPECT_EQ(boxes.rec.journal.size(), 1);
  }
  EXPECT_EQ(scalar("SELECT DOC_N FROM BONUS_INFO WHERE CODE_KL = 1001"), "-17");
  // A write-off is stored with the sign turned: 2.5 entered becomes -2.5.
  EXPECT_EQ(scalar("SELECT BONUS_SUM FROM BONUS_INFO WHERE CODE_KL = 1001").toDouble(), -2.5);
  EXPECT_EQ(scalar("SELECT CAST(DOC_DAT AS DATE) FROM BONUS_INFO WHERE CODE_KL = 1001"), "15.03.2024");
  EXPECT_EQ(scalar("SELECT COUNT(*) FROM BONUS_INFO"), "1");
  // The hook holds a reference to the local answers, so it must be cleared before they go out of
  // scope.
  klientInput() = nullptr;
  operList().Clear();
  globals().CurOperCode = 0;
}

TEST(ClientsRegistry, EveryWindowOfTheDirectoryIsRegistered) {
  shell::WindowRegistry r;
  registerClientsWindows(r);
  // Windows are created by class name, so a name missing from the registry is printed with the
  // failure.
  for (const char* c : {"TFormKlient", "TFormNewGr", "TFormInfoKl", "TFormSelKlient", "TFormDelKlient", "TFormListTT",
                        "TFormListProcSale", "TFormDogovor", "TFormDelivery", "TFormHistBonus", "TFormPostBonus",
                        "TFormMagPakt", "TFormSetParam", "TFormGradCalc", "TFormEdInitOst", "TFormMagValid", "TFormNewPosRV", "TFormMagGrupDolg"})
    EXPECT_TRUE(r.has(QLatin1String(c))) << c;
}

TEST_F(TermsWindows, GroupPickerLoadsTeamsFromTheGroupTags) {
  auto group = [&](int code, const QString& name, const QString& t1, const QString& t2) {
    Pk g = Pk::empty();
    g.setKod(code);
    g.setName(name);
    ASSERT_TRUE(dm->InsertKlient(3, g, true));
    // Empty tags are not written at all, so "Кафе" has no tag rows and must still appear in the
    // tree.
    if (!t1.isEmpty()) DataMod().UpdateKlTag(1, code, t1);
    if (!t2.isEmpty()) DataMod().UpdateKlTag(2, code, t2);
  };
  group(105, QStringLiteral("Розница"), QStringLiteral("Север"), QStringLiteral("Юг"));
  group(212, QStringLiteral("Аптеки"), QStringLiteral("Север"), QStringLiteral("Юг"));
  group(230, QStringLiteral("Кафе"), QString(), QString());
  TFormSelKlient w;
  w.show();
  // The tree has three levels: first tag, second tag, group. "Север" and the empty tag make two
  // top nodes, the empty one first.
  ASSERT_EQ(w.VSTGroup->topLevelItemCount(), 2);
  EXPECT_EQ(w.VSTGroup->topLevelItem(0)->text(0), "");  // the group without tags
  EXPECT_EQ(w.VSTGroup->topLevelItem(0)->child(0)->child(0)->text(0), "Кафе");
  QTreeWidgetItem* north = w.VSTGroup->topLevelItem(1);
  ASSERT_EQ(north->childCount(), 1);
  EXPECT_EQ(north->child(0)->childCount(), 2);
  // Groups are sorted by name and not by code, so "Аптеки" (212) is child 0 and "Розница" (105)
  // child 1.
  north->child(0)->child(1)->setCheckState(0, Qt::Checked);  // "Розница"
  // One of two groups is ticked, so the team above them shows the partial state.
  EXPECT_EQ(north->checkState(0), Qt::PartiallyChecked);
  w.ButSelClick();
  // The choice is left outside the window as codes, with a semicolon after the code even when
  // there is just one.
  EXPECT_EQ(SelKlientText(), "105;");
  EXPECT_EQ(SelKlientCode(), 105);
  w.ButRefClick();  // reloaded: the ticks are gone
  EXPECT_EQ(w.VSTGroup->topLevelItem(1)->child(0)->child(1)->checkState(0), Qt::Unchecked);
}
