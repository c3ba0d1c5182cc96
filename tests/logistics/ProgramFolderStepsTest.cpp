// The delivery steps' report on a data folder the program made itself:
// goods from 1001, a receipt and a sale of yesterday, two sales of today,
// each entered through its editor; the journal of the two days puts the
// first invoice (the one-time buyer's) and the second (a buyer's) on a
// car, the first with its boxes, and leaves the last one out of
// the run, as its cells store them; the report then reads a journal loaded
// anew, in both storage modes, against figures worked by hand.
#include <gtest/gtest.h>

#include <QStringList>
#include <functional>

#include "base/Dates.h"
#include "base/Globals.h"
#include "db/upkeep/StoreTransfer.h"
#include "docs/ProgramFolderDocs.h"
#include "logistics/NStep.h"
#include "logistics/NStepReport.h"
#include "logistics/ProgramFolderJournal.h"
#include "logistics/RepCarStat.h"
#include "model/journals/OperList.h"
#include "reports/FolderClients.h"

namespace lmw::test {
namespace {

class ProgramFolderSteps : public ProgramFolderDocs {
 protected:
  void SetUp() override {
    Globals& g = globals();
    g.FlagSQL = false;
    g.FlagStartDone = true;
    // Logged in as the first operator a new store makes.
    g.CurOperDopUR = FirstOperRecord(QString()).DopUR();
    day(14);
    makeFolder();
    source.add(1001, QStringLiteral("Разовый клиент"));
    source.add(1002, QStringLiteral("Поставщик"));
    setKlientSource(&source);
    InstallKlientDir();
    // The buyer of today's sales entered through the client directory.
    FolderGroup fg;
    ASSERT_NO_FATAL_FAILURE(enterClientGroup(fg, QStringLiteral("Оптовики"), QStringLiteral("ООО Ромашка")));
    ASSERT_EQ(AddCardAsListDoes(QStringLiteral("Чай"), 100), 1001);
    ASSERT_EQ(AddCardAsListDoes(QStringLiteral("Кофе"), 200), 1002);
    ASSERT_EQ(ReceiveEveryCard(QStringLiteral("20"), 1002), 2);
    ASSERT_NO_FATAL_FAILURE(sell({{1001, QStringLiteral("5")}}));
    day(15);
    ASSERT_NO_FATAL_FAILURE(sell({{1001, QStringLiteral("3")}, {1002, QStringLiteral("2")}}, 1003));
    ASSERT_NO_FATAL_FAILURE(sell({{1002, QStringLiteral("1")}}, 1003));
  }
  static TDateTime now() { return folderNoon(); }
  static TNStep journal() { return folderJournal(); }
  static size_t rowOf(const TNStep& j, int32_t n) { return journalRow(j, n); }
  // As the journal's cells store them: all three invoices into the run,
  // then the last one out again; the first on car 5 with two boxes, the
  // second on car 5 without boxes, picked by picker 3.
  static void placeOnCar() {
    TNStep j = journal();
    ASSERT_EQ(j.Rows.size(), 3u);
    ASSERT_EQ(j.SetRouteAll(true), 0);
    const size_t third = rowOf(j, 3);
    j.Rows[third].Rec.setN_day(0);
    ASSERT_TRUE(j.SaveRec(third, QStringLiteral("n_day")));
    for (int32_t n : {1, 2}) j.StepCommand(rowOf(j, n), 6, 5, now());
    j.InGrid(rowOf(j, 1), j.ColBox, QStringLiteral("2"));
    j.StepCommand(rowOf(j, 2), 9, 3, now());
  }
  void toDatabase() {
    ASSERT_NO_FATAL_FAILURE(openNewDatabase());
    QStringList memo;
    TStoreTransfer t(DataMod(), memo);
    t.MoveKlient();
    t.MoveInitDolg();
    t.MoveInitBaza();
    t.MoveBaza();
    t.MoveDoc();
    ASSERT_FALSE(memo.join('\n').contains(QStringLiteral("Ошибок"))) << memo.join('\n').toStdString();
    KlientDir().ClearReadFlags();
  }
  // The check on the folder, then on the folder moved into a new
  // database, each time after the journal placed the invoices.
  void inEachMode(const std::function<void()>& check) {
    for (bool sql : {false, true}) {
      SCOPED_TRACE(sql ? "SQL" : "files");
      if (sql) {
        ASSERT_NO_FATAL_FAILURE(toDatabase());
      }
      ASSERT_NO_FATAL_FAILURE(placeOnCar());
      check();
    }
  }
};

TEST_F(ProgramFolderSteps, TheReportCountsTheFirstInvoiceOnItsCar) {
  inEachMode([&] {
    const TNStep j = journal();
    ASSERT_EQ(j.Rows.size(), 3u);
    const QStringList l = MakeNStepReport(j, false);
    // By hand: car 5 (no name in a new folder) carries two invoices, one
    // picked; the unpicked one is listed under it by number and buyer; the
    // third is not in the run, delivered on its own date.
    const QString car = QString(40, QLatin1Char('_')) + QStringLiteral("     2     1     0     0");
    ASSERT_GE(l.size(), 4) << l.join('\n').toStdString();
    EXPECT_EQ(l[2], car) << l.join('\n').toStdString();
    EXPECT_EQ(l[3], QStringLiteral("     2 ООО Ромашка")) << l.join('\n').toStdString();
    const qsizetype out = l.indexOf(QStringLiteral("Не включены в развоз"));
    ASSERT_GE(out, 0) << l.join('\n').toStdString();
    QStringList left = l.mid(out + 4);
    ASSERT_EQ(left.size(), 1) << l.join('\n').toStdString();
    EXPECT_TRUE(left[0].startsWith(QStringLiteral("1  ") + DateToShortStr(j.Rows[rowOf(j, 3)].Rec.DatR()) +
                                   QStringLiteral("  3  ООО Ромашка")))
        << left[0].toStdString();
    // Without self-pickup and invoices without a car: car 5 is neither,
    // the third invoice has no car.
    const QStringList no = MakeNStepReport(j, true);
    EXPECT_EQ(no.mid(0, out + 4), l.mid(0, out + 4));
    EXPECT_EQ(no.size(), out + 4) << no.join('\n').toStdString();
  });
}

// The statistics by forwarder and by picker of the same two days: the
// invoices, lines, boxes and sale sums of car 5 and of picker 3.
TEST_F(ProgramFolderSteps, TheCarStatisticsCountTheFirstInvoice) {
  inEachMode([&] {
    CarStatFilter f;
    f.from = EncodeDateSafe(14, 3, 24);
    f.to = EncodeDateSafe(16, 3, 24);
    QStringList got;
    for (bool pickers : {false, true}) {
      f.pickers = pickers;
      for (const TRecCarStat& r : TRepCarStat::Run(f))
        got << QStringLiteral("%1:%2/%3/%4/%5").arg(r.Code).arg(r.DocCount).arg(r.NameCount).arg(r.BoxCount).arg(r.Sum);
    }
    // By hand: car 5 has yesterday's 5 teas (500) and today's 3 teas and
    // 2 coffees (700), three lines and the two boxes; picker 3 today's
    // invoice alone.
    EXPECT_EQ(got.join(' ').toStdString(), "5:2/3/2/1200 3:1/2/0/700");
  });
}

}  // namespace
}  // namespace lmw::test
