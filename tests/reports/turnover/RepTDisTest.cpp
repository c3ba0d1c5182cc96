// The goods distribution report over a store worked out by hand: batches
// in two sections, reserves, a goods only elsewhere, a negative stock, size
// rows without the doubled batch of size 0, transfer dates from the
// transfer file and an archive subfolder, accounts of one name, ratings,
// lots of 6, joining by name; the table, its search, the exclusive boxes.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QListWidget>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>

#include "base/ByteOrder.h"
#include "reports/ReportsFixture.h"
#include "reports/turnover/TurnoverText.h"
#include "reports/framework/RepConditions.h"
#include "reports/stock/StockTestSupport.h"
#include "reports/turnover/RepTDis.h"
#include "reports/turnover/ui/FormObVedomSek.h"
#include "reports/turnover/ui/FormRepTDis.h"
#include "shell/WindowRegistry.h"
#include "store/FileTable.h"
#include "platform/fs/MappedFile.h"
#include "support/HeapMallocCount.h"
#include "support/MappingFolder.h"
#include "support/ProcIo.h"

namespace lmw {
namespace {

using namespace reports;

const char* const kRepTDisStore = R"({
  "whole": true, "ks": 5,
  "stock": [
    {"model": 0, "name": "", "kol": {"1": 1000}},
    {"model": 7001, "name": "Бумага", "s": 1, "sek": 1, "mip": 6, "size_code": 3, "kol": {"1": 10, "2": 5}, "r_kol": {"1": 2}},
    {"model": 7001, "name": "Бумага", "s": 1, "sek": 2, "kol": {"1": 5}},
    {"model": 7002, "name": "Клей", "s": 2, "sek": 1, "kol": {"1": 4, "3": 7}, "r_kol": {"2": 3}},
    {"model": 7003, "name": "Ластик", "s": 2, "sek": 1, "kol": {"3": 9}},
    {"model": 7005, "name": "клей", "s": 2, "sek": 1, "kol": {"2": -1}}
  ],
  "transfers": [
    {"n": 1, "f1": 1, "f2": 1, "hi": 1, "hp": 2, "d": 5, "m": 3, "g": 24, "lines": [{"nn": 7001, "sek_n": 1, "kol": 1}]},
    {"n": 2, "f1": 1, "f2": 1, "hi": 3, "hp": 1, "d": 1, "m": 1, "g": 24, "lines": [{"nn": 7001, "sek_n": 1, "kol": 1}]}
  ]
})";

const char* const kRepTDisArchive = R"({
  "transfers": [
    {"n": 7, "f1": 1, "f2": 1, "hi": 1, "hp": 2, "d": 1, "m": 2, "g": 24, "lines": [{"nn": 7001, "sek_n": 1, "kol": 1}]}
  ]
})";

struct RepTDisEnv {
  test::ReportEnv env;
  QTemporaryDir dir;
  explicit RepTDisEnv(const char* store = kRepTDisStore) {
    globals().KSMax = 5;
    AssignFileNames();
    const QString desc = test::writeStockStore(dir, "tdis.json", store);
    Q_UNUSED(desc);
    // An archived transfer file in a subfolder of vd_arhiv.
    const QString arh = globals().DirBase + QStringLiteral("/vd_arhiv/2024_02");
    QDir().mkpath(arh);
    const QString a = dir.filePath(QStringLiteral("arh.json"));
    test::writeFile(a, QByteArray(kRepTDisArchive));
    test::runFixture({test::reportFixture(QStringLiteral("store.py")), arh, a});
    QFile::rename(arh + QStringLiteral("/dat/vz_a.dat"), arh + QStringLiteral("/vz_a.dat"));
    QFile::rename(arh + QStringLiteral("/dat/vt_a.dat"), arh + QStringLiteral("/vt_a.dat"));
    QDir().mkpath(globals().DirBase + QStringLiteral("/vd_arhiv/empty"));
    test::writeFile(globals().DirBase + QStringLiteral("/dat/rating.dat"),
                    cp::toCp1251(QStringLiteral("КЛЕЙ;7;\r\nклей;9;\r\nБу мага;5;\r\n")));
  }
};

QStringList repTDisText(const QString& name) { return test::reportLines(name); }

TRepTDisRun run12() {
  TRepTDisRun v;
  v.ArrayIN = {{1, QStringLiteral("Склад")}, {2, QStringLiteral("Магазин центральный")}};
  v.ShName[1] = QStringLiteral("Склад");
  v.ShName[2] = QStringLiteral("Магазин");
  v.ShName[3] = QStringLiteral("Склад");
  return v;
}

const QString kHead = QStringLiteral("Секция    Код Рейтинг") + QStringLiteral("Наименование          ").rightJustified(50);

TEST(RepTDis, StockOverTickedAccounts) {
  RepTDisEnv e;
  TRepTDisRun v = run12();
  v.Work();
  EXPECT_EQ(v.PrintFN, QStringLiteral("td-FormRepTDis.txt"));
  const QStringList m = repTDisText(v.PrintFN);
  const QStringList want = {
      QString(),
      QStringLiteral(" Отчет по распределению товаров 15.03.24"),
      QString(),
      kHead + QStringLiteral(" Склад       Магазин цен       Всего"),
      // Two batches of paper in two sections make one row with the first
      // section; the eraser lies only in account 3; the negative glue stays.
      QStringLiteral("    1   7001       0 ") + QStringLiteral("Бумага").leftJustified(50) +
          QStringLiteral("          15           5          20"),
      QStringLiteral("    1   7002       7 ") + QStringLiteral("Клей").leftJustified(50) +
          QStringLiteral("           4          -            4"),
      QStringLiteral("    1   7005       7 ") + QStringLiteral("клей").leftJustified(50) +
          QStringLiteral("          -           -1          -1"),
      QString(),
      QString()};
  ASSERT_EQ(m.size(), want.size() + 1);
  EXPECT_EQ(m.mid(1).join('\n').toStdString(), want.join('\n').toStdString());
  // Mode 1 with two accounts: seven columns.
  EXPECT_EQ(v.StGrid.cols, 7);
  EXPECT_EQ(v.StGrid.rows, 4);
  EXPECT_EQ(v.StGrid.cell(5, 0), QStringLiteral("Магазин центральный"));
  EXPECT_EQ(v.StGrid.cell(4, 1), QStringLiteral("        15"));
  EXPECT_EQ(v.StGrid.cell(6, 3), QStringLiteral("        -1"));
}

TEST(RepTDis, SectionsReserveFullStockAndSizes) {
  RepTDisEnv e;
  TRepTDisRun v = run12();
  v.CBoxSek = v.CBoxRez = v.CBoxFullOst = true;
  v.Work();
  const QStringList m = repTDisText(v.PrintFN);
  ASSERT_EQ(m.size(), 11);
  // Section 1: paper less its reserve of 2, glue with account 3 in the full
  // total and its reserve of 3 on account 2, where it has no stock.
  EXPECT_EQ(m[5].mid(0, 21), QStringLiteral("    1   7001       0 "));
  EXPECT_EQ(m[5].mid(71), QStringLiteral("           8           5          13"));
  EXPECT_EQ(m[6].mid(71), QStringLiteral("           4          -3           8"));
  EXPECT_EQ(m[8].mid(0, 21), QStringLiteral("    2   7001       0 "));
  TRepTDisRun s = run12();
  s.CBoxSize = true;
  s.Work();
  const QStringList n = repTDisText(s.PrintFN);
  ASSERT_EQ(n.size(), 11) << n.join('\n').toStdString();
  // The size row of the first paper batch; the batch without a size adds
  // to the goods row only, once.
  EXPECT_EQ(n[5].mid(71), QStringLiteral("          15           5          20"));
  EXPECT_EQ(n[6].mid(71), QStringLiteral("          10           5          15"));
}

TEST(RepTDis, TheStockBlocksAndTransferLinesAreLookedAtWhereTheyLie) {
  // The cards, the stock file and the transfer lines are looked at through
  // their kept mappings, none of them read into a copy; with the mappings refused the
  // same report reads them through the files, which the count sees. The
  // print is the same either way. Where the program never maps (a folder on
  // a share), both read alike.
  RepTDisEnv e;
  ASSERT_GE(test::bytesReadSoFar(), 0) << "/proc/self/io gives no count of the bytes read";
  const bool maps = test::mapsFilesIn(globals().DirBase);
  const qint64 stockBytes = QFileInfo(fileTable().b_kcc.path).size();
  const qint64 lineBytes = QFileInfo(fileTable().vt_a.path).size();
  const qint64 cardBytes = QFileInfo(fileTable().baza.path).size();
  ASSERT_GT(stockBytes, 0);
  ASSERT_GT(cardBytes, 0);
  ASSERT_GT(lineBytes, 0);
  long long read[2] = {};
  QStringList text[2];
  for (const bool mapped : {true, false}) {
    TRepTDisRun v = run12();
    v.CBoxSek = v.CBoxRez = v.CBoxFullOst = v.CBoxDat = true;
    fs::refuseMappings(!mapped);
    const long long before = test::bytesReadSoFar();
    v.Work();
    read[mapped] = test::bytesReadSoFar() - before;
    fs::refuseMappings(false);
    text[mapped] = repTDisText(v.PrintFN).mid(1);
  }
  ASSERT_EQ(text[1].size(), 10);
  EXPECT_EQ(text[1].join('\n').toStdString(), text[0].join('\n').toStdString());
  if (maps)
    // Read, every card but the unused first one comes in with its stock
    // block, and the posted transfers' lines.
    EXPECT_GE(read[0] - read[1], cardBytes / 2 + stockBytes / 2 + lineBytes / 2)
        << "the report copied the cards, the stock blocks or the transfer lines instead of looking at them";
  else
    EXPECT_EQ(read[1], read[0]) << "the report looked at a file the program does not map";
}

TEST(RepTDis, TransferDatesAndLots) {
  RepTDisEnv e;
  TRepTDisRun v = run12();
  v.CBoxDat = true;
  v.Work();
  const QStringList m = repTDisText(v.PrintFN);
  ASSERT_GE(m.size(), 6);
  EXPECT_EQ(m[4], kHead + QStringLiteral(" Дата перем.") + QStringLiteral(" Склад      ") + QString(12, ' ') +
                      QStringLiteral(" Магазин цен") + QString(12, ' ') + QStringLiteral("       Всего"));
  // Into account 2 on 05.03 and, from the archive, on 01.02: the earlier;
  // into account 1 only from an account of the same name: none.
  EXPECT_EQ(m[5].mid(71), QString(12, ' ') + QStringLiteral("          15") + QString(12, ' ') +
                              QStringLiteral("           5    01.02.24          20"));
  EXPECT_EQ(v.StGrid.cols, 2 * 2 + 2 + 4);
  EXPECT_EQ(v.StGrid.cell(8, 1), QStringLiteral("01.02.24"));
  EXPECT_EQ(v.StGrid.cell(6, 1), QString());

  TRepTDisRun l = run12();
  l.CBoxMP = true;
  l.ArrayIN = {{1, QStringLiteral("Склад")}, {2, QStringLiteral("Магазин")}, {3, QStringLiteral("Склад 2")}};
  l.Work();
  EXPECT_EQ(l.StGrid.cols, 12);
  EXPECT_EQ(l.StGrid.cell(4, 0), QStringLiteral("Мин.партия"));
  EXPECT_EQ(l.StGrid.cell(6, 1).trimmed(), QStringLiteral("2.50"));  // 15 in lots of 6
  EXPECT_EQ(l.StGrid.cell(11, 0), QStringLiteral("Всего"));
  const QStringList t = repTDisText(l.PrintFN);
  EXPECT_EQ(t[5].mid(71, 36), QStringLiteral("           6          15        2.50"));
  // The glue without a lot shows lot 0 and its stock unchanged.
  EXPECT_EQ(t[6].mid(71, 36), QStringLiteral("           0           4           4"));
  TRepTDisRun f = run12();
  f.CBoxMP = f.CBoxMPM = true;
  f.Work();
  // Two lots and 3 units.
  EXPECT_EQ(f.StGrid.cell(6, 1), QStringLiteral("' 2 /  3"));
  EXPECT_EQ(repTDisText(f.PrintFN)[5].mid(83, 24), QStringLiteral("          15      2 /  3"));

}

// Goods moved into account 2 on one day and one on another: the grid's
// date cells of one day share the one text made for it, as its quantities
// of one value do, each as the print writes it.
TEST(RepTDis, TheGridSharesTheTextOfADateAndAQuantityMetAgain) {
  RepTDisEnv e(R"({
    "whole": true, "ks": 5,
    "stock": [
      {"model": 0, "name": "", "kol": {"1": 1000}},
      {"model": 7001, "name": "Бумага", "s": 1, "sek": 1, "kol": {"2": 4}},
      {"model": 7002, "name": "Клей", "s": 1, "sek": 1, "kol": {"2": 4}},
      {"model": 7003, "name": "Ластик", "s": 1, "sek": 1, "kol": {"2": 4}},
      {"model": 7004, "name": "Ручка", "s": 1, "sek": 1, "kol": {"2": 5}}
    ],
    "transfers": [
      {"n": 1, "f1": 1, "f2": 1, "hi": 1, "hp": 2, "d": 5, "m": 3, "g": 24,
       "lines": [{"nn": 7001, "sek_n": 1, "kol": 1}, {"nn": 7002, "sek_n": 1, "kol": 1}, {"nn": 7003, "sek_n": 1, "kol": 1}]},
      {"n": 2, "f1": 1, "f2": 1, "hi": 1, "hp": 2, "d": 6, "m": 3, "g": 24, "lines": [{"nn": 7004, "sek_n": 1, "kol": 1}]}
    ]
  })");
  TRepTDisRun v = run12();
  v.CBoxDat = true;
  v.Work();
  const RepGrid& g = v.StGrid;
  ASSERT_EQ(g.rows, 5);
  // Rows by name: Бумага (also moved on 01.02, from the archive), Клей,
  // Ластик, Ручка; column 8 the date into account 2, 7 its quantity.
  const char* const dates[] = {"01.02.24", "05.03.24", "05.03.24", "06.03.24"};
  const char* const kols[] = {"         4", "         4", "         4", "         5"};
  for (int r = 1; r <= 4; ++r) {
    EXPECT_EQ(g.cell(8, r), QString::fromUtf8(dates[r - 1])) << r;
    EXPECT_EQ(g.cell(7, r), QString::fromUtf8(kols[r - 1])) << r;
  }
  EXPECT_EQ(g.cell(8, 2).constData(), g.cell(8, 3).constData());
  EXPECT_NE(g.cell(8, 2).constData(), g.cell(8, 4).constData());
  EXPECT_EQ(g.cell(7, 1).constData(), g.cell(7, 2).constData());
  EXPECT_EQ(g.cell(7, 1).constData(), g.cell(7, 3).constData());
  // One section, and the rating 0 of all but the glue's 7: each one text.
  EXPECT_EQ(g.cell(0, 1), QStringLiteral("1"));
  EXPECT_EQ(g.cell(2, 2), QStringLiteral("7"));
  EXPECT_EQ(g.cell(2, 3), QStringLiteral("0"));
  for (int r = 2; r <= 4; ++r) EXPECT_EQ(g.cell(0, 1).constData(), g.cell(0, r).constData()) << r;
  EXPECT_EQ(g.cell(2, 1).constData(), g.cell(2, 4).constData());
  const QStringList m = repTDisText(v.PrintFN);
  ASSERT_GE(m.size(), 9);
  const QString none = QString(12, ' ') + QStringLiteral("          - ") + QString(12, ' ');
  EXPECT_EQ(m[6].mid(71), none + QStringLiteral("           4    05.03.24           4"));
  EXPECT_EQ(m[8].mid(71), none + QStringLiteral("           5    06.03.24           5"));
}

// Of each card only the ticked accounts' stock records are looked at,
// every account's for the full total; the figures are those of the
// accounts as ticked, in their order, adjacent or not.
TEST(RepTDis, OnlyTheTickedAccountsStockIsLookedAt) {
  RepTDisEnv e;
  const qint64 cards = QFileInfo(fileTable().baza.path).size() / Baz::kSize - 1;  // the first is unused
  ASSERT_EQ(cards, 5);
  const QString row = QStringLiteral("    1   %1 %2 %3");
  const struct {
    std::vector<int> ticked;
    bool fullOst;
    long long perCard;
    QStringList rows;  // the text's goods lines, by hand
  } cases[] = {
      {{1, 2}, false, 2, {}},
      {{1, 2}, true, 6, {}},
      // Accounts 3 and 1: the glue of account 2 alone sums to nothing there.
      {{3, 1},
       false,
       2,
       {row.arg(QStringLiteral("7001"), QStringLiteral("      0"), QStringLiteral("Бумага").leftJustified(50)) +
            QStringLiteral("          -           15          15"),
        row.arg(QStringLiteral("7002"), QStringLiteral("      7"), QStringLiteral("Клей").leftJustified(50)) +
            QStringLiteral("           7           4          11"),
        row.arg(QStringLiteral("7003"), QStringLiteral("      0"), QStringLiteral("Ластик").leftJustified(50)) +
            QStringLiteral("           9          -            9")}},
  };
  for (const auto& c : cases) {
    TRepTDisRun v;
    for (int a : c.ticked) v.ArrayIN.emplace_back(a, QStringLiteral("Счет %1").arg(a));
    v.CBoxFullOst = c.fullOst;
    const long long before = TRepTDisRun::stockRecordsLookedAt();
    v.Work();
    EXPECT_EQ(TRepTDisRun::stockRecordsLookedAt() - before, cards * c.perCard) << c.ticked[0] << " " << c.fullOst;
    if (!c.rows.isEmpty()) {
      const QStringList m = repTDisText(v.PrintFN);
      ASSERT_EQ(m.size(), 5 + c.rows.size() + 2);
      EXPECT_EQ(m.mid(5, c.rows.size()).join('\n').toStdString(), c.rows.join('\n').toStdString());
    }
  }
}

// A store of n goods, one card each with a unit on account 1, named in the
// reverse order of their codes (9001.. from "Товар <n>" down), and a last
// card of code 8000 named as the goods of code 9000 + n / 2.
QByteArray manyGoods(int n) {
  QByteArray j = R"({"whole": true, "ks": 5, "stock": [{"model": 0, "name": "", "kol": {"1": 1}})";
  auto card = [&j](int code, int name) {
    j += QStringLiteral(R"(, {"model": %1, "name": "Товар %2", "s": 1, "sek": 1, "kol": {"1": 1}})")
             .arg(code)
             .arg(name, 3, 10, QLatin1Char('0'))
             .toUtf8();
  };
  for (int k = 1; k <= n; ++k) card(9000 + k, n + 1 - k);
  card(8000, n + 1 - n / 2);
  return j + "]}";
}

// Many rows are put in order by counting out their names' bytes, not by
// comparing them: equal names keep the order the rows were made in. Making
// them takes a row's own block and its name's text, no more: its key lies
// in one run of bytes for all and it is found by its code in one list.
TEST(RepTDis, ManyRowsOrderedByTheirNamesBytesAtTwoBlocksEach) {
  long long mallocs[2] = {};
  const int sizes[2] = {100, 400};
  for (int s = 0; s < 2; ++s) {
    const int n = sizes[s];
    const QByteArray store = manyGoods(n);
    RepTDisEnv e(store.constData());
    TRepTDisRun v = run12();
    const size_t passes = byte_order_detail::itemPasses;
    mallocs[s] = test::heap::mallocsOf([&] { v.WorkFile(); });
    EXPECT_GT(byte_order_detail::itemPasses, passes) << "the rows were sorted by comparing their keys";
    ASSERT_EQ(v.StGRep.size(), size_t(n) + 1);
    // Codes 9000 + n down to 9001, with 8000 right after its namesake.
    std::vector<int> want;
    for (int k = n; k >= 1; --k) {
      want.push_back(9000 + k);
      if (k == n / 2) want.push_back(8000);
    }
    std::vector<int> got;
    for (const auto& r : v.StGRep) got.push_back(int(r->NN));
    EXPECT_EQ(got, want);
  }
  // Each added row: its own block and its name's, and a share of the
  // lists' growth.
  EXPECT_LE(mallocs[1] - mallocs[0], 2 * (sizes[1] - sizes[0]) + 40) << mallocs[0] << " and " << mallocs[1];
}

// The text is written from one kept block: a line costs no text of its own.
TEST(RepTDis, APrintLineTakesNoBlockOfItsOwn) {
  const QByteArray store = manyGoods(200);
  RepTDisEnv e(store.constData());
  TRepTDisRun v = run12();
  v.CBoxDat = true;
  v.WorkFile();
  v.Prune();
  ASSERT_EQ(v.StGRep.size(), 201u);
  const long one = test::heap::mallocsOf([&] { v.Print(); });
  const QStringList first = repTDisText(v.PrintFN);
  const size_t n = v.StGRep.size();
  for (size_t i = 0; i < n; ++i) v.StGRep.push_back(std::make_unique<lmw::TRepDistrib>(*v.StGRep[i]));
  const long two = test::heap::mallocsOf([&] { v.Print(); });
  // (A few for the longer file's writing.)
  EXPECT_LE(two - one, 20) << one << " and " << two << " blocks";
  // The lines twice over, as written the first time.
  const QStringList second = repTDisText(v.PrintFN);
  ASSERT_EQ(first.size(), 5 + 201 + 2);
  ASSERT_EQ(second.size(), first.size() + 201);
  EXPECT_EQ(second.mid(5, 201), first.mid(5, 201));
  EXPECT_EQ(second.mid(5 + 201, 201), first.mid(5, 201));
  EXPECT_EQ(first[5].mid(0, 21), QStringLiteral("    1   9200       0 "));
}

TEST(RepTDis, JoiningByNameAndFilters) {
  RepTDisEnv e;
  TRepTDisRun v = run12();
  v.CBoxName = true;
  v.Work();
  ASSERT_EQ(v.StGrid.rows, 4);  // "Клей" and "клей" differ in case: not joined
  TRepTDisRun g = run12();
  g.GrSet = {2};
  g.EdName = QStringLiteral(" лей ");
  g.Work();
  ASSERT_EQ(g.StGrid.rows, 3);
  EXPECT_EQ(g.StGrid.cell(1, 1), QStringLiteral("7002"));
  TRepTDisRun s = run12();
  s.EdSelSek = QStringLiteral("x");
  s.Work();
  EXPECT_EQ(s.StGrid.rows, 4);
  s.EdSelSek = QStringLiteral("9");
  s.Work();
  EXPECT_EQ(s.StGrid.rows, 1);
  EXPECT_EQ(s.StGrid.fixedRows, 0);
  TRepTDisRun none;
  none.Work();
  EXPECT_EQ(none.StGrid.rows, 1);
}

TEST(RepTDis, WindowSearchAndExclusiveBoxes) {
  RepTDisEnv e;
  globals().FlagMesError = true;
  shell::WindowRegistry reg;
  registerTurnoverWindows(reg);
  std::unique_ptr<QObject> o(reg.create({QStringLiteral("TFormRepTDis"), 19, QString(), nullptr, {}}));
  auto* w = qobject_cast<TFormRepTDis*>(o.get());
  ASSERT_NE(w, nullptr);
  w->CBoxDat->click();
  w->CBoxMP->click();
  EXPECT_FALSE(w->CBoxDat->isChecked());
  w->CBoxMPM->click();
  w->CBoxDat->click();
  EXPECT_FALSE(w->CBoxMP->isChecked());
  EXPECT_FALSE(w->CBoxMPM->isChecked());
  w->CBoxDat->click();
  w->CBoxSek->setChecked(true);
  w->ButtonWork->click();
  EXPECT_TRUE(e.env.boxes.rec.journal.isEmpty());
  // The table: rows for sections 1 and 2 of account 1 (no accounts listed
  // without names, so tick none: every row is dropped).
  EXPECT_EQ(w->StGrid->rowCount(), 1);
  // A table of sections to search: fill it as a run would.
  w->StGridData.clear();
  w->StGridData.resize(4, 4);
  w->StGridData.cell(0, 1) = QStringLiteral("1");
  w->StGridData.cell(0, 2) = QStringLiteral("12");
  w->StGridData.cell(0, 3) = QStringLiteral("2");
  w->ShowStGrid();
  w->StGrid->setCurrentCell(1, 0);
  QTest::keyClick(w->StGrid, Qt::Key_1);
  EXPECT_EQ(w->StGrid->currentRow(), 1);
  QTest::keyClick(w->StGrid, Qt::Key_2);
  EXPECT_EQ(w->StGrid->currentRow(), 2);
  EXPECT_EQ(w->StGrid->item(0, 0)->text(), QStringLiteral("12"));
  QTest::keyClick(w->StGrid, Qt::Key_Backspace);
  EXPECT_EQ(w->Search.StFind, QStringLiteral("1"));
  EXPECT_TRUE(e.env.boxes.rec.journal.isEmpty());
  QTest::keyClick(w->StGrid, Qt::Key_Return);
  EXPECT_TRUE(w->Search.StFind.isEmpty());
  ASSERT_EQ(e.env.boxes.rec.journal.size(), 1);  // the failed-search signal
  EXPECT_EQ(e.env.boxes.rec.journal[0].text, QStringLiteral("Ошибка при поиске !"));
  globals().FlagMesError = false;
}

}  // namespace
}  // namespace lmw

namespace lmw {
namespace {

using RepTDisSql = test::StockSql;

// The batches' stock from the database gives the data folder's rows; the
// transfer dates come from the database's transfers.
TEST_F(RepTDisSql, StockAndDatesFromTheDatabase) {
  QTemporaryDir dir;
  QByteArray desc(kRepTDisStore);
  desc.replace(R"("kol": {"1": 1000})", R"("kol": {})");
  test::writeStockStore(dir, "tdis.json", desc.constData());
  auto texts = [](const RepGrid& g) { return g.texts.join('|').toStdString(); };
  globals().FlagSQL = false;
  TRepTDisRun f = run12();
  f.CBoxSek = true;
  f.Work();
  moveStore();
  globals().FlagSQL = true;
  TRepTDisRun s = run12();
  s.CBoxSek = true;
  s.Work();
  EXPECT_EQ(texts(s.StGrid), texts(f.StGrid));
  TRepTDisRun d = run12();
  d.CBoxDat = true;
  const long long ran = statementsOf([&] { d.Work(); });
  ASSERT_EQ(d.StGrid.rows, 4);
  EXPECT_EQ(d.StGrid.cell(8, 1), QStringLiteral("05.03.24"));
  EXPECT_EQ(d.StGrid.cell(6, 1), QString());  // from an account of the same name
  // More transfers ask no more statements: their lines come with their
  // headers in one.
  DataMod().DisConnectDB();
  exec("INSERT INTO VZ (VZ_ID, VZ_N, VZ_F1, VZ_F2, VZ_DAT, VZ_HI, VZ_HP) VALUES (9031, 31, 1, 1, '2024-03-09', 1, 2)");
  exec("INSERT INTO VT (ID, NN, NAME, KOL) VALUES (9031, 9999, 'Нет такого', 1)");
  exec("INSERT INTO VZ (VZ_ID, VZ_N, VZ_F1, VZ_F2, VZ_DAT, VZ_HI, VZ_HP) VALUES (9032, 32, 1, 1, '2024-03-10', 1, 2)");
  exec("INSERT INTO VT (ID, NN, NAME, KOL) VALUES (9032, 9998, 'Нет такого', 1)");
  TRepTDisRun more = run12();
  more.CBoxDat = true;
  const long long moreRan = statementsOf([&] { more.Work(); });
  EXPECT_EQ(texts(more.StGrid), texts(d.StGrid));
  EXPECT_EQ(moreRan, ran) << "then " << ran << " statements, with two transfers more " << moreRan;
}

}  // namespace
}  // namespace lmw
