// Forming route sheets without a map, from its menu row: the free and the
// car lists, putting invoices on cars and taking them off with only the
// route fields stored, the delivery completed, the delivery date typed,
// and a car's route saved into an archive; in both storage modes.
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>

#include "FormingFixture.h"
#include "logistics/LogisticsStorage.h"
#include "logistics/routes/RouteForming.h"
#include "logistics/ui/routes/FormGML2017.h"
#include "logistics/ui/LogisticsWindows.h"
#include "shell/WindowRegistry.h"
#include "shell/menu/MainMenu.h"
#include "store/NamedLists.h"
#include "support/DocSqlFixture.h"
#include "support/OtherStation.h"
#include "store/lock/FlatStoreLock.h"
#include "StepTestUtil.h"

namespace lmw::test {
namespace {

TEST_F(FormingFile, InvoicesMoveBetweenCarsKeepingThePreviousCar) {
  doc(1);
  doc(2, 5, 1);      // on another car: in neither list
  doc(3, 0, 0, 1);   // delivered: not loaded
  doc(1);            // a second of one number: the first stays
  TFormGML2017* w = open();
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->windowTitle(), QStringLiteral("Формирование маршрутных листов"));
  EXPECT_EQ(w->DTPBegin->date(), QDate(2024, 3, 16));  // tomorrow, one day
  EXPECT_EQ(w->Core.SelCar, 3);
  w->Load();
  ASSERT_EQ(w->StGFree->rowCount(), 1);
  EXPECT_EQ(w->StGCar->rowCount(), 0);
  EXPECT_EQ(w->StGFree->horizontalHeaderItem(7)->text(), QStringLiteral("Вес"));
  w->StGFree->setCurrentCell(0, 0);
  w->AddClick();
  EXPECT_EQ(w->StGFree->rowCount(), 0);
  ASSERT_EQ(w->StGCar->rowCount(), 1);
  EXPECT_EQ(w->LabTot[0]->text(), QStringLiteral("Кол-во документов 1"));
  EXPECT_EQ(w->LabTot[3]->text(), QStringLiteral("Кол-во клиентов 1 (1)"));
  Naklad_1 z = storedHeader(1);
  EXPECT_EQ(z.car_code(), 3);
  EXPECT_EQ(z.StatusR(), 1);
  EXPECT_EQ(z.n_day(), 1);
  EXPECT_EQ(z.ICar1(), 0);
  EXPECT_EQ(z.prim(), QStringLiteral("своё"));
  // Off car 3, onto car 5: ICar1 keeps 3.
  w->StGCar->setCurrentCell(0, 0);
  w->DelClick();
  w->ComBoxCar->setCurrentIndex(1);
  EXPECT_EQ(w->Core.SelCar, 5);
  ASSERT_EQ(w->StGCar->rowCount(), 1);  // invoice 2 is car 5's
  w->StGFree->setCurrentCell(0, 0);
  w->AddClick();
  z = storedHeader(1);
  EXPECT_EQ(z.car_code(), 5);
  EXPECT_EQ(z.ICar1(), 3);
  ASSERT_EQ(w->StGCar->rowCount(), 2);
  EXPECT_EQ(w->StGCar->item(0, 8)->text(), QStringLiteral("Камаз [М] // Валдай [М]"));
  // Taking off an invoice that has no car keeps its ICar1.
  TRecNCar none = w->Core.ListDoc.at(1);
  none.Rec.setCar_code(0);
  none.Rec.setICar1(7);
  w->Core.TakeOff(none);
  EXPECT_EQ(none.Rec.ICar1(), 7);
  // The delivery completed: stays shown, not loaded again.
  boxes.rec.queueAnswer(MsgResult::Yes);
  w->CloseCarClick();
  EXPECT_EQ(storedHeader(2).StatusD(), 1);
  EXPECT_EQ(w->StGCar->rowCount(), 2);
  w->Load();
  EXPECT_EQ(w->StGCar->rowCount(), 0);
  shot(w, QStringLiteral("FormGML2017"));
  delete w;
}

TEST_F(FormingFile, ATypedDeliveryDateIsStoredOnlyWhenItIsADate) {
  doc(1);
  TFormGML2017* w = open();
  ASSERT_NE(w, nullptr);
  w->Load();
  ASSERT_EQ(w->Core.Free.size(), 1u);
  TRecNCar& r = *w->Core.Free[0];
  EXPECT_FALSE(w->Core.EditDatR(r, QStringLiteral("31.02.24")));
  EXPECT_DOUBLE_EQ(storedHeader(1).DatR(), at(16, 0));
  EXPECT_TRUE(w->Core.EditDatR(r, QStringLiteral("18.03.24")));
  EXPECT_DOUBLE_EQ(storedHeader(1).DatR(), at(18, 0));
  delete w;
}

TEST_F(FormingFile, ACarsRouteIsSavedIntoTheBranchArchive) {
  doc(1);
  doc(2);
  TFormGML2017* w = open();
  ASSERT_NE(w, nullptr);
  w->Load();
  w->StGFree->setCurrentCell(0, 0);
  w->AddClick();
  w->StGFree->setCurrentCell(0, 0);
  w->AddClick();
  ASSERT_EQ(w->Core.Car.size(), 2u);
  w->SheetDialog = [](TRecPath& r) {
    r.setCost(100);
    return true;
  };
  boxes.rec.queueAnswer(MsgResult::Yes);
  w->SaveRouteSheet(2);
  EXPECT_EQ(boxes.rec.journal.back().text, QStringLiteral("Сохранить маршрутный лист в архиве (филиал 2) ?"));
  std::vector<TRecPath> rows;
  logisticsStorage().loadPaths(at(1, 0), at(31, 0), 2, rows);
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0].FCode(), 2);
  EXPECT_EQ(rows[0].CodeCar(), 3);
  EXPECT_DOUBLE_EQ(rows[0].Sum(), 40);
  EXPECT_DOUBLE_EQ(rows[0].Cost(), 100);
  EXPECT_EQ(SheetInvoices(rows[0]), (std::vector<int32_t>{1, 2}));
  // Closed without OK: nothing saved.
  w->SheetDialog = [](TRecPath&) { return false; };
  boxes.rec.queueAnswer(MsgResult::Yes);
  w->SaveRouteSheet(0);
  rows.clear();
  logisticsStorage().loadPaths(at(1, 0), at(31, 0), 0, rows);
  EXPECT_EQ(rows.size(), 1u);
  delete w;
}

TEST_F(FormingFile, TheDocumentTypeFilterOfTarin) {
  globals().ConfigCode = QStringLiteral("Tarin");
  auto& provs = namedLists().ProvNames;
  provs[1].setNom(2);
  provs[1].setName(QStringLiteral("Опт"));
  doc(1, 0, 0, 0, 2);
  doc(2, 0, 0, 0, 4);
  TFormGML2017* w = open();
  ASSERT_NE(w, nullptr);
  EXPECT_FALSE(w->CBoxDatR->isEnabled());
  EXPECT_FALSE(w->CBoxDatR->isChecked());
  EXPECT_EQ(w->StGFree->columnCount(), 10);
  EXPECT_EQ(w->StGCar->columnCount(), 11);
  w->DTPBegin->setDate(QDate(2024, 3, 15));
  w->ComBoxDocT->setCurrentIndex(1);
  w->Load();
  ASSERT_EQ(w->Core.Free.size(), 1u);
  EXPECT_EQ(w->Core.Free[0]->Rec.n(), 1);
  provs[1] = TGrupName();
  globals().ConfigCode.clear();
  delete w;
}

// A second workstation stores a stage of the invoice after this one read
// it; putting it on a car keeps that stage.
TEST_F(FormingFile, AStageStoredByAnotherWorkstationIsKept) {
  doc(1);
  globals().FlagNetWork = true;
  FlatStoreFileLock lock;
  setFlatStoreLockBackend(&lock);
  TRouteForming f;
  f.SelCar = 3;
  f.Load(at(16, 0), at(17, 0));
  f.RefreshLists();
  ASSERT_EQ(f.Free.size(), 1u);
  OtherStation other("LMW_FORMING_FOLDER", folder.base());
  other.start("DISABLED_FormingOtherStation");
  ASSERT_TRUE(other.waitFor("stored")) << other.output();
  ASSERT_TRUE(other.process().waitForFinished(30000));
  EXPECT_EQ(other.process().exitCode(), 0) << other.output();
  f.PutOnCar(*f.Free[0]);
  const Naklad_1 z = storedHeader(1);
  EXPECT_EQ(z.car_code(), 3);
  EXPECT_EQ(z.st_1(), 2);
  setFlatStoreLockBackend(nullptr);
}

// The second workstation of the test above, storing an invoice's first stage
// while this one puts it on a car; never run alone.
TEST(DISABLED_FormingOtherStation, StoresTheFirstStage) {
  OtherStationSide side("LMW_FORMING_FOLDER", 10, false);
  ASSERT_TRUE(side.ok());
  TRecNCar r;
  r.Rec = storedHeader(1);
  r.Pos = 1;
  r.Rec.setSt_1(2);
  ASSERT_TRUE(logisticsStorage().saveStep(r, QStringLiteral("st_1"), QString()));
  side.done("stored");
}

TEST_F(FormingSql, OnlyTheRouteColumnsAreWrittenAndTheTypeFilterHolds) {
  inv(7, 2);
  inv(8, 4);
  TRouteForming f;
  f.SelCar = 3;
  f.SelProv = 2;
  f.Load(at(16, 0), at(17, 0));
  f.RefreshLists();
  ASSERT_EQ(f.Free.size(), 1u);  // the type filter in the database too
  // Another workstation's stage, stored after this load.
  execSql(db.params, QStringLiteral("UPDATE NZ SET NZ_ST_1 = 4, NZ_PRIM = 'чужое' WHERE NZ_N = 7"));
  ASSERT_TRUE(f.PutOnCar(*f.Free[0]));
  Naklad_1 z;
  dm->SelectNkl(7, z);
  EXPECT_EQ(z.car_code(), 3);
  EXPECT_EQ(z.StatusR(), 1);
  EXPECT_EQ(z.n_day(), 1);
  EXPECT_EQ(z.st_1(), 4);
  EXPECT_EQ(z.prim(), QStringLiteral("чужое"));
}

}  // namespace
}  // namespace lmw::test
