// The list of sales invoices (9) opens sales invoices only, in the editor
// the settings choose, and only for operators with right 2 or 42.
#include <gtest/gtest.h>

#include "base/Globals.h"
#include "base/messages/MessageBox.h"
#include "model/journals/OperList.h"
#include "reports/ReportsFixture.h"
#include "reports/framework/RepSelect.h"
#include "reports/registers/ui/FormListNk.h"
#include "store/FileTable.h"
#include "store/records/RecordsOper.h"

using namespace lmw;
using namespace lmw::reports;

TEST(ListNkGroup9, OpensOnlySalesInvoicesInTheChosenEditor) {
  test::ReportEnv env;
  AssignFileNames();
  ScopedRecordingPresenter boxes;
  std::vector<std::pair<QString, int>> opened;
  test::ScopedDocOpeners openers({1, 2}, [&](int) -> DocOpener {
    return [&](QObject*, const DocWindow& w, int n) { opened.emplace_back(w.className, n); };
  });
  Globals& g = globals();
  g.FlagVideoS = false;
  g.UseNal = g.UseNal4 = true;
  TFormListNkSpec9 w;
  w.VideoDoc(1, 4);  // a receipt row
  EXPECT_TRUE(opened.empty());
  w.VideoDoc(2, 7);
  ASSERT_EQ(opened.size(), 1u);
  EXPECT_EQ(opened[0], std::make_pair(QStringLiteral("TFormNaklNal"), 7));  // the first setting wins
  // Rights in force: without extra right 2 or 42 nothing opens.
  g.FlagVideoS = true;
  TProt p;
  p.setKod(9);
  p.setDopUR(QString(255, QLatin1Char('0')));
  operList().Add(TOperElem::CreateNew(p));
  g.CurOperCode = 9;
  w.VideoDoc(2, 8);
  EXPECT_EQ(opened.size(), 1u);
  g.FlagVideoS = false;
  g.UseNal = g.UseNal4 = false;
}
