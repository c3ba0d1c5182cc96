// The register of invoices for payment: the automatic day, the selection
// against the fixture's reference, the print's widths and totals, the window.
#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPlainTextEdit>
#include <QTabWidget>

#include "base/Globals.h"
#include "reports/ReportsFixture.h"
#include "reports/registers/ListSh.h"
#include "reports/registers/ui/FormListSh.h"
#include "reports/registers/ui/FormRepItogNk.h"
#include "shell/WindowRegistry.h"
#include "store/FileTable.h"

using namespace lmw;
using namespace lmw::reports;

namespace {
// The store is built from one description file, and the same path goes to the reference script, so
// the register and its reference work from the same data. The env member comes first and is
// therefore constructed before the constructor body writes into DirBase.
struct ListShEnv {
  test::ReportEnv env;
  QString desc = test::reportFixture("listnk.json");
  ListShEnv() {
    test::runFixture({test::reportFixture("store.py"), globals().DirBase, desc});
    AssignFileNames();
  }
  // The condition travels as one compact JSON argument. Output that does not parse as a JSON array
  // yields an empty array, which then shows up as a size mismatch against any listed rows.
  QJsonArray reference(const QJsonObject& cond) {
    return QJsonDocument::fromJson(test::runFixture({test::reportFixture("reference.py"), "listsh", desc,
                                                     QString::fromUtf8(QJsonDocument(cond).toJson(QJsonDocument::Compact))}))
        .array();
  }
};
// Writes into the shared parameter record, with the month and two-digit year fixed at March 24, so
// it has to run before Work().
void period(int d1, int d2) {
  TParamRec& p = ParamRec();
  p.db = uint16_t(d1), p.mb = 3, p.gb = 24;
  p.de = uint16_t(d2), p.me = 3, p.ge = 24;
}
}  // namespace

TEST(ListSh, AutomaticDay) {
  const QDate friday(2024, 3, 15), thursday(2024, 3, 14);
  // The expected days lie 4, 6 and 4 calendar days back, so the second argument is not a plain day
  // offset.
  EXPECT_EQ(ListShAutoDay(friday, 3), QDate(2024, 3, 11));    // Monday
  EXPECT_EQ(ListShAutoDay(thursday, 3), QDate(2024, 3, 8));   // the previous Friday
  EXPECT_EQ(ListShAutoDay(QDate(2024, 3, 18), 1), QDate(2024, 3, 14));  // Monday: Sunday looked at
}

TEST(ListSh, SelectsAsTheReference) {
  struct Case {
    const char* name;
    int valrub;
    bool userub;
  };
  for (const Case& c : {Case{"roubles", 0, false}, Case{"roubles, rouble prices", 0, true},
                        Case{"currency, rouble prices", 1, true}, Case{"currency", 1, false}}) {
    ListShEnv e;
    globals().UseRub = c.userub;
    period(11, 12);
    TListSh sh;
    sh.RGValRub = c.valrub;
    sh.Work();
    // These dates repeat the period set above as day, month and year; change both together, or the
    // two sides select different invoices.
    const QJsonArray ref = e.reference(QJsonObject{{"begin", QJsonArray{11, 3, 24}}, {"end", QJsonArray{12, 3, 24}},
                                                   {"valrub", c.valrub}, {"userub", c.userub}});
    // The loop below indexes StGRep by the reference's positions, so unequal sizes must stop the
    // test here. Comparing by position also checks the order of rows.
    ASSERT_EQ(int(sh.StGRep.size()), ref.size()) << c.name;
    for (int i = 0; i < ref.size(); ++i) {
      const QJsonObject o = ref[i].toObject();
      const TRecReport& r = sh.StGRep[size_t(i)];
      EXPECT_EQ(r.n, o["n"].toInt());
      EXPECT_NEAR(r.sumi, o["sumi"].toDouble(), 1e-9) << c.name << r.n;
      EXPECT_NEAR(r.sump, o["sump"].toDouble(), 1e-9) << c.name << r.n;
      EXPECT_NEAR(r.zsum, o["zsum"].toDouble(), 1e-9) << c.name << r.n;
      EXPECT_EQ(r.box1, o["box"].toArray()[0].toInt());
    }
  }
}

TEST(ListSh, WidthsAndContainerTotals) {
  ListShEnv e;
  period(11, 13);
  // The container columns add 19 characters, 66 + 19 = 85. The true case runs last and leaves
  // VideoBox on, which the container totals after the loop depend on.
  for (bool box : {false, true}) {
    globals().VideoBox = box;
    TListSh sh;
    sh.CBoxZC = sh.CBoxUC = sh.CBoxRC = false;
    sh.Work();
    EXPECT_EQ(sh.Width(), box ? 85 : 66);
    int frame = 0;
    for (const QString& l : sh.MemoPrint)
      if (l.startsWith(QLatin1Char('+'))) frame = int(l.size());
    EXPECT_EQ(frame, box ? 85 : 66);
    EXPECT_EQ(sh.PrintFN, QStringLiteral("report5-FormListSh.txt"));
  }
  // The container totals are the sums of the printed rows.
  TListSh sh;
  sh.Work();
  // Starting at -1 makes a print without a total line fail.
  int rowSum = 0, total = -1;
  for (const QString& l : sh.MemoPrint) {
    if (!l.startsWith(QLatin1Char('|')) || l.startsWith(QStringLiteral("|Номер"))) continue;
    // The last 19 characters are the container columns, and the first five of them hold the first
    // count. A blank count converts to 0.
    const QString boxes = l.right(19);
    const int b1 = boxes.mid(0, 5).trimmed().toInt();
    if (l.contains(QStringLiteral("Итого ")))
      total = b1;
    else
      rowSum += b1;
  }
  EXPECT_EQ(rowSum, 5);
  EXPECT_EQ(total, rowSum);
}

TEST(ListSh, WindowRunsAtStartOnTheAutomaticDay) {
  ListShEnv e;  // the clock stands on Friday 15.03.2024
  shell::WindowRegistry reg;
  registerReportWindows(reg);
  auto* w = qobject_cast<TFormListSh*>(reg.create({QStringLiteral("TFormListSh"), 18, QString(), nullptr, {}}));
  ASSERT_TRUE(w);
  // The direct connection runs WorkAuto before the call returns, so the register is built before
  // the window is shown.
  QMetaObject::invokeMethod(w, "WorkAuto", Qt::DirectConnection);
  w->show();
  shell::SetWindowProperty(w, "ActiveSheet", QStringLiteral("SheetPrint"));
  EXPECT_EQ(w->PCReport->currentWidget(), w->SheetPrint);
  // The period begins on the day that ListShAutoDay gives for this Friday with 3.
  EXPECT_TRUE(w->MemoPrint->toPlainText().contains(QStringLiteral(" с 11.03.24 по 12.03.24.")));
  ASSERT_EQ(w->Sh.StGRep.size(), 2u);
  EXPECT_EQ(w->Sh.StGRep[0].n, 141);
  delete w;
}
