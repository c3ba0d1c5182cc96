// The six cross-tab sales analyses over tests/reports/fixture/cube.json,
// every grid cell by cell against the fixture's own reading (cube.py): in
// file mode, in SQL storage with "Режим SQL" and with "Обычный режим"; the
// cases the orders and counts hinge on; the goods-item view; the windows
// from their menu rows.
#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>

#include "base/Globals.h"
#include "base/messages/MessageBox.h"
#include "model/clients/KlientLookup.h"
#include "reports/ReportsFixture.h"
#include "reports/dashboards/CubeFixture.h"
#include "reports/dashboards/Cube.h"
#include "reports/dashboards/ui/DashboardWindows.h"
#include "reports/dashboards/ui/FormRepCube.h"
#include "reports/framework/RepConditions.h"
#include "reports/sales/SalesShots.h"
#include "reports/sales/SalesTestSupport.h"
#include "shell/WindowRegistry.h"
#include "shell/menu/MainMenuTable.h"
#include "store/FileTable.h"
#include "store/NamedLists.h"
#include "store/records/RecordsDocs.h"
#include "platform/fs/RecordFile.h"

namespace lmw {
namespace cube_test {

using namespace reports;

QString desc() { return test::reportFixture(QStringLiteral("cube.json")); }

// The named lists of the data folder into the program's lists.
void loadLists() {
  const QString dat = globals().DirBase + QStringLiteral("/dat/");
  NamedLists& l = namedLists();
  l = NamedLists{};
  LoadGrupNameFile(dat + QStringLiteral("grname.dat"), l.GrupNames);
  LoadGrupNameFile(dat + QStringLiteral("grname2.dat"), l.FacetNames);
  LoadGrupNameFile(dat + QStringLiteral("grname3.dat"), l.ClusterNames);
  LoadGrupNameFile(dat + QStringLiteral("mgname.dat"), l.ManagerNames);
  LoadGrupNameFile(dat + QStringLiteral("cellname.dat"), l.CellNames);
  LoadGrupNameFile(dat + QStringLiteral("ttname.dat"), l.TTNames);
  LoadClusterFile(dat + QStringLiteral("cluster.dat"), l.ClusterOfGrup);
}

void period(std::array<int, 3> b, std::array<int, 3> e) {
  test::cubeMarch();
  TParamRec& p = ParamRec();
  p.db = uint16_t(b[0]), p.mb = uint16_t(b[1]), p.gb = uint16_t(b[2]);
  p.de = uint16_t(e[0]), p.me = uint16_t(e[1]), p.ge = uint16_t(e[2]);
}

void writeStore() {
  test::writeSalesStore("cube.json");
  loadLists();
}

struct FileStore {
  test::ReportEnv env;
  std::unique_ptr<test::KlientDirectory> d;
  FileStore() {
    globals().RepSQLMode = false;
    writeStore();
    d = std::make_unique<test::KlientDirectory>();
    period({1, 3, 24}, {1, 4, 24});
  }
  ~FileStore() { namedLists() = NamedLists{}; }
};

// One run: the conditions as cube.py reads them.
struct Case {
  const char* what;
  int kind;
  const char* cond;  // JSON members beside the kind and the period
};

const Case kCases[] = {
    {"2.3.1", 1, ""},
    {"2.3.1 two groups checked", 1, R"("groups": [1, 2])"},
    {"2.3.2", 2, R"("CBoxGrupName": true, "CBoxTT": true)"},
    {"2.3.2 clusters", 2, R"("CBoxCluster": true)"},
    {"2.3.2 clusters of one group", 2, R"("CBoxCluster": true, "groups": [1])"},
    {"2.3.2 manager none", 2, R"("mg": 0, "CBoxMgName": true)"},
    {"2.3.2 manager two, district one", 2, R"("mg": 2, "cell": 1, "CBoxAdres": true, "CBoxPrim1": true)"},
    {"2.3.3 every measure and total", 3,
     R"("CBoxCount": true, "CBoxMP": true, "CBoxSum": true, "CBoxDocCount": true, "CBoxMP2": true,
        "CBoxSumCol": true, "CBoxSumIt": true, "CBoxAdres": true)"},
    {"2.3.3 no measure", 3, R"("CBoxSumIt": true, "CBoxGrupName": true)"},
    {"2.3.4", 4, R"("CBoxGrupName": true, "CBoxAdres": true)"},
    {"2.3.5", 5, R"("CBoxMgName": true)"},
    {"2.3.6", 6, R"("CBoxGrupName": true)"},
    {"2.3.6 sales only, group managers", 6, R"("CBoxFakt": true, "CBoxGrupM": true, "CBoxGrupName": true)"},
    {"2.3.6 two facets", 6, R"("groups": [2, 3])"},
};

QJsonObject condOf(const Case& c, bool sql) {
  QByteArray j = "{\"kind\": " + QByteArray::number(c.kind) + ", \"begin\": [1, 3, 24], \"end\": [1, 4, 24]";
  if (sql) j += ", \"sql\": true";
  // Buyers without a group stand under code 0, named as the directory names it.
  j += ", \"name0\": \"" + NameKl(0, false).toUtf8() + "\"";
  if (*c.cond) j += ", " + QByteArray(c.cond);
  return QJsonDocument::fromJson(j + "}").object();
}

void apply(TRepCube& r, const QJsonObject& o) {
  TRepCube::Cond& c = r.C;
  for (const auto& g : o["groups"].toArray()) c.GrChecked.insert(g.toInt());
  c.MgCode = o["mg"].toInt(1000);
  c.CellCode = o["cell"].toInt(1000);
  auto b = [&](const char* k) { return o[QString::fromLatin1(k)].toBool(); };
  c.CBoxAdres = b("CBoxAdres"), c.CBoxMgName = b("CBoxMgName"), c.CBoxGrupName = b("CBoxGrupName");
  c.CBoxPrim1 = b("CBoxPrim1"), c.CBoxTT = b("CBoxTT"), c.CBoxCluster = b("CBoxCluster");
  c.CBoxFakt = b("CBoxFakt"), c.CBoxGrupM = b("CBoxGrupM");
  c.CBoxCount = b("CBoxCount"), c.CBoxMP = b("CBoxMP"), c.CBoxSum = b("CBoxSum"), c.CBoxDocCount = b("CBoxDocCount");
  c.CBoxMP2 = b("CBoxMP2"), c.CBoxSumCol = b("CBoxSumCol"), c.CBoxSumIt = b("CBoxSumIt");
}

std::vector<QStringList> oracle(const QJsonObject& cond) { return test::cubeOracle(cond); }

// The grid cell by cell against the expected rows.
void expectGrid(const RepGrid& g, const std::vector<QStringList>& want) {
  if (size_t(g.rows) != want.size() || (g.rows && g.cols != want[0].size())) {
    QStringList got, exp;
    for (int r = 0; r < g.rows; ++r) got << g.cell(1, r);
    for (const QStringList& w : want) exp << w.value(1);
    for (int c = 0; c < g.cols; ++c) got << g.cell(c, 0);
    for (const QString& w : want.empty() ? QStringList() : want[0]) exp << w;
    ADD_FAILURE() << got.join('|').toStdString() << "\n" << exp.join('|').toStdString();
  }
  ASSERT_EQ(size_t(g.rows), want.size());
  ASSERT_GT(g.rows, 0);
  ASSERT_EQ(g.cols, want[0].size());
  int bad = 0;
  for (int r = 0; r < g.rows; ++r)
    for (int c = 0; c < g.cols; ++c)
      if (g.cell(c, r) != want[size_t(r)][c] && ++bad < 12)
        ADD_FAILURE() << "cell (" << c << ", " << r << "): " << g.cell(c, r).toStdString() << " <> "
                      << want[size_t(r)][c].toStdString();
  EXPECT_EQ(bad, 0);
}

void checkEveryCase(bool sql) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(std::string(c.what) + (sql ? " (SQL)" : " (files)"));
    const QJsonObject cond = condOf(c, sql);
    TRepCube r(CubeKind(c.kind));
    apply(r, cond);
    r.Work();
    expectGrid(r.StGrid, oracle(cond));
  }
}

TEST(Cube, EveryGridEqualsTheFixturesReadingInFileMode) {
  FileStore st;
  checkEveryCase(false);
}

// The cases the orders, the representatives and the counts hinge on, read
// from the grids themselves.
TEST(Cube, OrdersRepresentativesAndCounts) {
  FileStore st;
  auto col = [](const RepGrid& g, const QString& head) {
    for (int c = 0; c < g.cols; ++c)
      if (g.cell(c, 0) == head) return c;
    return -1;
  };
  auto row = [](const RepGrid& g, const QString& name) {
    for (int r = 0; r < g.rows; ++r)
      if (g.cell(1, r) == name) return r;
    return -1;
  };
  {
    // 2.3.2: ПЕТРОВ's wine cell: 24 white (6 a pack) then 12 red (12 a pack)
    // on one invoice; the red row was made last, so 36 / 12 = 3 packs.
    TRepCube r(CubeKind::KlGrup);
    r.Work();
    const int wine = col(r.StGrid, QStringLiteral("Вино")), petrov = row(r.StGrid, QStringLiteral("ПЕТРОВ"));
    ASSERT_GE(wine, 0);
    ASSERT_GE(petrov, 0);
    EXPECT_EQ(r.StGrid.cell(wine, petrov).trimmed(), QStringLiteral("36"));
    EXPECT_EQ(r.StGrid.cell(wine + 1, petrov).trimmed(), QStringLiteral("3"));
    // ИВАНОВ bought buckwheat on two invoices: one SKU, two invoices.
    const int grain = col(r.StGrid, QStringLiteral("Крупа")), ivanov = row(r.StGrid, QStringLiteral("ИВАНОВ"));
    EXPECT_EQ(r.StGrid.cell(grain + 3, ivanov).trimmed(), QStringLiteral("1"));
    EXPECT_EQ(r.StGrid.cell(grain + 4, ivanov).trimmed(), QStringLiteral("2"));
    // Buyers by name: АБРАМОВ first.
    EXPECT_EQ(r.StGrid.cell(1, 2), QStringLiteral("АБРАМОВ"));
  }
  {
    // Clusters: "10 Сладкое" comes before "2 Напитки".
    TRepCube r(CubeKind::KlGrup);
    r.C.CBoxCluster = true;
    r.Work();
    const int sweet = col(r.StGrid, QStringLiteral("10 Сладкое")), drinks = col(r.StGrid, QStringLiteral("2 Напитки"));
    ASSERT_GE(sweet, 0);
    EXPECT_LT(sweet, drinks);
  }
  {
    // 2.3.3: goods by group name, then name; the two "Чай" keep the order
    // the group pass gave them.
    TRepCube r(CubeKind::KlTov);
    r.C.CBoxCount = true;
    r.Work();
    ASSERT_EQ(r.ListT.size(), 8u);
    QStringList names;
    for (const TRecCube* t : r.ListT) names << t->Name + QLatin1Char(':') + QString::number(t->NN);
    EXPECT_EQ(names.join(QLatin1Char(' ')).toStdString(),
              QStringLiteral("Вино белое:7002 Вино красное:7001 Гречка:7003 Пакет:7006 Соль:7005 Чай:7004 Чай:7007 "
                             "Чай зелёный:7009")
                  .toStdString());
  }
  {
    // 2.3.6: the return of buckwheat is not counted; the uncatalogued 7009
    // counts under its line's facet "Фасет Б".
    TRepCube r(CubeKind::KlFacet);
    r.Work();
    const int b = col(r.StGrid, QStringLiteral("Фасет Б")), v = col(r.StGrid, QStringLiteral("Фасет В"));
    const int petrov = row(r.StGrid, QStringLiteral("ПЕТРОВ"));
    EXPECT_EQ(r.StGrid.cell(b, petrov).trimmed(), QStringLiteral("29"));  // 24 white + 5 green tea
    EXPECT_EQ(r.StGrid.cell(v, petrov), QString());
  }
  {
    // 2.3.5: the corner cells carry the overall totals.
    TRepCube r(CubeKind::KlNac);
    r.Work();
    const int last = r.StGrid.rows - 1, tot = col(r.StGrid, QStringLiteral("Итого"));
    ASSERT_GE(tot, 0);
    EXPECT_EQ(r.StGrid.cell(tot + 1, last).trimmed(), QStringLiteral("13770.00"));
    EXPECT_NE(r.StGrid.cell(tot + 3, last).trimmed(), QStringLiteral("0.0"));
  }
}

// The texts many rows carry are one text each, not a copy per row: the rows
// of one goods item share its name's characters while their lines name it
// alike, as the rows of one buyer share the buyer's and group's names; a
// line that names its goods otherwise keeps its own name.
TEST(Cube, RowsShareTheTextsTheyHaveAlike) {
  FileStore st;
  TRepCube r(CubeKind::GrupGrKl);
  auto line = [](double nn, const QString& name) {
    Prihod_2 t;
    t.setNn(nn);
    t.setKol(1);
    t.setS(1);
    t.setName(name);
    return t;
  };
  const Prihod_2 red = line(7001, QStringLiteral("Вино красное")), white = line(7002, QStringLiteral("Вино белое"));
  r.AddLine(1, 1001, red, 1);    // ИВАНОВ
  r.AddLine(2, 1002, red, 1);    // ПЕТРОВ
  r.AddLine(3, 1001, white, 1);  // ИВАНОВ again, after another buyer
  r.AddLine(4, 1004, line(7001, QStringLiteral("Вино столовое")), 1);
  ASSERT_EQ(r.StGRep.size(), 4u);
  const TRecCube &a = *r.StGRep[0], &b = *r.StGRep[1], &c = *r.StGRep[2], &d = *r.StGRep[3];
  EXPECT_EQ(a.Name, QStringLiteral("Вино красное"));
  EXPECT_EQ(b.Name.constData(), a.Name.constData());
  EXPECT_EQ(c.Name, QStringLiteral("Вино белое"));
  EXPECT_EQ(d.Name, QStringLiteral("Вино столовое"));
  EXPECT_EQ(a.NameKl, QStringLiteral("ИВАНОВ"));
  EXPECT_EQ(b.NameKl, QStringLiteral("ПЕТРОВ"));
  EXPECT_EQ(c.NameKl.constData(), a.NameKl.constData());
  EXPECT_FALSE(a.NameGrKl.isEmpty());
  EXPECT_EQ(d.NameGrKl.constData(), a.NameGrKl.constData());  // 1004 is in ИВАНОВ's group
  EXPECT_EQ(d.GrupName.constData(), a.GrupName.constData());
  // Shared without a count, which each copy and each row's teardown would
  // change atomically.
  auto uncounted = [](QString s) { return s.data_ptr().d_ptr() == nullptr; };
  for (const QString* t : {&a.Name, &a.NameKl, &a.NameGrKl, &a.GrupName}) EXPECT_TRUE(uncounted(*t)) << t->toStdString();
  // Texts copied out of the rows outlive the report whole.
  QString name, buyer;
  {
    TRepCube other(CubeKind::GrupGrKl);
    other.AddLine(1, 1002, red, 1);
    name = other.StGRep[0]->Name, buyer = other.StGRep[0]->NameKl;
  }
  EXPECT_EQ(name, QStringLiteral("Вино красное"));
  EXPECT_EQ(buyer, QStringLiteral("ПЕТРОВ"));
}

// The distinct buyers and their (buyer, goods) pairs of the goods groups
// by buyer groups, by hand: ИВАНОВ (1001) and СИДОРОВ (1004) of group 101,
// ПЕТРОВ (1002) of 105, АБРАМОВ (1003) of none (0). The lists' walk counts
// them, with no walk of the rows of its own; a buyer of no card (40000,
// far from the others' codes, of group -1) leaves them to a walk of the
// rows that gives the same figures, as the opened group's goods items do.
TEST(Cube, TheListsWalkCountsTheBuyersOfTheGroups) {
  FileStore st;
  auto line = [](double nn, int s) {
    Prihod_2 t;
    t.setNn(nn);
    t.setKol(1);
    t.setS(uint8_t(s));
    t.setName(QStringLiteral("Товар"));
    return t;
  };
  for (const bool far : {false, true}) {
    SCOPED_TRACE(far ? "a far buyer" : "near buyers");
    TRepCube r(CubeKind::GrupGrKl);
    r.AddLine(1, 1001, line(7001, 1), 1);
    r.AddLine(1, 1001, line(7002, 1), 1);
    r.AddLine(2, 1002, line(7001, 1), 1);
    r.AddLine(3, 1001, line(7003, 2), 2);
    r.AddLine(4, 1004, line(7001, 1), 1);
    r.AddLine(5, 1003, line(7005, 5), 5);
    if (far) r.AddLine(6, 40000, line(7005, 5), 5);
    r.DopWork();
    EXPECT_EQ(r.BuyerRowsWalked(), far ? 7 : 0);
    // The far buyer's own cells (its group is -1, of no card) aside.
    const struct {
      int32_t g, grKl;
      int buyers;
      double medSku;
      bool ofFar;
    } cells[] = {{1, 101, 2, 1.5, false},     {2, 101, 1, 1, false},     {1, 105, 1, 1, false},
                 {2, 105, 0, 0, false},       {5, 0, 1, 1, false},       {1, -1, 3, 4.0 / 3, false},
                 {5, -1, 1, 1, true},         {-1, 101, 2, 2, false},    {-1, 105, 1, 1, false},
                 {-1, -1, 4, 1.5, true}};
    for (const auto& c : cells) {
      if (far && c.ofFar) continue;
      EXPECT_EQ(r.GetKlCount(c.g, c.grKl), c.buyers) << c.g << " " << c.grKl;
      EXPECT_DOUBLE_EQ(r.GetMedSKU(c.g, c.grKl), c.medSku) << c.g << " " << c.grKl;
    }
    // By goods item, as the opened wine group counts: 7001 of ИВАНОВ and СИДОРОВ in 101.
    const int64_t walked = r.BuyerRowsWalked();
    r.SelGr = 1;
    r.DopWorkDetal();
    EXPECT_EQ(r.BuyerRowsWalked() - walked, int64_t(r.StGRep.size()));
    EXPECT_EQ(r.GetKlCountDetal(7001, 101), 2);
    EXPECT_EQ(r.GetKlCountDetal(7001, -1), 3);
    EXPECT_DOUBLE_EQ(r.GetMedSKUDetal(7002, 101), 1);
  }
}

// Every row's fields in StGRep's order, as text.
std::vector<std::string> rowFields(const TRepCube& r) {
  std::vector<std::string> out;
  auto num = [](double v) { return QString::number(v, 'g', 17); };
  for (const TRecCube* x : r.StGRep)
    out.push_back(QStringList{QString::number(x->NN), QString::number(x->Gr), QString::number(x->CodeKl),
                       QString::number(x->GrKl), QString::number(x->DocNom), num(x->Mip), num(x->Mip2), num(x->Kol),
                       num(x->SumZ), num(x->Sum), x->Name, x->GrupName, x->NameKl, x->NameGrKl}
                      .join('|')
                      .toStdString());
  return out;
}

// A goods item's name is decoded from its line once on a thread, not by
// every run: the fixture run again decodes none and makes the same rows,
// and a line naming its goods otherwise gives its row that name.
TEST(Cube, ARunAgainDecodesNoGoodsNameItMetBefore) {
  FileStore st;
  // Read on this thread alone: the count is this thread's own.
  TRepCube first(CubeKind::GrupGrKl);
  first.ReadParts = 1;
  first.Work();
  ASSERT_FALSE(first.StGRep.empty());
  ASSERT_EQ(first.LastReadParts(), 1);
  const int64_t decoded = TRepCube::GoodsNamesDecoded();
  TRepCube again(CubeKind::GrupGrKl);
  again.ReadParts = 1;
  again.Work();
  ASSERT_EQ(again.LastReadParts(), 1);
  EXPECT_EQ(TRepCube::GoodsNamesDecoded(), decoded);
  EXPECT_EQ(rowFields(again), rowFields(first));
  const TRecCube& row = *first.StGRep.front();
  Prihod_2 t;
  t.setNn(row.NN);
  t.setKol(1);
  t.setS(uint8_t(row.Gr));
  t.setName(row.Name + QStringLiteral(" новое"));
  TRepCube renamed(CubeKind::GrupGrKl);
  renamed.AddLine(1, 1002, t, row.Gr);
  ASSERT_EQ(renamed.StGRep.size(), 1u);
  EXPECT_EQ(renamed.StGRep[0]->Name, row.Name + QStringLiteral(" новое"));
  EXPECT_EQ(TRepCube::GoodsNamesDecoded(), decoded + 1);
}

// Invoices of ИВАНОВ (1001) for March 2024 after the fixture's, each with
// its lines: the first one goods item 7101 (group 1), named and packed as
// given, then `filler` lines of items of their own, which spread the
// invoices over the parts a read in parts cuts by lines.
struct HandLine {
  double kol, kmp, kmp2;
  const char* name;
};
void appendInvoices(const std::vector<HandLine>& first, int filler) {
  fs::RecordFile z(fileTable().nz_a.path, Naklad_1::kSize), t(fileTable().nt_a.path, Prihod_2::kSize);
  z.open(fs::RecordFile::ReadWrite), t.open(fs::RecordFile::ReadWrite);
  int n = 900, other = 8000;
  for (const HandLine& l : first) {
    std::vector<Prihod_2> lines(size_t(filler) + 2);
    for (size_t i = 1; i < lines.size(); ++i) {
      Prihod_2& x = lines[i];
      x.setNn(i == 1 ? 7101 : other++);
      x.setS(1);
      x.setKol(i == 1 ? l.kol : 1);
      x.setKmp(i == 1 ? l.kmp : 1);
      x.setKmp2(i == 1 ? l.kmp2 : 1);
      x.setCz(10);
      x.setCzg(12);
      x.setName(i == 1 ? QString::fromUtf8(l.name) : QStringLiteral("Прочее"));
    }
    const qint64 bp = t.count();
    t.writeMany(bp, qint64(lines.size()), lines.data());
    Naklad_1 h;
    h.setN(++n);
    h.setF1(true), h.setF2(true);
    h.setKurs(1);
    h.setD(20), h.setM(3), h.setG(24);
    h.setH(1);
    h.setKod(1001);
    h.setBp(int32_t(bp));
    h.setEp(int32_t(bp + qint64(lines.size()) - 1));
    z.writeMany(z.count(), 1, &h);
  }
}

// The lists' walk names each goods group once, on the first row of it met,
// and leaves the other rows, which carry that very text already (made
// uncounted), unwritten: in one part and in three.
TEST(Cube, TheListsWalkWritesTheGroupNameOfNoRowThatHasIt) {
  FileStore st;
  appendInvoices({{1, 6, 0.25, "Вино сухое"}}, 40);
  for (const CubeKind kind : {CubeKind::GrupGrKl, CubeKind::KlGrup, CubeKind::KlNac}) {
    for (int parts : {1, 3}) {
      SCOPED_TRACE(std::to_string(int(kind)) + ", parts " + std::to_string(parts));
      TRepCube r(kind);
      r.ReadParts = parts;
      r.Work();
      std::set<int32_t> groups;
      for (const TRecCube* x : r.StGRep) groups.insert(x->Gr);
      ASSERT_GT(r.StGRep.size(), 40u);
      EXPECT_EQ(r.GroupNamesSet(), int64_t(groups.size()));
    }
  }
}

// The invoice lines read in parts at once, in as many pieces as parts or
// more, make the very rows, order and totals of one walk in order: each
// case's grid against the fixture's own reading, and every row's fields
// against the one-part run's. Rows met in several pieces (ИВАНОВ's red
// wine in invoices 1 and 2, the last without packs) take the later pieces'
// lines in order.
TEST(Cube, LinesReadInPartsMakeTheRowsOfOneWalk) {
  FileStore st;
  for (const Case& c : kCases) {
    if (c.kind == int(CubeKind::KlFacet)) continue;  // read in one part, below
    SCOPED_TRACE(c.what);
    const QJsonObject cond = condOf(c, false);
    const std::vector<QStringList> want = oracle(cond);
    TRepCube one(CubeKind(c.kind));
    apply(one, cond);
    one.ReadParts = 1;
    one.Work();
    ASSERT_EQ(one.LastReadParts(), 1);
    for (const auto& [parts, pieces] : {std::pair{2, 0}, {3, 0}, {7, 0}, {2, 5}, {3, 11}}) {
      SCOPED_TRACE(std::to_string(parts) + " parts, pieces " + std::to_string(pieces));
      TRepCube r(CubeKind(c.kind));
      apply(r, cond);
      r.ReadParts = parts;
      r.ReadPieces = pieces;
      r.Work();
      EXPECT_EQ(r.LastReadParts(), parts);
      EXPECT_EQ(rowFields(r), rowFields(one));
      expectGrid(r.StGrid, want);
    }
  }
  TRepCube facets(CubeKind::KlFacet);
  facets.ReadParts = 3;
  facets.Work();
  EXPECT_EQ(facets.LastReadParts(), 1);
}

// A cell's figures are rounded to the stored format as each row is added,
// from its last row to its first, by hand: 2^-40 is half of the last place
// of 1, so 1 followed by 2^-40 stays 1 (the even neighbour), while
// 2^-40 + 2^-40 = 2^-39 and 1 + 2^-39 is held. Both walks' figures (the
// quantity and the sum of the lists' walk, the packs, weight and purchase
// sum of the walk beside).
TEST(Cube, CellFiguresAreRoundedAsAddedFromTheLastRow) {
  FileStore st;
  const double tiny = std::ldexp(1.0, -40);
  struct CellCase {
    int gr;
    std::vector<double> kols;  // by row, in the order made
    double want;
  };
  const CellCase cases[] = {
      {1, {tiny, tiny, 1.0}, 1.0},                         // 1, then two halves of its last place
      {2, {1.0, tiny, tiny}, 1.0 + std::ldexp(1.0, -39)},  // the two halves first
      {3, {-1.0, -tiny, -tiny}, -(1.0 + std::ldexp(1.0, -39))},
      {4, {4096.0, 0.25, 0.5}, 4096.75},
  };
  TRepCube r(CubeKind::GrupGrKl);
  int nn = 7101;
  for (const CellCase& c : cases)
    for (double kol : c.kols) {
      Prihod_2 t;
      t.setNn(nn++);
      t.setKol(kol);
      t.setCz(1), t.setCzg(1);
      t.setKmp(1), t.setKmp2(1);
      t.setS(uint8_t(c.gr));
      t.setName(QStringLiteral("Вино"));
      r.AddLine(1, 1001, t, c.gr);
    }
  r.DopWork();
  ASSERT_EQ(r.ListCell.size(), std::size(cases));
  for (const CellCase& c : cases) {
    SCOPED_TRACE(c.gr);
    const auto at = std::find_if(r.ListCell.begin(), r.ListCell.end(), [&](const TRecCube* x) { return x->Gr == c.gr; });
    ASSERT_NE(at, r.ListCell.end());
    const TCubeCell& cell = r.Cells()[size_t(at - r.ListCell.begin())];
    EXPECT_EQ(r.CellOf(**at), &cell);
    for (double got : {cell.ItKol, cell.ItSum, cell.ItSumZ, cell.ItMipPlus, cell.ItMip2Plus})
      EXPECT_EQ(got, c.want);
  }
  // The rows after a cell's first have no totals of their own.
  ASSERT_GT(r.StGRep.size(), r.ListCell.size());
  EXPECT_EQ(size_t(std::count_if(r.StGRep.begin(), r.StGRep.end(), [&](const TRecCube* x) { return r.CellOf(*x); })),
            r.ListCell.size());
}

// Each count of the cells walks every row, hundreds of thousands of them,
// and a read writes each: a row holds its codes, sums and texts alone (160
// bytes), a cell's totals (some 60 bytes more) are kept once a cell.
TEST(Cube, ARowHoldsNoCellTotals) { EXPECT_LE(sizeof(TRecCube), 160u); }

// One goods item and buyer in invoices that fall into different parts (and
// pieces): the row made in the first takes the others' lines in order, by
// hand: 1 + 2 + 0.25 + 0.5 pieces at 10 and 12, the packs of the last line
// that has any, the last line's weight and name.
TEST(Cube, ARowMetInLaterPartsTakesTheirLinesInOrder) {
  FileStore st;
  appendInvoices({{1, 6, 0.25, "Вино сухое"},
                  {2, 0, 0.5, "Вино сухое"},
                  {0.25, 12, 0.75, "Вино молодое"},
                  {0.5, 0, 1.5, "Вино молодое"}},
                 40);
  std::vector<std::vector<std::string>> seen;
  for (const auto& [parts, pieces] : {std::pair{1, 0}, {2, 0}, {3, 0}, {7, 0}, {2, 4}, {3, 9}}) {
    SCOPED_TRACE(std::to_string(parts) + " parts, pieces " + std::to_string(pieces));
    TRepCube r(CubeKind::GrupGrKl);
    r.ReadParts = parts;
    r.ReadPieces = pieces;
    r.Work();
    ASSERT_EQ(r.LastReadParts(), parts);
    const TRecCube* row = nullptr;
    for (const TRecCube* x : r.StGRep)
      if (x->NN == 7101) {
        EXPECT_EQ(row, nullptr) << "one row for the item and buyer";
        row = x;
      }
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->CodeKl, 1001);
    EXPECT_DOUBLE_EQ(row->Kol, 3.75);
    EXPECT_DOUBLE_EQ(row->SumZ, 37.5);
    EXPECT_DOUBLE_EQ(row->Sum, 45);
    EXPECT_DOUBLE_EQ(row->Mip, 12);
    EXPECT_DOUBLE_EQ(row->Mip2, 1.5);
    EXPECT_EQ(row->Name, QStringLiteral("Вино молодое"));
    seen.push_back(rowFields(r));
  }
  for (size_t i = 1; i < seen.size(); ++i) EXPECT_EQ(seen[i], seen[0]) << i;
}

// The join of a read in parts looks up in the earlier parts' indexes only
// the later parts' rows whose key bits an earlier part has set: the rows of
// ИВАНОВ's item 7101 met again, not each of the 160 rows of their fillers.
TEST(Cube, AReadInPartsLooksUpOnlyTheRowsItMayHaveMetBefore) {
  FileStore st;
  appendInvoices({{1, 6, 0.25, "Вино сухое"}, {2, 0, 0.5, "Вино сухое"}, {1, 0, 1, "Вино сухое"}}, 40);
  TRepCube r(CubeKind::GrupGrKl);
  r.ReadParts = 3;
  r.Work();
  ASSERT_EQ(r.LastReadParts(), 3);
  ASSERT_GT(r.StGRep.size(), 120u);
  EXPECT_GE(r.JoinLookups(), 2);  // 7101 in the second and in the third part
  EXPECT_LE(r.JoinLookups(), 10);
}

// A line's row is looked up in the rows' index once, as its invoice's lines
// are asked for ahead; a line whose row was not there yet (a new row) is
// looked up again as it is added. Ten invoices of ИВАНОВ's item 7101 after
// the fixture's: their ten lines' look-ups ahead and one for the row they
// make, where every line taken was looked up twice before.
TEST(Cube, ALineIsLookedUpInTheRowsOnceUnlessItMakesARow) {
  FileStore st;
  TRepCube before(CubeKind::GrupGrKl);
  before.ReadParts = 1;
  before.Work();
  ASSERT_EQ(before.LastReadParts(), 1);
  appendInvoices(std::vector<HandLine>(10, {1, 6, 0.25, "Вино сухое"}), 0);
  TRepCube r(CubeKind::GrupGrKl);
  r.ReadParts = 1;
  r.Work();
  ASSERT_EQ(r.LastReadParts(), 1);
  ASSERT_EQ(r.StGRep.size(), before.StGRep.size() + 1);
  EXPECT_EQ(r.RowLookups() - before.RowLookups(), 11);
  int64_t kol = 0;
  for (const TRecCube* x : r.StGRep)
    if (x->NN == 7101) kol += int64_t(x->Kol);
  EXPECT_EQ(kol, 10);
}

// The cells' count finds a row's cell among blocks by its group where the
// cell's second code is a goods group, cluster or facet, with no hash a
// row; a cell of a goods item is hashed, by the lists and by the sums.
TEST(Cube, CellsByGroupAreFoundWithoutAHash) {
  FileStore st;
  const struct {
    CubeKind kind;
    bool hashed;
  } cases[] = {{CubeKind::GrupGrKl, false}, {CubeKind::KlGrup, false}, {CubeKind::KlNac, false},
               {CubeKind::KlFacet, false},  {CubeKind::KlTov, true},   {CubeKind::GrKlTov, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(int(c.kind));
    TRepCube r(c.kind);
    r.Work();
    ASSERT_FALSE(r.StGRep.empty());
    EXPECT_EQ(r.CellsHashed(), c.hashed ? 2 * int64_t(r.StGRep.size()) : 0);
  }
}

// A line file of many lines is read in parts, as many as the cores up to
// four; a small one, and the facets (whose rows ask the directory as they
// are made), in one.
TEST(Cube, ReadPartsByTheLinesAndTheCores) {
  struct {
    CubeKind kind;
    qint64 lines;
    int cores, parts;
  } const cases[] = {
      {CubeKind::GrupGrKl, 300000, 16, 4}, {CubeKind::GrupGrKl, 300000, 2, 2}, {CubeKind::KlTov, 65536, 3, 3},
      {CubeKind::GrupGrKl, 300000, 1, 1},  {CubeKind::GrupGrKl, 300000, 0, 1}, {CubeKind::KlGrup, 65535, 16, 1},
      {CubeKind::KlFacet, 300000, 16, 1},
  };
  for (const auto& c : cases)
    EXPECT_EQ(TRepCube::ReadPartsFor(c.kind, c.lines, c.cores), c.parts) << int(c.kind) << " " << c.lines;
}

// The parts take the lines in pieces of 16,384 lines or more, up to four a
// part, so that a part held back by its core holds back a piece; a read in
// one part takes one.
TEST(Cube, ReadPiecesByTheLinesAndTheParts) {
  struct {
    int parts;
    qint64 lines;
    int pieces;
  } const cases[] = {{3, 300000, 12}, {4, 300000, 16}, {3, 65536, 4}, {4, 65536, 4},
                     {2, 40000, 2},   {1, 300000, 1},  {2, 0, 2}};
  for (const auto& c : cases)
    EXPECT_EQ(TRepCube::ReadPiecesFor(c.parts, c.lines), c.pieces) << c.parts << " " << c.lines;
}

// A header whose lines pass the end of the line file fails the run in
// parts as in one.
TEST(Cube, ALineRunPastTheFileFailsInParts) {
  FileStore st;
  appendInvoices({{1, 1, 1, "Вино"}}, 3);
  fs::RecordFile z(fileTable().nz_a.path, Naklad_1::kSize);
  z.open(fs::RecordFile::ReadWrite);
  Naklad_1 h;
  z.readMany(z.count() - 1, 1, &h);
  h.setEp(h.ep() + 50);
  z.writeMany(z.count() - 1, 1, &h);
  for (int parts : {1, 3}) {
    TRepCube r(CubeKind::GrupGrKl);
    r.ReadParts = parts;
    EXPECT_ANY_THROW(r.Work()) << parts;
  }
}

TEST(Cube, EmptyPeriodAndTheGoodsItemView) {
  FileStore st;
  period({1, 1, 23}, {2, 1, 23});
  TRepCube none(CubeKind::GrupGrKl);
  none.Work();
  ASSERT_EQ(none.StGrid.cols, 8);
  ASSERT_EQ(none.StGrid.rows, 3);
  EXPECT_EQ(none.StGrid.cell(2, 2), QStringLiteral("  0"));
  EXPECT_EQ(none.StGrid.cell(5, 2).trimmed(), QStringLiteral("0.00"));

  period({1, 3, 24}, {1, 4, 24});
  TRepCube r(CubeKind::GrupGrKl);
  r.Work();
  int wine = -1;
  for (int i = 0; i < r.StGrid.rows; ++i)
    if (r.StGrid.cell(1, i) == QStringLiteral("Вино")) wine = i;
  ASSERT_GE(wine, 0);
  EXPECT_FALSE(r.ExpGrup(0));                  // a heading row
  EXPECT_FALSE(r.ExpGrup(r.StGrid.rows - 1));  // the total row
  EXPECT_EQ(r.SelGr, -1);
  ASSERT_TRUE(r.ExpGrup(wine));
  QJsonObject cond = condOf(kCases[0], false);
  cond["open"] = 1;
  expectGrid(r.StGrid, oracle(cond));
  EXPECT_FALSE(r.ExpGrup(3));
  expectGrid(r.StGrid, oracle(condOf(kCases[0], false)));
}

class CubeSql : public test::StockSql {};

TEST_F(CubeSql, DatabaseAndFileReadersAgainstTheFixture) {
  writeStore();
  test::moveClientsWithoutAccounts();
  moveStore();
  test::KlientDirectory d;
  period({1, 3, 24}, {1, 4, 24});
  ASSERT_TRUE(RepRunsSQL());
  checkEveryCase(true);
  // The goods chosen in the selection tree restrict the database's scan;
  // the files' scan does not read them.
  struct Mode {
    bool sql;
    const char* total;
  };
  for (const Mode& m : {Mode{true, "7590.00"}, Mode{false, "13770.00"}}) {
    SetRepDataModeSQL(m.sql);
    TRepCube r(CubeKind::GrupGrKl);
    r.C.ListSelModel = QStringList{QStringLiteral("7001")};
    r.Work();
    EXPECT_EQ(r.StGrid.cell(r.StGrid.cols - 3, r.StGrid.rows - 1).trimmed(), QString::fromLatin1(m.total)) << m.sql;
  }
  SetRepDataModeSQL(false);
  checkEveryCase(false);
  namedLists() = NamedLists{};
}

// Each window from each of its menu rows, run, its grid read.
TEST(CubeWindow, FromEveryMenuRow) {
  FileStore st;
  shell::WindowRegistry reg;
  registerDashboardWindows(reg);
  const char* rows[] = {"MenuRepCube",      "MenuRepCube2",      "MenuRepCube3",      "MenuRepCube4",
                        "MenuRepCube5",     "MenuRepCube6",      "MenuRepCubeCopy",   "MenuRepCube2Copy",
                        "MenuRepCube3Copy", "MenuRepCube4Copy",  "MenuRepCube5Copy",  "MenuRepCube6Copy",
                        "MenuRepCubeCopy9", "MenuRepCube2Copy9", "MenuRepCube3Copy9", "MenuRepCube4Copy9",
                        "MenuRepCube5Copy9", "MenuRepCube6Copy9"};
  for (const char* name : rows) {
    SCOPED_TRACE(name);
    const shell::MenuRow* row = shell::FindMenuRow(QString::fromLatin1(name));
    ASSERT_NE(row, nullptr);
    std::unique_ptr<QObject> o(reg.create({QString::fromLatin1(row->cls), row->subsystem, QString(), nullptr, {}}));
    auto* w = qobject_cast<TFormRepCubeBase*>(o.get());
    ASSERT_NE(w, nullptr) << row->cls;
    EXPECT_FALSE(w->PCReport->isTabVisible(w->PCReport->indexOf(w->SheetPrint)));
    // The selection tree counts the run under the window's code (2.3.6:
    // none).
    w->SetFlagL3();
    const int codes[] = {13, 14, 15, 16, 17, -1};
    EXPECT_EQ(w->ReportCode, codes[int(w->Rep->Kind) - 1]);
    if (w->CBoxCount) w->CBoxCount->setChecked(true);
    w->ButtonWork->click();
    EXPECT_EQ(w->PCReport->currentWidget(), w->SheetGrid);
    EXPECT_EQ(w->StGrid->rowCount(), w->Rep->StGrid.rows);
    EXPECT_GT(w->StGrid->rowCount(), 2);
    test::SalesShot(w, w->PCReport, QString::fromLatin1(name));
  }
}

TEST(CubeWindow, OpensAndClosesAGoodsGroup) {
  FileStore st;
  TFormRepCube w;
  EXPECT_EQ(w.windowTitle().contains(QStringLiteral("2.3.1 Группа товаров - группа покупателей")), true);
  w.ButtonWork->click();
  int wine = -1;
  for (int i = 0; i < w.StGrid->rowCount(); ++i)
    if (w.StGrid->item(i, 1) && w.StGrid->item(i, 1)->text() == QStringLiteral("Вино")) wine = i;
  ASSERT_GE(wine, 0);
  w.StGrid->setCurrentCell(wine, 1);
  w.MenuExp->trigger();
  EXPECT_EQ(w.MenuExp->text(), QStringLiteral("Закрыть товарную группу"));
  EXPECT_EQ(w.StGrid->item(1, 1)->text(), QStringLiteral("Наименование товаров"));
  test::SalesShot(&w, w.PCReport, QStringLiteral("cube-open"));
  w.MenuExp->trigger();
  EXPECT_EQ(w.MenuExp->text(), QStringLiteral("Раскрыть товарную группу"));
  EXPECT_EQ(w.StGrid->item(1, 1)->text(), QStringLiteral("Товарная группа"));
  // The total row opens nothing.
  w.StGrid->setCurrentCell(w.StGrid->rowCount() - 1, 1);
  w.MenuExp->trigger();
  EXPECT_EQ(w.MenuExp->text(), QStringLiteral("Раскрыть товарную группу"));
}

}  // namespace cube_test
}  // namespace lmw
