// The processing journal read from a store written by the fixture writer,
// against the independent reference: which invoices are listed (posted and
// complete, the end day excluded, the 15-minute delay), their forwarder and
// stage cells, and the summary's lines per route.
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <memory>

#include "db/DataMod.h"
#include "logistics/NStep.h"
#include "logistics/NStepReport.h"
#include "reports/ReportsFixture.h"
#include "store/FileTable.h"
#include "store/NamedLists.h"
#include "support/SqlFixture.h"

namespace lmw::test {
namespace {

// The journal of the period at 09:50 on 15.03.2024 (the invoice written then
// waits its 15 minutes) against the reference.
void compareWithReference(const QString& desc) {
  const QJsonObject period{{"from", 45364}, {"to", 45367}, {"now", 45366.41}};
  const QJsonObject ref =
      QJsonDocument::fromJson(runFixture({reportFixture("reference.py"), QStringLiteral("nstep"), desc,
                                          QString::fromUtf8(QJsonDocument(period).toJson(QJsonDocument::Compact))}))
          .object();
  TNStep j;
  j.datb = 45364;
  j.date = 45367;
  j.Load(45366.41);
  const QJsonArray rows = ref.value("rows").toArray();
  ASSERT_EQ(int(j.Rows.size()), rows.size());
  for (int i = 0; i < rows.size(); ++i) {
    const QJsonObject r = rows[i].toObject();
    const size_t k = size_t(i);
    EXPECT_EQ(j.CellText(3, k), r.value("n").toString()) << i;
    EXPECT_EQ(j.CellText(6, k), r.value("car").toString()) << i;
    EXPECT_EQ(j.CellText(10, k), r.value("st_1").toString()) << i;
    EXPECT_EQ(j.CellText(12, k), r.value("st_2").toString()) << i;
    EXPECT_EQ(j.CellText(15, k), r.value("box").toString()) << i;
    EXPECT_EQ(j.CellText(16, k), r.value("car_nom").toString()) << i;
    EXPECT_EQ(j.CellText(17, k), r.value("cell").toString()) << i;
    EXPECT_EQ(j.CellText(18, k), r.value("prim3").toString()) << i;
  }
  // The summary's route lines, between its heading and the unpicked entries.
  const QStringList summary = MakeNStepReport(j, false);
  QStringList routes;
  for (const QString& l : summary.mid(2)) {
    if (l.startsWith(QStringLiteral("Не включены"))) break;
    if (!l.isEmpty() && !l.startsWith(QStringLiteral("     "))) routes << l;
  }
  QStringList expected;
  for (const QJsonValue& v : ref.value("routes").toArray()) expected << v.toString();
  EXPECT_EQ(routes, expected);
}

QString nstepDesc() { return fixturePath(QStringLiteral("logistics/nstep.json")); }

TEST(NStepOracle, TheJournalAndItsSummaryMatchTheReference) {
  ReportEnv env;
  runFixture({reportFixture("store.py"), globals().DirBase, nstepDesc()});
  AssignFileNames();
  ASSERT_GT(LoadGrupNameFile(globals().DirBase + QStringLiteral("/dat/carname.dat"), namedLists().CarNames), 0);
  compareWithReference(nstepDesc());
  for (auto& e : namedLists().CarNames) e = TGrupName();
}

class NStepOracleSql : public SqlFixture {
 protected:
  std::unique_ptr<ReportEnv> env;
  // The data folder first: the database settings come after it.
  void SetUp() override {
    env = std::make_unique<ReportEnv>();
    SqlFixture::SetUp();
  }
  void TearDown() override {
    DataModCore().DisConnectDB();
    env.reset();
  }
};

TEST_F(NStepOracleSql, TheDatabaseJournalMatchesTheReferenceToo) {
  // The same store written into the database by the fixture's loader; the
  // names as the file writer leaves them, read by the program's reader.
  runFixture({reportFixture("store.py"), globals().DirBase, nstepDesc()});
  ASSERT_GT(LoadGrupNameFile(globals().DirBase + QStringLiteral("/dat/carname.dat"), namedLists().CarNames), 0);
  runFixture({reportFixture("loadsql.py"), db.params.path, db.params.user, db.params.password, nstepDesc()});
  globals().FlagSQL = true;
  compareWithReference(nstepDesc());
  for (auto& e : namedLists().CarNames) e = TGrupName();
}

}  // namespace
}  // namespace lmw::test
