#pragma once
// The warehouse side on a data folder the program made itself: goods from
// 1001 (tea 100, bought at 60, 1.5 kg; coffee 200, bought at 150, 0.8 kg)
// as the card editor enters them, a receipt of 20 each and a sale of 5
// teas yesterday (14.03.24), two sales of today to a buyer of a group,
// a transfer of today to account 1, the forwarders and staff list named in
// its own editor (entry 3 the picker "1#Иванов" of zone 1, entry 5 the car
// "Газель [М]"); the invoices put on the car and given their picker by the
// processing journal's cells, and the folder moved into a new database by
// the program's own transfer.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStringList>
#include <QTimer>
#include <functional>
#include <map>

#include "base/Dates.h"
#include "base/Globals.h"
#include "common/ui/grids/StGGrid.h"
#include "db/upkeep/StoreTransfer.h"
#include "docs/ProgramFolderDocs.h"
#include "docs/cash/ui/FormNaklNal.h"
#include "docs/transfers/ui/FormMagVnk.h"
#include "docs/ui/DocDialogsUi.h"
#include "goods/ui/lists/FormEdList.h"
#include "logistics/NStep.h"
#include "logistics/ProgramFolderJournal.h"
#include "model/docs/NkElem.h"
#include "model/journals/OperList.h"
#include "reports/FolderClients.h"
#include "shell/menu/MainF.h"
#include "shell/start/StartLists.h"
#include "store/NamedLists.h"
#include "support/SharedState.h"

namespace lmw::test {

class LogisticsProgramFolder : public ProgramFolderDocs {
 protected:
  ScopedSharedLists keptLists;
  TOperList keptOpers = operList();
  std::vector<shell::NamedListLoader> keptLoaders = shell::NamedListLoaders();
  static constexpr int kPicker = 3, kCar = 5;

  void SetUp() override {
    Globals& g = globals();
    g.FlagSQL = false;
    g.FlagStartDone = true;
    // Logged in as the first operator a new store makes.
    const TProt first = FirstOperRecord(QString());
    g.CurOperDopUR = first.DopUR();
    operList().Clear();
    operList().Add(TOperElem::CreateNew(first));
    g.CurOperCode = first.Kod();
    day(14);
    makeFolder();
    // The lists as the start loads them from the new folder.
    namedLists() = NamedLists{};
    shell::InstallDefaultNamedListLoaders();
    shell::LoadNamedLists();
    ASSERT_NO_FATAL_FAILURE(nameStaff({{kPicker, QStringLiteral("1#Иванов")}, {kCar, QStringLiteral("Газель [М]")}}));
    ASSERT_NO_FATAL_FAILURE(nameStaff({{kPicker, QStringLiteral("Сидоров")}}, "TFormEditNabor"));
    source.add(1001, QStringLiteral("Разовый клиент"));
    source.add(1002, QStringLiteral("Поставщик"));
    setKlientSource(&source);
    InstallKlientDir();
    FolderGroup fg;
    ASSERT_NO_FATAL_FAILURE(enterClientGroup(fg, QStringLiteral("Оптовики"), QStringLiteral("ООО Ромашка")));
    group = fg.group.kod();
    ASSERT_EQ(addWeighedCard(QStringLiteral("Чай"), 100, 60, 1.5), 1001);
    ASSERT_EQ(addWeighedCard(QStringLiteral("Кофе"), 200, 150, 0.8), 1002);
    ASSERT_NO_FATAL_FAILURE(receive({{1001, {QStringLiteral("20"), QStringLiteral("60")}},
                                     {1002, {QStringLiteral("20"), QStringLiteral("150")}}}));
    ASSERT_NO_FATAL_FAILURE(sell({{1001, QStringLiteral("5")}}));
    day(15);
    ASSERT_NO_FATAL_FAILURE(sell({{1001, QStringLiteral("3")}, {1002, QStringLiteral("2")}}, 1003));
    ASSERT_NO_FATAL_FAILURE(sell({{1002, QStringLiteral("1")}}, 1003));
    ASSERT_NO_FATAL_FAILURE(transfer(1001, QStringLiteral("4")));
  }
  void TearDown() override {
    operList() = keptOpers;
    shell::NamedListLoaders() = keptLoaders;
    ProgramFolderDocs::TearDown();
  }
  int32_t group = 0;

  // The names typed into the name cells of a list editor (the forwarders
  // and staff list unless another is named), each entry made active, saved.
  static void nameStaff(const std::map<int, QString>& names, const char* cls = "TFormEditCar") {
    const goods::ListEditorDef& def = *goods::ListEditorDefOf(QString::fromLatin1(cls));
    goods::TFormEdList w(def);
    w.setAttribute(Qt::WA_DeleteOnClose, false);
    w.show();
    for (const auto& [code, name] : names) {
      w.StGEdit->setCurrentIndex(w.StGEdit->model()->index(code - 1, 0));
      w.StGEdit->setCurrentIndex(w.StGEdit->model()->index(code - 1, 1));
      ASSERT_TRUE(w.FEdit) << code;
      w.StGEdit->OpenEditor(name, true);
      w.StGEdit->EndEdit();
      if (w.Item(code - 1)->RecGr.Nom() < 1) w.ChAkt();
    }
    ASSERT_TRUE(w.BSaveClick());
    for (const auto& [code, name] : names) {
      const TGrupName& e = (namedLists().*def.table)[size_t(code - 1)];
      ASSERT_EQ(e.Name(), name);
      ASSERT_GE(e.Nom(), 1);
    }
  }
  // A card as the goods list's "Добавить" enters it, with its purchase
  // price and the weight of a unit typed into the card; its code.
  static double addWeighedCard(const QString& name, double price, double purchase, double weight) {
    TRecPos& p = goods::RecPos();
    goods::InitNewPos();
    p.name = goods::PadGoodsName(name);
    p.p_c = price;
    p.z_c = purchase;
    p.mip2 = weight;
    TBzElem e = TBzElem::Create07(p);
    goods::AppendGoodsRecord(e.b);
    return e.b.model();
  }

  static TDateTime now() { return folderNoon(); }
  static TNStep journal() { return folderJournal(); }
  static size_t rowOf(const TNStep& j, int32_t n) { return journalRow(j, n); }
  // The journal's car cell and picker cell of the invoices named, as their
  // step menus store them.
  static void carAndPicker(std::initializer_list<int32_t> invoices) {
    TNStep j = journal();
    for (int32_t n : invoices) {
      j.StepCommand(rowOf(j, n), 6, kCar, now());
      j.StepCommand(rowOf(j, n), 9, kPicker, now());
    }
  }

  // The pickers' dialog of the processing journal (a sales invoice: a
  // picker per zone, 0 none) or of the transfers journal (its one picker),
  // the choice stored.
  static void pickersOfSale(int32_t n, std::initializer_list<int> zones) {
    TNStep j = journal();
    TFormSelNab d;
    d.SetRec(j.Rows[rowOf(j, n)].Rec);
    choosePickers(d, zones);
  }
  static void pickerOfTransfer(int32_t n, int picker) {
    TFormSelNab d;
    d.SetVnk(n);
    choosePickers(d, {picker});
  }
  static void choosePickers(TFormSelNab& d, std::initializer_list<int> zones) {
    d.show();
    QComboBox* const boxes[] = {d.ComBoxNab1, d.ComBoxNab2, d.ComBoxNab3, d.ComBoxNab4};
    int k = 0;
    for (int code : zones) {
      const int i = boxes[k++]->findData(code);
      ASSERT_GE(i, 0) << code;
      boxes[k - 1]->setCurrentIndex(i);
    }
    d.ButSel->click();
    ASSERT_EQ(d.result(), QDialog::Accepted);
  }

  void toDatabase() {
    ASSERT_NO_FATAL_FAILURE(openNewDatabase());
    QStringList memo;
    TStoreTransfer t(DataMod(), memo);
    t.MoveLists();
    t.MoveKlient();
    t.MoveInitDolg();
    t.MoveInitBaza();
    t.MoveBaza();
    t.MoveDoc();
    t.MoveProtEdC();
    ASSERT_FALSE(memo.join('\n').contains(QStringLiteral("Ошибок"))) << memo.join('\n').toStdString();
    KlientDir().ClearReadFlags();
  }

  // A sale of today saved and not yet posted, as it waits for picking; its
  // number.
  static int32_t saveForPicking(const std::map<double, QString>& kol, int32_t buyer) {
    return saveUnposted(kol, buyer);
  }

  // At picking: invoice n opened in the cash-mode invoice window and put
  // into editing, its forwarder and storekeeper chosen in the header (when
  // given), the line of goods `code` given the quantity `kol` with the
  // reason `reason` through "Изменить количество", the invoice saved over
  // its own number and posted.
  void correctQuantity(int32_t n, double code, const QString& kol, int reason, int car = 0, int nab = 0) {
    TFormNaklNal w;
    w.setAttribute(Qt::WA_DeleteOnClose, false);
    w.show();
    w.Nal().Find(3, n);
    w.RefreshGrids();
    ASSERT_EQ(w.Nal().zn.n(), n);
    ASSERT_FALSE(w.Nal().zn.f1());
    w.BitBtnEditClick();
    ASSERT_TRUE(w.Nal().FEdit);
    const auto choose = [](QComboBox* box, int code) {
      const int i = box->findData(code);
      ASSERT_GE(i, 0) << code;
      box->setCurrentIndex(i);
      emit box->activated(i);
    };
    if (car) {
      ASSERT_NO_FATAL_FAILURE(choose(w.ComBoxCar, car));
    }
    if (nab) {
      ASSERT_NO_FATAL_FAILURE(choose(w.ComBoxNab, nab));
    }
    int row = -1;
    for (int i = 0; i < w.Nal().StGBody().Count(); ++i)
      if (w.Nal().BodyItem(i)->tl.nn() == code) row = i;
    ASSERT_GE(row, 0) << "no line " << code;
    w.StGBody->GoToInd(row);
    QAction* edit = w.findChild<QAction*>(QStringLiteral("MenuEditCount"));
    ASSERT_NE(edit, nullptr);
    // The two dialogs answered as the storekeeper answers them: the new
    // quantity and reason, then "Перезаписать документ на данный номер".
    QStringList answered;
    QTimer answer;
    answer.setInterval(5);
    QObject::connect(&answer, &QTimer::timeout, [&] {
      QWidget* m = QApplication::activeModalWidget();
      if (auto* d = dynamic_cast<TFormEditCount*>(m)) {
        d->EdCount->setText(kol);
        d->ComBoxT->setCurrentIndex(reason);
        for (QPushButton* b : d->findChildren<QPushButton*>())
          if (b->text() == QStringLiteral("Изменить")) b->click();
        answered << QStringLiteral("count");
      } else if (auto* s = dynamic_cast<TFormSaveDlg*>(m)) {
        s->RBRewrite->setChecked(true);
        s->ButSaveClick();
        answered << (s->RBRewrite->isEnabled() ? QStringLiteral("rewrite") : QStringLiteral("no-rewrite"));
      } else if (m) {
        answered << m->windowTitle();
        m->close();
      }
    });
    answer.start();
    edit->trigger();
    w.BitBtnSaveClick();
    answer.stop();
    ASSERT_EQ(answered.join(' '), QStringLiteral("count rewrite"));
    QStringList said;
    for (const auto& m : boxes.rec.journal) said << m.text;
    ASSERT_TRUE(w.Nal().zn.f2()) << said.join('\n').toStdString();
    ASSERT_EQ(w.Nal().zn.n(), n);
    w.BitBtnWorkClick();
    ASSERT_TRUE(w.Nal().zn.f1());
    w.close();
  }
};

}  // namespace lmw::test
