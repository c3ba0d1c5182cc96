// The sales and purchase selections against the fixture's own reading
// (tests/reports/fixture/selsale.py) over tests/reports/fixture/selsale.json
// in file mode and in SQL storage with both report sources; the group code
// and key of the declaration, the golden texts, the grids and the windows
// from their menu rows with the declaration hook.
#include <gtest/gtest.h>
#include <map>
#include <set>
#include <QRegularExpression>

#include <QCheckBox>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <cmath>
#include <functional>
#include <stdexcept>
#include <tuple>

#include "base/text/CodePage.h"
#include "base/Dates.h"
#include "clients/KlientDir.h"
#include "db/DataMod.h"
#include "platform/fs/RecordFile.h"
#include "reports/ReportsFixture.h"
#include "reports/sales/SalesShots.h"
#include "reports/framework/RepConditions.h"
#include "reports/sales/selections/SelectSale.h"
#include "reports/sales/hits/ui/FormHitSale.h"
#include "reports/sales/selections/ui/FormRepSelectSale.h"
#include "reports/stock/StockTestSupport.h"
#include "reports/stock/TurnoverTestUtil.h"
#include "shell/WindowRegistry.h"
#include "shell/menu/MainMenuTable.h"
#include "store/FileTable.h"
#include "store/NamedLists.h"
#include "store/TypedFile.h"
#include "store/records/RecordsDocs.h"
#include "support/HeapCount.h"
#include "support/ScopedKlientDir.h"

namespace lmw {
namespace selsale_test {

using namespace reports;

QString desc() { return test::reportFixture(QStringLiteral("selsale.json")); }

struct Directory {
  TKlientDir dir;
  Directory() {
    dir.Init();
    SetKlientDir(&dir);
  }
  ~Directory() { test::uninstallKlientDir(); }
};

// The fixture's goods groups and facets, the program's own put back after.
struct Lists {
  TGrupNameList groups = namedLists().GrupNames, facets = namedLists().FacetNames;
  TRecINNList inn = namedLists().FacetINN;
  Lists() {
    const QString dat = globals().DirBase + QStringLiteral("/dat/");
    LoadGrupNameFile(dat + QStringLiteral("grname.dat"), namedLists().GrupNames);
    LoadGrupNameFile(dat + QStringLiteral("grname2.dat"), namedLists().FacetNames);
    LoadINNFile(dat + QStringLiteral("inn.dat"), namedLists().FacetINN);
  }
  ~Lists() {
    namedLists().GrupNames = groups;
    namedLists().FacetNames = facets;
    namedLists().FacetINN = inn;
  }
};

void prepareStore() {
  globals().KSMax = 5;
  globals().OperGrupRights.fill(0);
  globals().OperGrupRights[0] = 1;
  AssignFileNames();
}

void period(std::array<int, 3> b, std::array<int, 3> e) {
  TParamRec& p = ParamRec();
  p.db = b[0], p.mb = b[1], p.gb = b[2];
  p.de = e[0], p.me = e[1], p.ge = e[2];
  SetRepAccount(p, 1, {});
  p.k = -1;
  p.k_set.clear();
}

struct FileStore {
  test::ReportEnv env;
  std::unique_ptr<Directory> d;
  std::unique_ptr<Lists> l;
  FileStore() {
    globals().RepSQLMode = false;
    prepareStore();
    test::runFixture({test::reportFixture("store.py"), globals().DirBase, desc()});
    d = std::make_unique<Directory>();
    l = std::make_unique<Lists>();
    period({1, 3, 24}, {1, 4, 24});
  }
};

double r2(double v) { return std::round(v * 100) / 100 + 0.0; }

QJsonArray rowsOf(const TSelectSale& s, bool merged) {
  QJsonArray out;
  for (const auto& r : s.StGRep) {
    if (merged)
      out.append(QJsonArray{r.Kod, int(r.RecT.nn()), r2(r.IKol), r2(r.ISum), r2(r.IMip2), r2(r.IMip)});
    else
      out.append(QJsonArray{r.N, r.Kod, int(r.RecT.nn()), r.RecT.kol(),
                            dynamic_cast<const TSelectPk*>(&s) ? r.RecT.cz() : r.RecT.czg()});
  }
  return out;
}

struct Case {
  const char* what;
  bool pk;
  std::function<void(TSelectSale::Cond&)> set;
  QJsonObject cond;
  bool merged = false;
};

void runCases(bool sql, int readParts = 0) {
  const Case cases[] = {
      {"plain", false, [](TSelectSale::Cond&) {}, {}},
      {"by clients", false, [](TSelectSale::Cond& c) { c.CBoxSortKl = true; }, {{"sort_kl", true}}},
      {"grouped by clients", false, [](TSelectSale::Cond& c) { c.CBoxGroupKl = true; }, {{"group", 1}}},
      {"clients and goods", false, [](TSelectSale::Cond& c) { c.CBoxGroupKl = c.CBoxGroupT = true; },
       {{"group", 1}, {"goods", true}}, true},
      {"client groups and goods", false, [](TSelectSale::Cond& c) { c.CBoxGroupGK = c.CBoxGroupT = true; },
       {{"group", 2}, {"goods", true}}, true},
      {"goods alone merges nothing", false, [](TSelectSale::Cond& c) { c.CBoxGroupT = true; }, {}},
      {"only group 3", false,
       [](TSelectSale::Cond& c) {
         c.CBoxSelGT = true;
         c.GrChecked = {3};
       },
       {{"groups", QJsonArray{3}}}},
      {"all but group 2", false,
       [](TSelectSale::Cond& c) {
         c.CBoxNotGT = true;
         c.NotGrChecked = {2};
       },
       {{"not_groups", QJsonArray{2}}}},
      {"purchases", true, [](TSelectSale::Cond&) {}, {{"pk", true}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::unique_ptr<TSelectSale> s = c.pk ? std::make_unique<TSelectPk>() : std::make_unique<TSelectSale>();
    c.set(s->C);
    s->ReadParts = readParts;
    s->Work();
    if (readParts > 0 && !c.pk) {
      EXPECT_EQ(s->LastReadParts, readParts);
    }
    QJsonObject cond = c.cond;
    cond["begin"] = QJsonArray{1, 3, 24};
    cond["end"] = QJsonArray{1, 4, 24};
    const QByteArray out = test::runFixture(
        {test::reportFixture("selsale.py"), desc(), QString::fromUtf8(QJsonDocument(cond).toJson(QJsonDocument::Compact))});
    const QJsonArray want = QJsonDocument::fromJson(out).array();
    ASSERT_FALSE(want.isEmpty());
    EXPECT_EQ(test::compactJson(rowsOf(*s, c.merged)), test::compactJson(want)) << s->Text.join('\n').toStdString();
  }
  (void)sql;
}

TEST(SelectSale, FileModeAgreesWithTheFixture) {
  FileStore st;
  runCases(false);
}

// The lines read in parts at once, each part's rows in a list of its own,
// make the rows of one reading: in every grouping and filter, and with more
// parts than documents.
TEST(SelectSale, LinesReadInPartsAgreeWithTheFixture) {
  FileStore st;
  for (const int parts : {1, 2, 3, 7, 64}) {
    SCOPED_TRACE(parts);
    runCases(false, parts);
  }
  // The texts and grids too (the clients' names and the notes come from the
  // headers), by invoice and merged by buyer, run again on one object.
  for (const bool merged : {false, true}) {
    SCOPED_TRACE(merged);
    auto run = [merged](TSelectSale& s, int parts) {
      s.C.CBoxVideoMP = s.C.CBoxVol = s.C.CBoxPost1 = !merged;
      s.C.CBoxGroupKl = s.C.CBoxGroupT = merged;
      s.ReadParts = parts;
      s.Work();
      EXPECT_EQ(s.LastReadParts, parts);
    };
    TSelectSale one;
    run(one, 1);
    ASSERT_GT(one.Text.size(), 20);
    TSelectSale s;
    for (const int parts : {2, 3, 7, 1, 3}) {
      SCOPED_TRACE(parts);
      run(s, parts);
      EXPECT_EQ(s.Text.mid(1), one.Text.mid(1));  // line 1: the run's time
      EXPECT_EQ(s.StGrid.texts, one.StGrid.texts);
      ASSERT_EQ(s.StGRep.size(), one.StGRep.size());
      for (size_t i = 0; i < s.StGRep.size(); ++i) {
        const TSelSaleRow &a = s.StGRep[i], &b = one.StGRep[i];
        EXPECT_TRUE(a.N == b.N && a.Dat == b.Dat && a.Prim == b.Prim && a.Kod == b.Kod && a.NameKl == b.NameKl &&
                    a.Oper == b.Oper && a.RecT.nameView() == b.RecT.nameView() && a.RecT.kol() == b.RecT.kol() &&
                    a.IKol == b.IKol && a.ISum == b.ISum)
            << i;
      }
    }
  }
}

class SelectSaleSql : public test::StockSql {};

TEST_F(SelectSaleSql, DatabaseAndFileReadersAgreeWithTheFixture) {
  prepareStore();
  test::runFixture({test::reportFixture("store.py"), globals().DirBase, desc()});
  {
    test::writeFile(globals().DirBase + QStringLiteral("/dat/bz_pk.dat"), QByteArray());
    QStringList memo;
    TStoreTransfer t(DataMod(), memo);
    t.MoveKlient();
  }
  moveStore();
  Directory d;
  Lists l;
  period({1, 3, 24}, {1, 4, 24});
  ASSERT_TRUE(RepRunsSQL());
  {
    SCOPED_TRACE("Режим SQL");
    runCases(true);
  }
  SetRepDataModeSQL(false);
  ASSERT_FALSE(RepRunsSQL());
  {
    SCOPED_TRACE("Обычный режим");
    runCases(false);
  }
}

TEST(SelectSale, GroupCodeAndKey) {
  FileStore st;
  TGrupName unbracketed, reversed, empty;
  unbracketed.setName(QStringLiteral("Бакалея"));
  reversed.setName(QStringLiteral("Сок ]1["));
  empty.setName(QStringLiteral("Квас []"));
  namedLists().GrupNames[3] = reversed;
  namedLists().GrupNames[4] = empty;
  namedLists().GrupNames[199].setName(QStringLiteral("Коньяк [200]"));
  const std::pair<int, const char*> codes[] = {{1, "400"}, {2, "0"}, {3, "200"}, {4, ""}, {5, ""},
                                               {0, "0"},   {201, "0"}, {-1, "0"}, {200, "200"}};
  for (const auto& [g, want] : codes) EXPECT_EQ(TSelectSale::GetCode(g), QString::fromUtf8(want)) << g;
  TSelSaleRow r;
  r.RecT.setS(200);
  r.RecT.setSub_gr(5);
  r.Kod = 1234;
  r.N = 77;
  r.Dat = EncodeDateSafe(9, 3, 24);
  EXPECT_EQ(TSelectSale::GetKey(r), QStringLiteral("200=5=1234=20240309=77="));
}

// The reference's plain rows [number, client, code, quantity, price] of a
// selection without grouping.
QJsonArray selectionOracle(bool pk) {
  const QJsonObject cond{{"begin", QJsonArray{1, 3, 24}}, {"end", QJsonArray{1, 4, 24}}, {"pk", pk}};
  return QJsonDocument::fromJson(test::runFixture({test::reportFixture("selsale.py"), desc(),
                                                   QString::fromUtf8(QJsonDocument(cond).toJson(QJsonDocument::Compact))}))
      .array();
}

// A selection's text read back against the reference's rows, blocked by
// document: an empty line, "*** Нак. N " and the number, an empty line;
// per line the goods name (the store's own line, found by document and
// code) in 50, the quantity, the price and the sum in 12; with packs the
// quantity in packs, the pack's price and the volume in decalitres in 12
// (a zero as "- "); after a block "Итого по документу : " in 74 and its sum
// (with packs 24 blanks and its volume), at the end "Итого : " likewise.
void expectSelectionOfOracle(const QStringList& t, bool pk, bool packs) {
  const QJsonArray want = selectionOracle(pk);
  ASSERT_FALSE(want.isEmpty());
  std::map<std::pair<int, int>, QJsonObject> lines;
  for (const QJsonValue& d : QJsonDocument::fromJson(test::readFile(desc()))[pk ? "receipts" : "invoices"].toArray())
    for (const QJsonValue& ln : d["lines"].toArray()) lines[{d["n"].toInt(), ln["nn"].toInt()}] = ln.toObject();
  const auto m = [](double v) { return QString::number(v, 'f', 2).rightJustified(12); };
  const auto kol = [](double v) {
    return (v == std::floor(v) ? QString::number(qint64(v)) : QString::number(v, 'f', 2)).rightJustified(12);
  };
  const qsizetype head = t.indexOf(QRegularExpression(QStringLiteral("^ +Наименование товара +Кол-во +Цена +Сумма.*")));
  ASSERT_GT(head, 0) << t.join('\n').toStdString();
  qsizetype at = head + 1;
  double blockSum = 0, blockVol = 0, sum = 0, vol = 0;
  int n = -1;
  const auto total = [&](const QString& label, double s, double v) {
    SCOPED_TRACE(t.value(at).toStdString());
    EXPECT_EQ(t.value(at).left(86), label.rightJustified(74) + m(s));
    if (packs) {
      EXPECT_EQ(t.value(at).mid(86, 24), QString(24, QLatin1Char(' ')));
      EXPECT_EQ(test::cellFigures(t.value(at), 110, {12}), std::vector<double>{std::round(v * 100) / 100});
    }
    ++at;
  };
  for (const QJsonValue& v : want) {
    const QJsonArray w = v.toArray();
    if (w[0].toInt() != n) {
      if (n != -1) total(QStringLiteral("Итого по документу : "), blockSum, blockVol);
      n = w[0].toInt(), blockSum = 0, blockVol = 0;
      EXPECT_EQ(t.value(at++), QString());
      EXPECT_TRUE(t.value(at++).startsWith(QStringLiteral("*** Нак. N %1 от ").arg(n))) << t.value(at - 1).toStdString();
      EXPECT_EQ(t.value(at++), QString());
    }
    const QJsonObject ln = lines[{n, w[2].toInt()}];
    const double k = w[3].toDouble(), price = w[4].toDouble(), mp = ln["kmp"].toDouble() == 0 ? 1 : ln["kmp"].toDouble(),
                 dal = ln["vol"].toDouble() * k / 10;
    const QString& l = t.value(at++);
    SCOPED_TRACE(l.toStdString());
    EXPECT_EQ(l.left(86), ln["name"].toString().leftJustified(50, QLatin1Char(' '), true) + kol(k) + m(price) + m(k * price));
    if (packs) {
      EXPECT_EQ(test::cellFigures(l, 86, {12, 12, 12}),
                (std::vector<double>{std::round(k / mp * 100) / 100, price * mp, std::round(dal * 100) / 100}));
    }
    blockSum += k * price, blockVol += dal, sum += k * price, vol += dal;
  }
  total(QStringLiteral("Итого по документу : "), blockSum, blockVol);
  EXPECT_EQ(t.value(at++), QString());
  total(QStringLiteral("Итого : "), sum, vol);
}

void golden(const QString& printFN, const char* name) {
  const QByteArray text = test::readFile(globals().DirTemp + QLatin1Char('/') + printFN);
  const QString path = test::fixturePath(QStringLiteral("reports/sales/golden/") + QString::fromLatin1(name));
  if (qEnvironmentVariableIsSet("LMW_UPDATE_GOLDEN")) test::writeFile(path, text);
  EXPECT_EQ(text.toStdString(), test::readFile(path).toStdString()) << name;
}

TEST(SelectSale, GoldenTextsAndGrids) {
  FileStore st;
  {
    TSelectSale s;
    s.C.CBoxGroupKl = s.C.CBoxGroupT = true;
    s.Work();
    golden(s.PrintFN, "selsale-goods.txt");
    // Each client's goods lines, the name in 50, quantity, sum and weight
    // in 12 each, against the reference's merged rows, names from the
    // store's own invoice lines.
    const QJsonObject cond{{"begin", QJsonArray{1, 3, 24}}, {"end", QJsonArray{1, 4, 24}}, {"group", 1}, {"goods", true}};
    const QJsonArray want = QJsonDocument::fromJson(test::runFixture({test::reportFixture("selsale.py"), desc(),
                                                                      QString::fromUtf8(QJsonDocument(cond).toJson(
                                                                          QJsonDocument::Compact))}))
                                .array();
    std::map<int, QString> names;
    for (const QJsonValue& inv : QJsonDocument::fromJson(test::readFile(desc()))["invoices"].toArray())
      for (const QJsonValue& ln : inv["lines"].toArray()) names[ln["nn"].toInt()] = ln["name"].toString();
    QStringList wantLines, gotLines;
    for (const QJsonValue& v : want) {
      const QJsonArray r = v.toArray();
      wantLines << QString::number(r[0].toInt()) + QLatin1Char('|') + names[r[1].toInt()] + QLatin1Char('|') +
                       QString::number(r[2].toDouble()) + QLatin1Char('|') + QString::number(r[3].toDouble(), 'f', 2) +
                       QLatin1Char('|') + QString::number(r[4].toDouble(), 'f', 2);
    }
    QString client;
    static const QRegularExpression head(QStringLiteral("^\\*\\*\\* .* /(\\d+)/$"));
    for (const QString& l : cp::fromCp1251(test::readFile(globals().DirTemp + QLatin1Char('/') + s.PrintFN)).split(QStringLiteral("\r\n"))) {
      if (const auto m = head.match(l); m.hasMatch()) client = m.captured(1);
      else if (l.size() == 86 && !l.startsWith(QLatin1Char(' ')))
        gotLines << client + QLatin1Char('|') + l.left(50).trimmed() + QLatin1Char('|') +
                        QString::number(l.mid(50, 12).trimmed().toDouble()) + QLatin1Char('|') + l.mid(62, 12).trimmed() +
                        QLatin1Char('|') + l.mid(74, 12).trimmed();
    }
    EXPECT_EQ(gotLines.join(QLatin1Char('\n')).toStdString(), wantLines.join(QLatin1Char('\n')).toStdString());
    EXPECT_EQ(s.StGrid.cols, 6);
    // 30 of a goods in packs of 12: 2.50 packs of 1500.00.
    bool seen = false;
    for (int r = 1; r < s.StGrid.rows; ++r)
      if (s.StGrid.cell(1, r) == QStringLiteral("Вино белое")) {
        EXPECT_EQ(s.StGrid.cell(3, r), QStringLiteral("1500.00"));
        EXPECT_EQ(s.StGrid.cell(5, r), QStringLiteral("2.50"));
        seen = true;
      }
    EXPECT_TRUE(seen);
  }
  {
    TSelectSale s;
    s.C.CBoxVideoMP = s.C.CBoxVol = s.C.CBoxDatReal = s.C.CBoxPost1 = s.C.CBoxPost2 = true;
    s.Work();
    golden(s.PrintFN, "selsale-packs.txt");
    expectSelectionOfOracle(cp::fromCp1251(test::readFile(globals().DirTemp + QLatin1Char('/') + s.PrintFN)).split(QStringLiteral("\r\n")),
                            false, true);
    ASSERT_EQ(s.StGrid.cols, 15);
    EXPECT_EQ(s.StGrid.cell(1, 0), QStringLiteral("Наименование товара"));
    EXPECT_EQ(s.StGrid.cell(1, 1), QStringLiteral("*** Нак. N 1 от 01.03.24 ИВАНОВ заказ // "));
    EXPECT_EQ(s.StGrid.cell(13, 2), QStringLiteral("Завод Восток"));
    EXPECT_EQ(s.StGrid.cell(14, 2), QStringLiteral("7701000001/770101001 Москва, Заводская 1"));
    EXPECT_EQ(s.StGrid.cell(11, 2), QStringLiteral("31.12.2024"));
    EXPECT_EQ(s.StGrid.cell(14, 3), QString());  // no facet
    EXPECT_EQ(s.StGrid.cell(1, s.StGrid.rows - 1), QStringLiteral("Итого :"));
    EXPECT_EQ(s.StGrid.cell(4, s.StGrid.rows - 1), QStringLiteral("1584.00"));
  }
  {
    TSelectPk s;
    s.Work();
    golden(s.PrintFN, "selpk-all.txt");
    expectSelectionOfOracle(cp::fromCp1251(test::readFile(globals().DirTemp + QLatin1Char('/') + s.PrintFN)).split(QStringLiteral("\r\n")),
                            true, false);
    EXPECT_EQ(s.StGrid.cols, 12);
    EXPECT_EQ(s.StGrid.cell(4, s.StGrid.rows - 1), QStringLiteral("1250.00"));
  }
  {
    // An empty period: the heading and zero totals, the grid its title row
    // and the total row.
    period({1, 1, 23}, {2, 1, 23});
    TSelectSale s;
    s.Work();
    EXPECT_EQ(s.StGrid.rows, 2);
    EXPECT_EQ(s.StGrid.cell(1, 1), QStringLiteral("Итого :"));
    EXPECT_EQ(s.StGrid.cell(4, 1), QStringLiteral("0.00"));
    EXPECT_TRUE(s.Text.join('\n').contains(QStringLiteral("Итого :         0.00")));
  }
}

// A text that cannot be written stops the run with its error, once the grid
// made meanwhile is done; the same selection run again writes its text and
// grid as a run that never failed.
TEST(SelectSale, ATextThatCannotBeWrittenStopsTheRunAndTheNextRunIsWhole) {
  FileStore st;
  auto run = [](TSelectSale& s) {
    s.C.CBoxVideoMP = s.C.CBoxVol = s.C.CBoxPost1 = true;
    s.Work();
  };
  TSelectSale whole;
  run(whole);
  const QString temp = globals().DirTemp, file = temp + QLatin1Char('/') + whole.PrintFN;
  const QByteArray text = test::readFile(file);
  ASSERT_FALSE(text.isEmpty());
  QFile::remove(file);
  TSelectSale s;
  globals().DirTemp = temp + QStringLiteral("/нет такой папки");
  EXPECT_THROW(run(s), std::runtime_error);
  globals().DirTemp = temp;
  EXPECT_FALSE(QFile::exists(file));
  run(s);
  EXPECT_EQ(test::readFile(file), text);
  EXPECT_EQ(s.StGrid.texts, whole.StGrid.texts);
  EXPECT_EQ(s.StGrid.rows, whole.StGrid.rows);
}

// A selection run again, on the same object as a window does or on a new
// one, writes its cell texts into the blocks the run before left, making
// none, and on the same object fills its grid in the table of the run
// before and its text in the pieces of the run before; its text and grid
// are the first run's.
TEST(SelectSale, ARunAgainMakesNoCellTextBlocks) {
  FileStore st;
  for (const bool merged : {false, true}) {
    SCOPED_TRACE(merged);
    auto run = [merged](TSelectSale& s) {
      s.C.CBoxVideoMP = s.C.CBoxVol = s.C.CBoxPost1 = !merged;
      s.C.CBoxGroupKl = s.C.CBoxGroupT = merged;
      s.Work();
    };
    // Copies of their own: a text of the first run held here would keep
    // its block from the next.
    auto joined = [](const QStringList& l) { return l.join(QChar(0x1F)); };
    TSelectSale s;
    run(s);
    ASSERT_GT(TSelectSale::CellBlocks().kept(), size_t(0));
    const long long made = TSelectSale::CellBlocks().made();
    const QString text = joined(s.Text.mid(1)), cells = joined(s.StGrid.texts);  // line 1: the run's time
    const long long tables = RepGrid::tablesMade();
    const QStringList::const_pointer table = s.StGrid.texts.constData(), lines = s.Text.constData();
    const long long pieces = TSelectSale::TextPiecesGrown();
    run(s);
    EXPECT_EQ(TSelectSale::TextPiecesGrown(), pieces);  // the text's pieces made in the last run's
    EXPECT_EQ(TSelectSale::CellBlocks().made(), made);
    EXPECT_EQ(RepGrid::tablesMade(), tables);
    EXPECT_EQ(s.StGrid.texts.constData(), table);
    EXPECT_EQ(s.Text.constData(), lines);  // the text written into the last one's table
    EXPECT_EQ(joined(s.Text.mid(1)), text);
    EXPECT_EQ(joined(s.StGrid.texts), cells);
    s.Text.clear(), s.StGrid.clear();
    TSelectSale again;
    run(again);
    EXPECT_GT(TSelectSale::TextPiecesGrown(), pieces);  // a new object's are its own
    EXPECT_EQ(TSelectSale::CellBlocks().made(), made);
    EXPECT_EQ(joined(again.StGrid.texts), cells);
  }
}

// The figures of a run are converted once a value: two thousand lines of
// three quantities and five prices make a few texts of each figure for the
// text and the grid, not one a cell, and the grid's cells of one price
// share their units; the text and grid are those of figures each made anew.
TEST(SelectSale, EachFigureIsMadeTextOnceAValue) {
  FileStore st;
  struct Lines : TSelectSale {
    void WorkFile() override {
      for (int i = 0; i < 2000; ++i) {
        TSelSaleRow r;
        r.N = 1 + i / 20, r.Kod = 7, r.Dat = EncodeDateSafe(1, 3, 24);
        r.NameKl = QStringLiteral("ИВАНОВ");
        r.RecT.setNn(100 + i % 40);
        r.RecT.setName(QStringLiteral("Товар %1").arg(i % 40));
        r.RecT.setKol(1 + i % 3);
        r.RecT.setCzg(10.5 + i % 5);
        r.RecT.setCz(9.25 + i % 5);
        r.RecT.setKmp(1);
        StGRep.push_back(r);
      }
    }
  };
  Lines s;
  const long long before = TSelectSale::FigureTextsMade();
  s.Work();
  const long long made = TSelectSale::FigureTextsMade() - before;
  ASSERT_EQ(s.StGRep.size(), size_t(2000));
  long long shown = 0;  // the grid's figure cells of the lines
  std::map<QString, std::set<const QChar*>> units;  // each price's texts' units
  for (int r = 1; r < s.StGrid.rows; ++r)
    for (int c = 2; c <= 10; ++c)
      if (!s.StGrid.cell(c, r).isEmpty()) {
        ++shown;
        if (c == 3 && s.StGrid.cell(1, r).startsWith(QStringLiteral("Товар")))
          units[s.StGrid.cell(c, r)].insert(s.StGrid.cell(c, r).constData());
      }
  ASSERT_GT(shown, 2000 * 5);
  EXPECT_LT(made, shown / 20);
  ASSERT_EQ(units.size(), size_t(5));
  EXPECT_EQ(units.begin()->first, QStringLiteral("10.50"));
  for (const auto& [price, at] : units) EXPECT_LT(at.size(), size_t(40)) << price.toStdString();
  // A line of the text: the name in 50, quantity, price and sum in 12.
  const QString line = QStringLiteral("Товар 1").leftJustified(50) + QStringLiteral("2").rightJustified(12) +
                       QStringLiteral("11.50").rightJustified(12) + QStringLiteral("23.00").rightJustified(12);
  EXPECT_EQ(s.Text.count(line), 17);
}

// An invoice whose lines run past the lines file stops the run with an
// error, read in one part or in several, and a run after the file is
// mended is whole.
TEST(SelectSale, LinesPastTheFileStopTheRunInAnyParts) {
  FileStore st;
  TSelectSale whole;
  whole.Work();
  ASSERT_FALSE(whole.StGRep.empty());
  TypedFile<Naklad_1> z(fileTable().nz_a.path);
  z.open();
  const qint64 last = z.count() - 1;
  const Naklad_1 kept = z.read(last);
  Naklad_1 broken = kept;
  broken.setN(std::max(kept.n(), 1)), broken.setF1(true), broken.setF2(true);
  broken.setEp(kept.bp() + 100000);
  z.write(last, broken);
  z.close();
  TSelectSale s;
  for (const int parts : {1, 3}) {
    SCOPED_TRACE(parts);
    s.ReadParts = parts;
    EXPECT_ANY_THROW(s.Work());
  }
  z.open();
  z.write(last, kept);
  z.close();
  s.ReadParts = 3;
  s.Work();
  ASSERT_EQ(s.StGRep.size(), whole.StGRep.size());
  EXPECT_EQ(s.Text.mid(1), whole.Text.mid(1));
  EXPECT_EQ(s.StGrid.texts, whole.StGrid.texts);
}

// A run on the object of another kind of run fills the grid the last one
// left, every cell of it written or empty: each grid is a new object's.
TEST(SelectSale, AGridInTheTableOfAnotherRunIsANewRunsGrid) {
  FileStore st;
  auto set = [](TSelectSale& s, int kind) {
    s.C.CBoxGroupKl = s.C.CBoxGroupT = kind == 1;
    s.C.CBoxSortKl = kind == 2;
    s.C.CBoxVideoMP = kind != 1;
  };
  TSelectSale s;
  for (const int kind : {0, 1, 2, 0, 1}) {
    SCOPED_TRACE(kind);
    set(s, kind);
    s.Work();
    TSelectSale fresh;
    set(fresh, kind);
    fresh.Work();
    EXPECT_EQ(s.StGrid.rows, fresh.StGrid.rows);
    EXPECT_EQ(s.StGrid.cols, fresh.StGrid.cols);
    EXPECT_EQ(s.StGrid.texts, fresh.StGrid.texts);
  }
}

// The sort of a run again takes the tables the last one left: no block of
// a row's key each (56 bytes a row, twice, and fresh pages at
// each run) is asked of the heap; the order is the same.
TEST(SelectSale, ASortAgainTakesNoTableOfTheRows) {
  struct Sorted : TSelectSale {
    using TSelectSale::sortRows;
  };
  FileStore st;
  for (const bool byClient : {false, true}) {
    SCOPED_TRACE(byClient);
    Sorted s;
    s.C.CBoxSortKl = byClient;
    s.Work();
    const size_t n = s.StGRep.size();
    ASSERT_GT(n, size_t(3));
    auto order = [&s] {
      QJsonArray o;
      for (const TSelSaleRow& r : s.StGRep) o.append(QJsonArray{r.N, r.NameKl, r.RecT.name()});
      return o;
    };
    const QJsonArray sorted = order();
    // A sort once, for its tables (the run may have made its rows in place).
    std::reverse(s.StGRep.begin(), s.StGRep.end());
    s.sortRows();
    std::reverse(s.StGRep.begin(), s.StGRep.end());
    const long blocks = test::heap::blocksOf([&] { s.sortRows(); });
    EXPECT_GT(blocks, 0);  // the count saw the sort
    EXPECT_LT(test::heap::largest.load(), n * 32);
    EXPECT_EQ(order(), sorted);
  }
}

// By document alone the rows come by date, number and goods name (its
// bytes, equal names as stored), whatever order the documents are stored
// in, with many lines to a document and names alike in their first
// sixteen bytes. With every line passing they are made in those places as
// they are read, in one part or in several, and the sort moves none; a
// goods condition, or two documents of one date and number, leave it to
// the sort. The order expected is worked out here from the lines written.
TEST(SelectSale, ByDocumentTheRowsAreMadeInTheSortsPlaces) {
  FileStore st;
  struct Line {
    QString name;
    double kol;
  };
  struct Doc {
    int n, d, m;
    std::vector<Line> lines;
  };
  auto docsOf = [](bool twins) {
    std::vector<Doc> docs;
    Doc big{5, 20, 3, {}};
    for (int i = 0; i < 40; ++i)
      big.lines.push_back({QStringLiteral("Товар с длинным началом %1").arg((i * 7) % 13, 2, 10, QLatin1Char('0')),
                           double(i + 1)});
    docs.push_back(big);
    docs.push_back({7, 5, 3, {{QStringLiteral("Б"), 1}, {QStringLiteral("А"), 2}, {QStringLiteral("В"), 3}}});
    docs.push_back({2, 5, 3, {{QStringLiteral("яблоко"), 4}, {QStringLiteral("Яблоко"), 5}}});
    docs.push_back({3, 28, 2, {{QStringLiteral("вне периода"), 6}}});  // before the period
    docs.push_back({1, 20, 3, {{QStringLiteral("Z"), 7}, {QStringLiteral("A"), 8}}});
    if (twins) docs.push_back({7, 5, 3, {{QStringLiteral("Аа"), 9}, {QStringLiteral("Б"), 10}}});
    return docs;
  };
  auto write = [](const std::vector<Doc>& docs) {
    const FileTable& ft = fileTable();
    fs::RecordFile z(ft.nz_a.path, Naklad_1::kSize), t(ft.nt_a.path, Prihod_2::kSize);
    z.rewrite();
    t.rewrite();
    qint64 bp = 0;
    for (size_t k = 0; k < docs.size(); ++k) {
      const Doc& d = docs[k];
      std::vector<Prihod_2> lines(d.lines.size() + 1);
      for (size_t i = 0; i < d.lines.size(); ++i) {
        Prihod_2& x = lines[i + 1];
        x.setNn(double(100 + k * 100 + i));
        x.setKol(d.lines[i].kol);
        x.setCzg(10);
        x.setKmp(1);
        x.setS(1);
        x.setName(d.lines[i].name);
      }
      t.writeMany(bp, qint64(lines.size()), lines.data());
      Naklad_1 h;
      h.setN(d.n), h.setF1(true), h.setF2(true), h.setKurs(1);
      h.setD(uint8_t(d.d)), h.setM(uint8_t(d.m)), h.setG(24);
      h.setH(1), h.setKod(0);
      h.setBp(int32_t(bp)), h.setEp(int32_t(bp + qint64(d.lines.size())));
      z.writeMany(qint64(k), 1, &h);
      bp += qint64(lines.size());
    }
  };
  // (number, quantity) of each row, by date, number, then the name's bytes,
  // each stably.
  auto expected = [](const std::vector<Doc>& docs) {
    struct Row {
      int m, d, n;
      QByteArray name;
      size_t at;
      double kol;
    };
    std::vector<Row> rows;
    for (const Doc& d : docs)
      if (d.m == 3)
        for (const Line& l : d.lines) rows.push_back({d.m, d.d, d.n, cp::toCp1251(l.name), rows.size(), l.kol});
    std::stable_sort(rows.begin(), rows.end(), [](const Row& a, const Row& b) {
      return std::tie(a.m, a.d, a.n, a.name) < std::tie(b.m, b.d, b.n, b.name);
    });
    QJsonArray out;
    for (const Row& r : rows) out.append(QJsonArray{r.n, r.kol});
    return out;
  };
  struct Case {
    const char* what;
    bool twins, goodsCondition, moved;
  };
  const Case cases[] = {
      {"every line passing", false, false, false},
      {"a goods condition", false, true, true},
      {"two documents of one date and number", true, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::vector<Doc> docs = docsOf(c.twins);
    write(docs);
    for (const int parts : {1, 3}) {
      SCOPED_TRACE(parts);
      TSelectSale s;
      s.ReadParts = parts;
      if (c.goodsCondition) {
        // A group no line is of: every line passes all the same.
        s.C.CBoxNotGT = true;
        s.C.NotGrChecked = {199};
      }
      const long long before = TSelectSale::RowsMovedBySort();
      s.Work();
      const long long moved = TSelectSale::RowsMovedBySort() - before;
      QJsonArray got;
      for (const TSelSaleRow& r : s.StGRep) got.append(QJsonArray{r.N, r.RecT.kol()});
      EXPECT_EQ(got, expected(docs));
      EXPECT_EQ(moved > 0, c.moved) << moved;
    }
  }
}

// The text file holds the text's lines, each in Windows-1251 and ended by
// CR LF, whether by invoice or merged by buyer, its lines made in parts.
TEST(SelectSale, TheTextFileIsTheTextsLinesInOrder) {
  FileStore st;
  for (const bool merged : {false, true}) {
    SCOPED_TRACE(merged);
    TSelectSale s;
    s.C.CBoxVideoMP = s.C.CBoxVol = s.C.CBoxPost1 = !merged;
    s.C.CBoxGroupKl = s.C.CBoxGroupT = merged;
    s.Work();
    ASSERT_GT(s.Text.size(), 20);
    QByteArray want;
    for (const QString& l : s.Text) want += cp::toCp1251(l) + "\r\n";
    EXPECT_EQ(test::readFile(globals().DirTemp + QLatin1Char('/') + s.PrintFN).toStdString(), want.toStdString());
  }
}

TEST(SelectSaleWindow, FromMenuRowsWithTheDeclarationHook) {
  FileStore st;
  shell::WindowRegistry reg;
  registerSalesWindows(reg);
  for (const char* name : {"MenuSelectSale", "MenuSelectPk"}) {
    SCOPED_TRACE(name);
    const shell::MenuRow* row = shell::FindMenuRow(QString::fromLatin1(name));
    ASSERT_NE(row, nullptr);
    std::unique_ptr<QObject> o(reg.create({QString::fromLatin1(row->cls), row->subsystem, QString(), nullptr, {}}));
    auto* w = qobject_cast<TFormRepSelectSale*>(o.get());
    ASSERT_NE(w, nullptr) << row->cls;
    EXPECT_TRUE(w->inherits(("lmw::reports::" + std::string(row->cls)).c_str()));
    EXPECT_FALSE(w->CBoxXML->isEnabled());
    EXPECT_FALSE(w->CBoxXML->isChecked());
    const QString path = globals().DirTemp + QLatin1Char('/') + w->Rep->ComponentName;
    auto* run = w->findChild<QPushButton*>(QStringLiteral("ButtonWork"));
    ASSERT_NE(run, nullptr);
    run->click();
    EXPECT_EQ(w->PCReport->currentWidget(), w->SheetPrint);
    EXPECT_GT(w->StGrid->rowCount(), 2);
    EXPECT_TRUE(QFile::exists(globals().DirTemp + QLatin1Char('/') + w->Rep->PrintFN)) << path.toStdString();
    test::SalesShot(w, w->PCReport, QString::fromLatin1(name));
  }
  // Under "Tarin" the declaration gets the rows and the folder.
  globals().ConfigCode = QStringLiteral("Tarin");
  int calls = 0;
  size_t rows = 0;
  QString folder;
  TSelectSale::RunXML() = [&](const TSelectSale& s, const QString& f) {
    ++calls;
    rows = s.StGRep.size();
    folder = f;
  };
  {
    TFormRepSelectSale w;
    EXPECT_TRUE(w.CBoxXML->isEnabled());
    w.CBoxXML->setChecked(true);
    w.EdExpDir->setText(QStringLiteral("  /tmp/decl  "));
    w.findChild<QPushButton*>(QStringLiteral("ButtonWork"))->click();
    TFormRepSelectPk pk;
    pk.CBoxXML->setChecked(true);
    pk.EdExpDir->setText(QStringLiteral("/tmp/decl"));
    pk.findChild<QPushButton*>(QStringLiteral("ButtonWork"))->click();
  }
  TSelectSale::RunXML() = nullptr;
  globals().ConfigCode.clear();
  EXPECT_EQ(calls, 1);  // never from the purchases
  EXPECT_EQ(rows, 7u);
  EXPECT_EQ(folder, QStringLiteral("/tmp/decl"));
}

}  // namespace selsale_test
}  // namespace lmw
