// The debt computation on the embedded database, the debt window over it
// and the summary that the sales checks read.
#include <gtest/gtest.h>

#include "shell/ParamRec.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QTableWidget>
#include <memory>

#include "ClientsFixture.h"
#include "ClientsSqlFixture.h"
#include "clients/KlientDebt.h"
#include "base/Dates.h"
#include "support/StoreFixture.h"
#include "base/messages/MessageBox.h"
#include "clients/MagGrupDolg.h"
#include "clients/ui/FormKlient.h"
#include "clients/ui/FormMagGrupDolg.h"
#include "base/NumberText.h"
#include "model/journals/OperList.h"
#include "platform/fb/Query.h"
#include "shell/menu/MainMenu.h"
#include "shell/WindowRegistry.h"

using namespace lmw;

namespace {

// The file test's store as rows: the same figures except where the modes
// differ (the stored invoice total, the "ДЗ" test only before D).
class MagGrupDolgSql : public KlientDirSql {
 protected:
  TKlientDir dir;
  test::StoreFolder folder;  // "\dat\GrLimit.dat" serves both modes
  const TDateTime D = EncodeDateSafe(15, 3, 24);
  // The window shown with the debts of D, no limit date.
  static std::unique_ptr<TFormMagGrupDolg> shownWindow() {
    auto w = std::make_unique<TFormMagGrupDolg>();
    w->setAttribute(Qt::WA_DeleteOnClose, false);
    w->DTPSel->setDate(QDate(2024, 3, 15));
    w->CBoxLimit->setChecked(false);
    w->show();
    w->ButRefClick();
    return w;
  }
  void SetUp() override {
    KlientDirSql::SetUp();
    exec("UPDATE KLIENT SET KLIENT_DAYONCRED = 10 WHERE KLIENT_KOD = 1001");
    exec("UPDATE KLIENT SET KLIENT_DAYONCRED = 1000 WHERE KLIENT_KOD = 1002");
    dir.Init();
    SetKlientDir(&dir);
    TInitOst o;
    o.setKod(1001);
    o.setSumOstR(1000);
    dm->InsertInitDolg(1000, o, true);
    exec("INSERT INTO PZ (PZ_ID, PZ_N, PZ_F1, PZ_F2, PZ_DAT, PZ_K_P, DOCS_CZ) VALUES (1, 11, 1, 1, '2024-03-02', 1001, 200)");
    struct Inv {
      int n, kod;
      const char* dat;
      double czg;
      const char* prim;
    } invs[] = {{501, 1001, "2024-02-01", 300, ""},  {502, 1001, "2024-03-05", 400, ""},
                {503, 1001, "2024-03-15", 800, ""},  {601, 1002, "2024-03-01", 500, ""},
                {701, 1003, "2024-02-20", 100, "ДЗ"}, {702, 1003, "2024-03-14", 50, "долг д.з"}};
    int id = 1;
    for (const Inv& i : invs)
      exec(QString("INSERT INTO NZ (NZ_ID, NZ_N, NZ_KOD, NZ_F1, NZ_F2, NZ_DAT, NZ_PRIM, DOCS_CZG) "
                   "VALUES (%1, %2, %3, 1, 1, '%4', '%5', %6)")
               .arg(id++).arg(i.n).arg(i.kod).arg(i.dat).arg(QString::fromUtf8(i.prim)).arg(i.czg));
    exec("INSERT INTO AZ (PZ_ID, PZ_N, PZ_F1, PZ_F2, PZ_DAT, PZ_K_P, DOCS_CZ, DOCS_CZG) "
         "VALUES (1, 21, 1, 1, '2024-03-06', 1001, 70, 100)");
    exec("INSERT INTO BALANS (BALANS_ID, BALANS_DAT, BALANS_KODI, BALANS_KODP, BALANS_SUM, BALANS_DNOM) "
         "VALUES (1, '2024-03-10', 1001, 50, 299.5, 501)");
    exec("INSERT INTO BALANS (BALANS_ID, BALANS_DAT, BALANS_KODI, BALANS_KODP, BALANS_SUM, BALANS_DNOM) "
         "VALUES (2, '2024-03-20', 1001, 50, 50, 502)");
    exec("INSERT INTO BALANS (BALANS_ID, BALANS_DAT, BALANS_KODI, BALANS_KODP, BALANS_SUM, BALANS_DNOM) "
         "VALUES (3, '2024-03-01', 0, 1003, 20, 0)");
    DataMod().UpdateKlTag(1, 101, "Север");
    DataMod().UpdateKlTag(2, 101, "Опт");
    DataMod().UpdateKlTag(1, 105, "Север");
    DataMod().UpdateKlTag(2, 105, "Общие");  // the common sub-team: under no team
  }
  void TearDown() override {
    operList().Clear();
    globals().CurOperCode = 0;
    KlientDirSql::TearDown();
  }
};

}  // namespace

TEST_F(MagGrupDolgSql, TheSameFiguresAsInFileModeAndTheSummaryReadsBack) {
  TMagGrupDolg g;
  g.Init();
  g.RecalcDebts(D);
  EXPECT_NEAR(g.Dolg[1001].Sum, 1170.5, 1e-6);
  EXPECT_NEAR(g.Dolg[1001].SumRD, 400, 1e-6);
  EXPECT_EQ(g.Dolg[1001].OldDat, EncodeDateSafe(5, 3, 24));
  EXPECT_EQ(g.Dolg[1001].LastDat, EncodeDateSafe(5, 3, 24));
  EXPECT_EQ(g.Dolg[1001].LastDatMoney, EncodeDateSafe(20, 3, 24));
  EXPECT_NEAR(g.Dolg[1003].Sum, 170, 1e-6);
  EXPECT_EQ(g.Dolg[1003].OldDat, EncodeDateSafe(20, 2, 24));
  EXPECT_EQ(g.Dolg[1003].Tag1, "Север");
  EXPECT_EQ(g.DZDocOf(1003), 702);
  EXPECT_NEAR(g.DolgIt[101].SumTov, 550, 1e-6);
  EXPECT_EQ(g.DolgIt[101].DopInfo, "Север.Опт");
  g.SumGroupDebts();
  EXPECT_NEAR(g.DolgIt[101].Sum, 1340.5, 1e-6);
  EXPECT_NEAR(g.DolgIt[105].FullDolg, 500, 1e-6);
  EXPECT_NEAR(g.DolgIt[101].OldDolgAvg, 1340.5 - 400, 1e-6);  // the one day stored
  g.SumGroupDebts();  // the day's row is replaced, not added
  EXPECT_EQ(scalar("SELECT COUNT(*) FROM OLD_DOLG WHERE CODE = 101"), "1");
  g.SaveToDB();
  EXPECT_EQ(scalar("SELECT DOLGSUM FROM DOLGKL WHERE KOD = 1001").toDouble(), 1170.5);
  EXPECT_EQ(scalar("SELECT OLDSUM FROM DOLGKL WHERE KOD = 1001").toDouble(), 770.5);
  EXPECT_EQ(scalar("SELECT DAYONCRED FROM DOLGKL WHERE KOD = 1002"), "1000");
  g.LoadTeams();
  EXPECT_EQ(g.Teams, (QStringList{"(все)", "Север", "Север.Опт"}));
}

// Only groups of the team codes give teams; their tags are read at once,
// not three statements for each code of the range.
TEST_F(MagGrupDolgSql, TeamsComeFromTheGroupsTagsInOneStatementEach) {
  ASSERT_EQ(scalar("SELECT COUNT(*) FROM KLIENT WHERE KLIENT_KOD = 449"), "0");
  DataMod().UpdateKlTag(1, 449, "Юг");  // no group of that code
  DataMod().UpdateKlTag(2, 449, "Розница");
  exec("INSERT INTO KLIENT (KLIENT_KOD, KLIENT_TYPE_ID, KLIENT_NAME) VALUES (460, 3, 'Вне списка')");
  DataMod().UpdateKlTag(1, 460, "Запад");  // a group past the range
  TMagGrupDolg g;
  const long long before = fb::Query::statementsRun();
  g.LoadTeams();
  EXPECT_EQ(fb::Query::statementsRun() - before, 4) << "the common name, the groups and their two tags";
  EXPECT_EQ(g.Teams, (QStringList{"(все)", "Север", "Север.Опт"}));
}

TEST_F(MagGrupDolgSql, TheWindowFillsBothGridsAndTogglesABlock) {
  ScopedRecordingPresenter boxes;
  TProt p;
  p.setKod(5);
  p.setName("Оператор");
  QString dop(255, '0');
  dop[100] = '1';  // right 101
  p.setDopUR(dop);
  operList().Add(TOperElem::CreateNew(p));
  globals().CurOperCode = 5;
  shell::WindowRegistry reg;
  registerClientsWindows(reg);
  std::unique_ptr<TFormMagGrupDolg> w(
      qobject_cast<TFormMagGrupDolg*>(reg.create({QStringLiteral("TFormMagGrupDolg"), 9, QString(), nullptr, {}})));
  ASSERT_NE(w, nullptr);
  w->setAttribute(Qt::WA_DeleteOnClose, false);
  w->DTPSel->setDate(QDate(2024, 3, 15));
  w->CBoxLimit->setChecked(false);
  w->show();
  w->ButRefClick();
  // "(все)": one row per sub-team, then the total.
  ASSERT_EQ(w->StGRep->rowCount(), 2);
  EXPECT_EQ(w->StGRep->item(0, 0)->text(), "Север.Опт");
  EXPECT_EQ(w->StGRep->item(1, 0)->text(), "Итого");
  EXPECT_EQ(w->StGRep->item(0, 1)->text().trimmed(), FmtNumDash(12, 2, 1340.5 - 400).trimmed());
  // The team row lists the team's overdue clients and the total row.
  ASSERT_EQ(w->StGItems->rowCount(), 3);
  EXPECT_EQ(w->StGItems->item(0, 0)->text(), "ВАСИЛЬЕВ");
  EXPECT_EQ(w->StGItems->item(1, 0)->text(), "ИВАНОВ");
  EXPECT_EQ(w->StGItems->item(2, 0)->text(), "Итого");
  EXPECT_EQ(w->StGItems->item(2, 2)->text().trimmed(), "1340.50");
  ASSERT_EQ(w->StGItemsDZ->rowCount(), 1);
  EXPECT_EQ(w->StGItemsDZ->item(0, 5)->text(), "702");
  EXPECT_EQ(w->StGItemsDZ->item(0, 3)->text(), "14.03.24");  // the last purchase, in the program's date
  // A sub-team shows its groups, whose blocking is toggled on column 7.
  w->ComBoxTeam->setCurrentText("Север.Опт");
  ASSERT_EQ(w->StGRep->rowCount(), 2);
  EXPECT_EQ(w->StGRep->item(0, 0)->text(), "Оптовики");
  w->StGRepDblClick(0, 7);
  EXPECT_EQ(w->StGRep->item(0, 7)->text(), "Да");
  EXPECT_TRUE(ReadGrLimit(101).FlagB());
  w->StGRepInGrid(0, 4, "15");
  EXPECT_EQ(ReadGrLimit(101).LimitProc(), 15);
  EXPECT_TRUE(ReadGrLimit(101).FlagB());  // the limit write keeps the block
  w->StGRepDblClick(0, 7);
  EXPECT_FALSE(ReadGrLimit(101).FlagB());
}

// A note typed in the client grid or a pay date that the database refuses is
// told with its reason and not shown as kept; once it takes them they stay.
TEST_F(MagGrupDolgSql, APromiseTheDatabaseRefusesIsToldAndNotShownAsKept) {
  ScopedRecordingPresenter boxes;
  exec("CREATE EXCEPTION E_NO_PROMISE 'запись запрещена'");
  exec("CREATE TABLE REFUSED (S INTEGER)");
  for (const char* t : {"PAYDAT", "PAYPRIM"})
    exec(QStringLiteral("CREATE TRIGGER %1_NO FOR %1 BEFORE INSERT OR UPDATE OR DELETE AS BEGIN IF (EXISTS (SELECT 1 "
                        "FROM REFUSED)) THEN EXCEPTION E_NO_PROMISE; END")
             .arg(QLatin1String(t)));
  auto w = shownWindow();
  ASSERT_GE(w->StGItems->rowCount(), 2);
  const int32_t kod = w->M.ItemRows[1].Rec.Kod;
  ASSERT_GT(kod, 1000);
  w->StGItems->item(1, 7)->setText(QStringLiteral("позвонить"));  // taken
  EXPECT_EQ(w->M.PayNoteOf(kod), QStringLiteral("позвонить"));
  EXPECT_TRUE(boxes.rec.journal.isEmpty());

  exec("INSERT INTO REFUSED VALUES (1)");
  w->StGItems->item(1, 7)->setText(QStringLiteral("не звонить"));
  EXPECT_EQ(w->StGItems->item(1, 7)->text(), QStringLiteral("позвонить"));
  EXPECT_EQ(w->M.PayNoteOf(kod), QStringLiteral("позвонить"));
  ASSERT_EQ(boxes.rec.journal.size(), 1);
  EXPECT_TRUE(boxes.rec.journal[0].text.startsWith(QStringLiteral("Примечание клиента %1 не сохранено: ").arg(kod)))
      << boxes.rec.journal[0].text.toStdString();
  EXPECT_TRUE(boxes.rec.journal[0].text.contains(QStringLiteral("запись запрещена")));
  w->StGItems->item(1, 7)->setText(QString());  // the delete is refused too
  EXPECT_EQ(w->StGItems->item(1, 7)->text(), QStringLiteral("позвонить"));
  ASSERT_EQ(boxes.rec.journal.size(), 2);
  EXPECT_TRUE(boxes.rec.journal[1].text.startsWith(QStringLiteral("Примечание клиента %1 не удалено: ").arg(kod)));
  w->StGItems->setCurrentCell(1, 0);
  w->DTPPay->setDate(QDate(2024, 3, 20));
  w->ButPayClick();
  EXPECT_EQ(w->M.PayDateOf(kod), 0);
  EXPECT_EQ(w->StGItems->item(1, 6)->text(), QString());
  ASSERT_EQ(boxes.rec.journal.size(), 3);
  EXPECT_TRUE(boxes.rec.journal[2].text.startsWith(QStringLiteral("Дата оплаты клиента %1 не сохранена: ").arg(kod)));
  EXPECT_EQ(scalar("SELECT PAYPRIM_PRIM FROM PAYPRIM"), QStringLiteral("позвонить"));
  EXPECT_EQ(scalar("SELECT COUNT(*) FROM PAYDAT"), "0");

  exec("DELETE FROM REFUSED");
  w->StGItems->setCurrentCell(1, 0);
  w->ButPayClick();
  EXPECT_EQ(w->M.PayDateOf(kod), EncodeDateSafe(20, 3, 24));
  EXPECT_EQ(boxes.rec.journal.size(), 3);
}

TEST_F(MagGrupDolgSql, TheMenuUpdateStoresTheSummaryForTomorrow) {
  ScopedRecordingPresenter boxes;
  shell::WindowRegistry reg;
  registerClientsWindows(reg);
  shell::MenuHooks h;
  h.right = [](int) { return true; };
  QObject mainWin;
  shell::TMainMenu menu(&mainWin, reg, std::move(h));
  menu.Context().sw = {};
  menu.Click(QStringLiteral("MenuRefDolgKl"));
  ASSERT_FALSE(boxes.rec.journal.isEmpty());
  EXPECT_EQ(boxes.rec.journal.back().text, "Операция успешно завершена.");
  // Tomorrow is 16.03.2024: invoice 503 of the 15th counts too.
  EXPECT_EQ(scalar("SELECT DOLGSUM FROM DOLGKL WHERE KOD = 1001").toDouble(), 1170.5 + 800);
  EXPECT_EQ(scalar("SELECT COUNT(*) FROM DOLGKL").toInt(), static_cast<int>(DataMod().MaxKlientCode(2)) + 1);
}

// The promised pay dates and notes outlive the computation in the database;
// a deleted one is gone from the next computation too.
TEST_F(MagGrupDolgSql, PayDatesAndNotesAreKeptForTheNextComputation) {
  TMagGrupDolg g;
  g.Init();
  g.RecalcDebts(D);
  g.SetPayDate(1001, EncodeDateSafe(20, 3, 24));
  g.SetPayDate(1002, EncodeDateSafe(21, 3, 24));
  g.SetPayNote(1001, QString(120, QLatin1Char('x')));
  g.SetPayNote(1002, "позвонить");
  g.DeletePayDate(1002);
  g.DeletePayNote(1002);
  TMagGrupDolg next;
  next.Init();
  next.RecalcDebts(D);
  EXPECT_EQ(next.PayDateOf(1001), EncodeDateSafe(20, 3, 24));
  EXPECT_EQ(next.PayNoteOf(1001), QString(100, QLatin1Char('x')));  // kept to 100 characters
  EXPECT_EQ(next.PayDateOf(1002), 0);
  EXPECT_EQ(next.PayNoteOf(1002), QString());
}

TEST_F(MagGrupDolgSql, TheProgressShowsTheSqlPercentagesInOrder) {
  std::vector<int> seen;
  setKlProgressUi({[&](int p) { seen.push_back(p); }, [] {}});
  TMagGrupDolg g;
  g.Init();
  g.RecalcDebts(D);
  setKlProgressUi({});
  std::vector<int> marks;
  for (int p : seen)
    if (p == 5 || p == 10 || p == 20 || p == 30) marks.push_back(p);
  EXPECT_EQ(marks, (std::vector<int>{5, 10, 20, 30}));
  for (size_t i = 1; i < seen.size(); ++i)
    if (seen[i] != 0) {
      EXPECT_GE(seen[i], seen[i - 1]) << i;  // never backwards within the computation
    }
}

namespace {
class Pending : public QObject, public shell::PendingPresets {};
}  // namespace

TEST_F(MagGrupDolgSql, TheMenusOpenTheirWindowsAndTheColoursAreKept) {
  ScopedRecordingPresenter boxes;
  TProt p;
  p.setKod(5);
  p.setName("Оператор");
  p.setDopUR(QString(255, '0'));
  operList().Add(TOperElem::CreateNew(p));
  globals().CurOperCode = 5;
  shell::WindowRegistry& reg = shell::windowRegistry();
  registerClientsWindows(reg);
  std::vector<std::unique_ptr<QObject>> made;
  int32_t reportClientAtOpen = -2;
  reg.setPendingFactory([&](const shell::WindowRequest& r) -> QObject* {
    auto* w = new Pending;
    w->className = r.className;
    reportClientAtOpen = CurParamRec().k;
    made.emplace_back(w);
    return w;
  });
  auto w = shownWindow();
  ASSERT_EQ(w->StGItemsDZ->rowCount(), 1);
  w->StGItemsDZ->setCurrentCell(0, 0);

  // The marked invoice opens in the cash-mode editor only with that
  // modification and, under rights control, with right 2 or 42.
  globals().UseNal = false;
  w->StGItemsDZDblClick();
  EXPECT_TRUE(made.empty());
  globals().UseNal = true;
  globals().FlagVideoS = true;
  w->StGItemsDZDblClick();
  EXPECT_TRUE(made.empty());
  QString dop(255, '0');
  dop[41] = '1';  // right 42
  p.setDopUR(dop);
  operList().Clear();
  operList().Add(TOperElem::CreateNew(p));
  w->StGItemsDZDblClick();
  ASSERT_EQ(made.size(), 1u);
  auto* nal = dynamic_cast<Pending*>(made[0].get());
  EXPECT_EQ(nal->className, "TFormNaklNal");
  EXPECT_EQ(nal->invoked, QStringList{"Find(3,702)"});
  globals().UseNal = false;
  globals().FlagVideoS = false;

  // The settlement card of a client opens on it as the report client, which
  // is put back when the card closes.
  shell::ResetMenuState();
  CurParamRec().k = 101;
  const int row = [&] {
    for (int r = 0; r < w->StGItems->rowCount(); ++r)
      if (w->M.ItemRows[size_t(r)].Rec.Kod == 1001) return r;
    return -1;
  }();
  ASSERT_GE(row, 0);
  w->StGItems->setCurrentCell(row, 0);
  emit w->StGItems->cellDoubleClicked(row, 0);
  ASSERT_EQ(made.size(), 2u);
  EXPECT_EQ(dynamic_cast<Pending*>(made[1].get())->className, "TFormMoveKl");
  EXPECT_EQ(reportClientAtOpen, 1001);
  EXPECT_EQ(CurParamRec().k, 101);
  shell::ResetMenuState();

  // "Карточка клиента": the directory on the client's group and card.
  int32_t found = -1, group = -2;
  onModal([&](QWidget* m) {
    auto* k = dynamic_cast<TFormKlient*>(m);
    ASSERT_NE(k, nullptr);
    found = k->View().SelectCode;
    group = k->grKod();
    k->ButtonExitClick();
  });
  w->MenuKlClick(1001);
  EXPECT_EQ(found, 1001);
  EXPECT_EQ(group, 101);

  // A colour chosen is shown and kept as a Windows colour value.
  const auto dialog = TFormMagGrupDolg::ColorD();
  TFormMagGrupDolg::ColorD() = [](QWidget*, const QColor&) { return QColor(10, 20, 30); };
  w->MenuSetColorClick(2);
  EXPECT_EQ(w->ColorR, QColor(10, 20, 30));
  EXPECT_EQ(w->EdDay3->palette().color(QPalette::Base), QColor(10, 20, 30));
  EXPECT_EQ(DataMod().OptIniReadInteger("FormMagGrupDolg_5", "ColorR", 0), 10 | 20 << 8 | 30 << 16);
  TFormMagGrupDolg::ColorD() = [](QWidget*, const QColor&) { return QColor(); };  // cancelled
  w->MenuSetColorClick(0);
  EXPECT_EQ(w->ColorG, QColor(0xC0, 0xDC, 0xC0));
  w.reset();
  TFormMagGrupDolg again;
  EXPECT_EQ(again.ColorR, QColor(10, 20, 30));
  TFormMagGrupDolg::ColorD() = dialog;
  reg.setPendingFactory({});
}
