// The sales structure by goods and the structure of transfers over a small
// store: a sale and a return of one goods net out, rows ordered by revenue
// with shares, returns only counted as positive, the transfer window from
// its menu class at the document's percent.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPushButton>
#include <QTemporaryDir>
#include <algorithm>
#include <functional>

#include "base/ByteOrder.h"
#include "clients/KlientDir.h"
#include "reports/dashboards/Cube.h"
#include "reports/framework/RepConditions.h"
#include "reports/ReportsFixture.h"
#include "reports/sales/dynamics/DinamSale.h"
#include "reports/sales/dynamics/RepProfTv.h"
#include "reports/sales/dynamics/TempSaleKl.h"
#include "reports/sales/hits/HitSale.h"
#include "reports/sales/hits/HitSaleGr.h"
#include "reports/sales/hits/HitSaleKl.h"
#include "reports/sales/hits/HitSalePst.h"
#include "reports/sales/hits/RepHitCen.h"
#include "reports/sales/hits/ui/FormHitSale.h"
#include "reports/sales/selections/Alarms.h"
#include "reports/sales/selections/Portrets.h"
#include "reports/sales/selections/RepSale001.h"
#include "reports/sales/selections/SelectSale.h"
#include "reports/sales/SalesTestSupport.h"
#include "reports/stock/orders/RepZakazA.h"
#include "reports/stock/StockTestSupport.h"
#include "reports/turnover/TurnoverText.h"
#include "shell/WindowRegistry.h"
#include "store/FileTable.h"
#include "store/lock/FlatStoreLock.h"
#include "store/records/RecordsDocs.h"
#include "store/records/RecordsGoods.h"
#include "store/TypedFile.h"
#include "support/CountedGroups.h"
#include "support/FileOpens.h"
#include "support/InvoiceOfNoLines.h"
#include "support/SharedState.h"

namespace lmw {
namespace {

using namespace reports;

const char* const kHitSaleStore = R"({
  "whole": true, "ks": 5,
  "invoices": [
    {"n": 1, "f1": 1, "f2": 1, "h": 1, "d": 6, "m": 3, "g": 24, "lines": [
      {"nn": 7001, "name": "Бумага", "s": 1, "kol": 4, "cz": 2, "czg": 3},
      {"nn": 7003, "name": "Ручка", "s": 1, "kol": 1, "cz": 6, "czg": 10}]},
    {"n": 2, "f1": 1, "f2": 1, "h": 1, "d": 7, "m": 3, "g": 24, "lines": [
      {"nn": 7001, "name": "Бумага", "s": 1, "kol": -1, "cz": 2, "czg": 3}]},
    {"n": 3, "f1": 1, "f2": 1, "h": 1, "d": 1, "m": 4, "g": 24, "lines": [
      {"nn": 7002, "name": "Клей", "s": 1, "kol": 5, "cz": 1, "czg": 2}]}
  ],
  "transfers": [
    {"n": 1, "f1": 1, "f2": 1, "hi": 1, "hp": 2, "prov": 1, "d": 5, "m": 3, "g": 24, "lines": [
      {"nn": 7001, "name": "Бумага", "s": 1, "kol": 2, "czg": 10}]},
    {"n": 2, "f1": 1, "f2": 1, "hi": 1, "hp": 1, "prov": 1, "d": 6, "m": 3, "g": 24, "lines": [
      {"nn": 7004, "name": "Линейка", "s": 1, "kol": 1, "czg": 1}]}
  ]
})";

struct HitSaleEnv {
  test::ReportEnv env;
  QTemporaryDir dir;
  explicit HitSaleEnv(const char* store = kHitSaleStore) {
    globals().KSMax = 5;
    globals().OperGrupRights.fill(0);
    globals().OperGrupRights[0] = 1;
    AssignFileNames();
    test::writeStockStore(dir, "hitsale.json", store);
    TParamRec& p = ParamRec();
    p.db = 1, p.mb = 3, p.gb = 24;
    p.de = 1, p.me = 4, p.ge = 24;
    SetRepAccount(p, 1, {});
  }
};

QString hitSaleRow(int n, const QString& name, const QString& rest) {
  return QString::number(n).rightJustified(4) + QLatin1Char(' ') + name.leftJustified(45, QLatin1Char('_')) + rest;
}

TEST(HitSale, RowsByRevenueWithShares) {
  HitSaleEnv e;
  THitSale s;
  s.C.CBoxProc = true;
  s.Work();
  const QStringList m = test::reportLines(QStringLiteral("hit-FormHitSale.txt"));
  ASSERT_GE(m.size(), 12) << m.join('\n').toStdString();
  EXPECT_EQ(m[2], QStringLiteral(" Структура продаж  с 01.03.24 по 01.04.24."));
  const int at = int(m.indexOf(QStringLiteral(" организация (все)")));
  ASSERT_GT(at, 0);
  // 10 of revenue for the pen, 4 - 1 = 3 sheets for 9: the April glue is out.
  const QString pen = QStringLiteral("           1        6.00       10.00        4.00       66.67        52.6");
  const QString paper = QStringLiteral("           3        6.00        9.00        3.00       50.00        47.4");
  EXPECT_EQ(m[at + 4].toStdString(), hitSaleRow(1, QStringLiteral("Ручка"), pen).toStdString());
  EXPECT_EQ(m[at + 5].toStdString(), hitSaleRow(2, QStringLiteral("Бумага"), paper).toStdString());
  EXPECT_EQ(m[at + 7].trimmed().toStdString(), QStringLiteral("4       12.00       19.00        7.00       58.33").toStdString());
}

// The sales reports look at the invoices and their lines where the store's
// mappings hold them: a second run reads neither file, and its grid is the
// one a run that reads them the ordinary way gives.
TEST(HitSale, TheSalesReportsLookAtTheInvoicesWhereTheyLie) {
  HitSaleEnv e;
  struct Case {
    const char* what;
    std::function<QStringList()> run;
  };
  const Case cases[] = {
      {"sales structure",
       [] {
         THitSale s;
         s.C.CBoxProc = true;
         s.Work();
         return s.StGrid.texts;
       }},
      {"buyers' dynamics",
       [] {
         TTempSaleKl s;
         s.C.CBoxInt = TTempSaleKl::Week;
         s.Work();
         return s.StGrid.texts;
       }},
  };
  test::ScopedRefusedMappings refused(false);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    refused.set(false);
    const QStringList first = c.run();  // the mappings are kept from here on
    ASSERT_GT(first.size(), 2);
    test::FileReads heads(fileTable().nz_a.path), lines(fileTable().nt_a.path);
    ASSERT_TRUE(heads.watching());
    ASSERT_TRUE(lines.watching());
    EXPECT_EQ(c.run(), first);
    EXPECT_EQ(heads.take(), 0) << "the headers read";
    EXPECT_EQ(lines.take(), 0) << "the lines read";
    refused.set(true);
    EXPECT_EQ(c.run(), first);
    EXPECT_GE(lines.take(), 1) << "read the ordinary way, the lines are read";
  }
}

TEST(HitSale, ReturnsOnlyArePositive) {
  HitSaleEnv e;
  THitSale s;
  s.C.CBoxReturn = true;
  s.Work();
  const QStringList m = test::reportLines(QStringLiteral("hit-FormHitSale.txt"));
  const int at = int(m.indexOf(QStringLiteral(" только возвраты ")));
  ASSERT_GT(at, 0) << m.join('\n').toStdString();
  const int first = int(m.indexOf(QStringLiteral(" организация (все)"))) + 4;
  EXPECT_EQ(m[first].toStdString(),
            hitSaleRow(1, QStringLiteral("Бумага"), QStringLiteral("           1        2.00        3.00        1.00       50.00")).toStdString());
}

TEST(HitSale, WindowsFromTheirMenuClasses) {
  HitSaleEnv e;
  shell::WindowRegistry reg;
  registerSalesWindows(reg);
  std::unique_ptr<QObject> o(reg.create({QStringLiteral("TFormHitSale"), 24, QString(), nullptr, {}}));
  auto* w = qobject_cast<TFormHitSale*>(o.get());
  ASSERT_NE(w, nullptr);
  w->ButtonWork->click();
  EXPECT_GE(test::reportLines(QStringLiteral("hit-FormHitSale.txt")).size(), 10);
  std::unique_ptr<QObject> o2(reg.create({QStringLiteral("TFormHitMove"), 19, QString(), nullptr, {}}));
  auto* mv = qobject_cast<TFormHitMove*>(o2.get());
  ASSERT_NE(mv, nullptr);
  EXPECT_EQ(mv->windowTitle().contains(QStringLiteral("Структура перемещений по товарам")), true);
  mv->ButtonWork->click();
  const QStringList m = test::reportLines(QStringLiteral("hit-FormHitMove.txt"));
  ASSERT_GE(m.size(), 10) << m.join('\n').toStdString();
  EXPECT_TRUE(m[2].startsWith(QStringLiteral(" Структура перемещений  с 01.03.24"))) << m[2].toStdString();
  // Only the transfer to another account: 2 sheets at 10.
  const int at = int(m.indexOf(QStringLiteral(" организация (все)")));
  ASSERT_GT(at, 0);
  EXPECT_TRUE(m[at + 4].startsWith(hitSaleRow(1, QStringLiteral("Бумага"), QStringLiteral("           2")))) << m[at + 4].toStdString();
  EXPECT_TRUE(m[at + 4].contains(QStringLiteral("20.00")));
  EXPECT_FALSE(m.join('\n').contains(QStringLiteral("Линейка")));
}


// Goods sold from two suppliers, two codes of one universal code, names
// that differ by trailing underscores or by letter case, two groups, a
// receipt before the period.
const char* const kStore2 = R"({
  "whole": true, "ks": 5,
  "stock": [
    {"model": 7001, "name": "Бумага", "s": 1}, {"model": 7002, "name": "Бумага офисная", "s": 1},
    {"model": 7006, "name": "Клей", "s": 2}],
  "receipts": [
    {"n": 1, "f1": 1, "f2": 1, "h": 1, "d": 2, "m": 2, "g": 24, "lines": [{"nn": 7001, "name": "Бумага", "kol": 9}]},
    {"n": 2, "f1": 0, "f2": 1, "h": 1, "d": 3, "m": 2, "g": 24, "lines": [{"nn": 7001, "name": "Бумага", "kol": 9}]}
  ],
  "invoices": [
    {"n": 1, "f1": 1, "f2": 1, "h": 1, "d": 6, "m": 3, "g": 24, "lines": [
      {"nn": 7001, "name": "Бумага", "s": 1, "pst": 2001, "kol": 2, "cz": 3, "czg": 5},
      {"nn": 7001, "name": "Бумага", "s": 1, "pst": 2002, "kol": 1, "cz": 3, "czg": 5},
      {"nn": 7002, "name": "Бумага офисная", "s": 1, "kol": 3, "cz": 2, "czg": 4},
      {"nn": 7005, "name": "Клей__", "s": 2, "kol": 1, "cz": 5, "czg": 11},
      {"nn": 7006, "name": "Клей", "s": 2, "kol": 2, "cz": 5, "czg": 10},
      {"nn": 7007, "name": "клей", "s": 2, "kol": 1, "cz": 1, "czg": 1}]}
  ],
  "transfers": [
    {"n": 1, "f1": 1, "f2": 1, "hi": 1, "hp": 2, "d": 3, "m": 3, "g": 24, "lines": [{"nn": 7001, "name": "Бумага", "kol": 1}]},
    {"n": 2, "f1": 1, "f2": 1, "hi": 2, "hp": 1, "d": 4, "m": 3, "g": 24, "lines": [{"nn": 7006, "name": "Клей", "kol": 1}]},
    {"n": 3, "f1": 1, "f2": 1, "hi": 3, "hp": 3, "d": 9, "m": 3, "g": 24, "lines": [{"nn": 7006, "name": "Клей", "kol": 1}]}
  ]
})";

// "name:quantity" of the numbered rows of the text.
QString rowsOf(const QStringList& m) {
  QStringList out;
  for (const QString& l : m) {
    if (l.size() < 62 || l.left(4).trimmed().toInt() < 1 || l[4] != QLatin1Char(' ')) continue;
    QString name = l.mid(5, 45);
    while (name.endsWith(QLatin1Char('_'))) name.chop(1);
    const int qAt = l.size() >= 77 && l.contains(QLatin1Char('/')) && l.mid(50, 1) == QStringLiteral("/") ? 65 : 50;
    out << name + QLatin1Char(':') + l.mid(qAt, 12).trimmed();
  }
  return out.join(QLatin1Char(' '));
}

TEST(HitSale, MergingDividingAndOrder) {
  HitSaleEnv e;
  QTemporaryDir dir;
  test::writeStockStore(dir, "hitsale2.json", kStore2);
  {
    // Two codes of one universal code.
    TypedFile<Baz> b(fileTable().baza.path);
    b.open();
    for (qint64 i = 0; i < 2; ++i) {
      Baz c = b.read(i);
      c.setTvUID(9001);
      b.write(i, c);
    }
    b.close();
  }
  struct Case {
    const char* what;
    std::function<void(THitSale::Cond&)> set;
    const char* rows;
  };
  const Case cases[] = {
      {"by revenue", [](THitSale::Cond&) {}, "Клей:2 Бумага:3 Бумага офисная:3 Клей:1 клей:1"},
      {"by name", [](THitSale::Cond& c) { c.CBoxSortName = true; },
       "Бумага:3 Бумага офисная:3 Клей:2 Клей:1 клей:1"},
      {"names merged", [](THitSale::Cond& c) { c.CBoxName = true; }, "Клей:3 Бумага:3 Бумага офисная:3 клей:1"},
      {"universal codes", [](THitSale::Cond& c) { c.CBoxUseMD = true; }, "Бумага:6 Клей:2 Клей:1 клей:1"},
      {"by groups", [](THitSale::Cond& c) { c.CBoxDivGr = true; },
       "Бумага:3 Бумага офисная:3 Клей:2 Клей:1 клей:1"},
      {"only group 2, quantity", [](THitSale::Cond& c) {
         c.CBoxGr = true;
         c.GrChecked = {2};
         c.RGCode = 2;
       }, "Клей:2 Клей:1 клей:1"},
      {"name mask", [](THitSale::Cond& c) {
         c.CBoxName1 = true;
         c.EdName = QStringLiteral("бум*фис");
       }, "Бумага офисная:3"},
      {"name excluded, case kept", [](THitSale::Cond& c) {
         c.CBoxNameNot = true;
         c.EdNameNot = QStringLiteral("Клей");
       }, "Бумага:3 Бумага офисная:3 клей:1"},
  };
  for (const Case& c : cases) {
    THitSale s;
    c.set(s.C);
    s.Work();
    const QStringList m = test::reportLines(QStringLiteral("hit-FormHitSale.txt"));
    EXPECT_EQ(rowsOf(m).toStdString(), c.rows) << c.what << "\n" << m.join('\n').toStdString();
    if (s.C.CBoxDivGr) {
      EXPECT_EQ(m.filter(QStringLiteral(" Итог по тов.группе ")).size(), 2) << m.join('\n').toStdString();
    }
  }
  // Two suppliers of one goods: two rows, the supplier after the name.
  THitSale d;
  d.C.CBoxDivPst = true;
  d.Work();
  const QStringList m = test::reportLines(QStringLiteral("hit-FormHitSale.txt"));
  EXPECT_EQ(m.filter(QStringLiteral("Бумага_")).size(), 2) << m.join('\n').toStdString();
  // The last posted receipt before the period dates the row.
  THitSale r;
  r.C.CBoxLastPr = true;
  r.Work();
  const QStringList t = test::reportLines(QStringLiteral("hit-FormHitSale.txt"));
  const QStringList paper = t.filter(QStringLiteral("Бумага___"));
  ASSERT_EQ(paper.size(), 1) << t.join('\n').toStdString();
  EXPECT_TRUE(paper[0].endsWith(QStringLiteral("  02.02.2024"))) << paper[0].toStdString();
  // A transfer into the account counts as a receipt of it.
  EXPECT_TRUE(t.filter(QStringLiteral("Клей___")).value(0).endsWith(QStringLiteral("  04.03.2024")));
  EXPECT_TRUE(t.filter(QStringLiteral("Бумага офисная___")).value(0).endsWith(QString(12, QLatin1Char(' '))));
  // Transfers in and out of the account date the movement; one inside an account does not.
  THitSale mv;
  mv.C.CBoxLastMove = true;
  mv.Work();
  const QStringList u = test::reportLines(QStringLiteral("hit-FormHitSale.txt"));
  EXPECT_TRUE(u.filter(QStringLiteral("Бумага___")).value(0).endsWith(QStringLiteral("  03.03.2024"))) << u.join('\n').toStdString();
  EXPECT_TRUE(u.filter(QStringLiteral("Клей___")).value(0).endsWith(QStringLiteral("  04.03.2024")));
}

// A grid of thousands of rows is filled by two threads: each row's cells are
// the ones a small grid of the same rows has, with every column shown.
TEST(HitSale, ALargeGridHasTheCellsOfSmallOnes) {
  HitSaleEnv e;
  auto rows = [](int from, int to) {
    std::vector<std::unique_ptr<TRepObVed>> out;
    for (int i = from; i < to; ++i) {
      auto r = std::make_unique<TRepObVed>();
      r->nn = 100000 + i;
      r->name = QStringLiteral("Товар %1_").arg(i);
      r->rk = i % 7 == 0 ? 0 : (i % 5 == 0 ? -1.5 : i * 0.25);
      r->rzs = i % 11 == 0 ? 0 : i * 1.005;
      r->rrs = i * 1.375;
      r->mip = i % 3 == 0 ? 0 : 6;
      r->mip2 = i % 4 * 0.125;
      r->usum = i * 0.5;
      r->sum_norm_cen = i % 9 == 0 ? 0 : i * 1.2;
      r->sum_opt2 = i % 13 == 0 ? i * 2.0 : 0;
      r->sum_cen = i % 13 == 0 ? i * 1.5 : 0;
      r->proc = i * 0.0125;
      r->name5 = QStringLiteral("A-%1").arg(i);
      r->Dat = i % 6 == 0 ? 0 : 45000 + i % 400;
      r->DatMove = i % 8 == 0 ? 0 : 45100 + i % 300;
      r->gr = uint8_t(1 + i % 3);
      r->art3 = i % 4;
      out.push_back(std::move(r));
    }
    return out;
  };
  auto gridOf = [](std::vector<std::unique_ptr<TRepObVed>> r, bool yield) {
    THitSale s;
    for (bool* b : {&s.C.CBoxDopKol, &s.C.CBoxMip2, &s.C.CBoxCen, &s.C.CBoxUCen, &s.C.CBoxProc, &s.C.CBoxCodePr,
                    &s.C.CBoxLastPr, &s.C.CBoxLastMove, &s.C.CBoxNormCen, &s.C.CBoxDivGr, &s.C.CBoxDKDM})
      *b = true;
    s.C.UsePV = yield;
    s.StGRep = std::move(r);
    s.VideoGrid();
    return s.StGrid;
  };
  constexpr int kRows = 9001, kPart = 3000;
  for (bool yield : {false, true}) {
    const RepGrid whole = gridOf(rows(0, kRows), yield);
    ASSERT_EQ(whole.rows, kRows + 1);
    for (int from = 0; from < kRows; from += kPart) {
      const int to = std::min(kRows, from + kPart);
      const RepGrid part = gridOf(rows(from, to), yield);
      ASSERT_EQ(part.cols, whole.cols);
      EXPECT_EQ(part.widthsPx, whole.widthsPx);
      for (int c = 0; c < whole.cols; ++c) {
        EXPECT_EQ(part.cell(c, 0), whole.cell(c, 0));
        for (int i = from; i < to; ++i) {
          ASSERT_EQ(part.cell(c, i - from + 1), whole.cell(c, i + 1)) << "row " << i << " column " << c;
          ASSERT_EQ(whole.cell(c, i + 1).isNull(), part.cell(c, i - from + 1).isNull());
        }
      }
    }
  }
}

// The rows' order by each measure and by names, against a plain stable sort
// of the rule: the greater measure first (zero of either sign alike), rows of
// equal measures by the names' Windows-1251 bytes (the shorter of two that
// begin alike first), rows equal in both as they were made; by groups first
// when dividing by them. The rows are counted out by their keys' bytes.
TEST(HitSale, RowsOrderAsTheRuleOrdersThem) {
  HitSaleEnv e;
  const QString names[] = {QStringLiteral("Сок"),   QStringLiteral("Сок яблочный"), QStringLiteral("сок"),
                           QStringLiteral("Ёлка"),  QStringLiteral("ёлка"),         QStringLiteral("елка"),
                           QStringLiteral("Елка"),  QStringLiteral("Apple"),        QStringLiteral("apple"),
                           QStringLiteral("Сок-2"), QStringLiteral("Молоко-1"),     QStringLiteral("А-я"),
                           QStringLiteral("Я"),     QStringLiteral("z")};
  const double values[] = {5, 5, 0.0, -0.0, -3, 2.5, 1e6, -1e-3};
  // The page's bytes of the letters above, by hand.
  auto cp1251 = [](QStringView n) {
    std::vector<unsigned char> b;
    for (const QChar c : n) {
      const char16_t u = c.unicode();
      b.push_back(u < 0x80 ? (unsigned char)u
                  : u == u'ё' ? 0xB8
                  : u == u'Ё' ? 0xA8
                              : (unsigned char)(u - 0x410 + 0xC0));
    }
    return b;
  };
  struct Case {
    const char* what;
    int rg;  // the measure: 0 the retail sum, 1 the markup, 2 the quantity
    bool byName, divGr, fromHyphen;
  };
  const Case cases[] = {{"retail sum", 0, false, false, false},
                        {"markup", 1, false, false, false},
                        {"quantity", 2, false, false, false},
                        {"names", 0, true, false, false},
                        {"names from the hyphen", 0, true, false, true},
                        {"groups, then retail sum", 0, false, true, false}};
  constexpr int kRows = 3000;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    THitSale s;
    s.C.RGCode = c.rg;
    s.C.CBoxSortName = c.byName;
    s.C.CBoxDivGr = c.divGr;
    s.C.CBoxSpecSort = c.fromHyphen;
    uint32_t seed = 12345;
    auto next = [&seed](uint32_t n) {
      seed = seed * 1103515245u + 12345u;
      return (seed >> 8) % n;
    };
    for (int i = 0; i < kRows; ++i) {
      auto r = std::make_unique<TRepObVed>();
      r->nn = i;
      r->name = names[next(std::size(names))];
      r->rk = values[next(std::size(values))];
      if (r->rk == 0) r->rk = 1;  // a row of no quantity and no sum is dropped
      r->rzs = values[next(std::size(values))];
      r->rrs = values[next(std::size(values))];
      r->gr = uint8_t(1 + next(3));
      s.StGRep.push_back(std::move(r));
    }
    struct Key {
      int nn, gr;
      double v;
      std::vector<unsigned char> name;
    };
    std::vector<Key> want;
    for (const auto& r : s.StGRep) {
      const double v = c.rg == 0 ? r->rrs : c.rg == 1 ? r->rrs - r->rzs : r->rk;
      QStringView n = r->name;
      if (c.fromHyphen && n.indexOf(QLatin1Char('-')) >= 0) n = n.mid(n.indexOf(QLatin1Char('-')), 30);
      want.push_back({int(r->nn), r->gr, v, cp1251(n)});
    }
    std::stable_sort(want.begin(), want.end(), [&](const Key& a, const Key& b) {
      if (c.divGr && a.gr != b.gr) return a.gr < b.gr;
      if (!c.byName && a.v != b.v) return a.v > b.v;
      return a.name < b.name;
    });
    const size_t passes = byte_order_detail::itemPasses;
    s.Clear();
    s.Sort();
    EXPECT_GT(byte_order_detail::itemPasses, passes) << "counted out";
    ASSERT_EQ(s.StGRep.size(), want.size());
    for (size_t i = 0; i < want.size(); ++i)
      ASSERT_EQ(int(s.StGRep[i]->nn), want[i].nn) << "place " << i;
  }
}

// A store of many goods sold once each: every row printed once in its
// order, the grid's table taken once for the object and filled again by its
// second run, and the rows gone after each run (the grid is filled on
// threads of its own, one of which frees the rows).
TEST(HitSale, ARunAgainFillsTheTableOfTheRunBefore) {
  constexpr int kGoods = 5000;
  QString lines;
  for (int i = 0; i < kGoods; ++i) {
    if (i) lines += QLatin1Char(',');
    lines += QStringLiteral(R"({"nn": %1, "name": "Товар %2", "s": 1, "kol": 1, "cz": 1, "czg": %3})")
                 .arg(10000 + i)
                 .arg(i)
                 .arg(1 + i % 97);
  }
  const QString store = QStringLiteral(R"({"whole": true, "ks": 5, "invoices": [
    {"n": 1, "f1": 1, "f2": 1, "h": 1, "d": 6, "m": 3, "g": 24, "lines": [%1]}]})")
                            .arg(lines);
  HitSaleEnv e(store.toUtf8().constData());
  THitSale s;
  const long long tables = RepGrid::tablesMade();
  s.Work();
  EXPECT_EQ(RepGrid::tablesMade() - tables, 1);
  EXPECT_TRUE(s.StGRep.empty());
  ASSERT_EQ(s.StGrid.rows, kGoods + 1);
  const QStringList m = test::reportLines(QStringLiteral("hit-FormHitSale.txt"));
  const std::vector<QString> first(s.StGrid.texts.begin(), s.StGrid.texts.end());
  s.Work();
  EXPECT_EQ(RepGrid::tablesMade() - tables, 1) << "the second run made a table of its own";
  EXPECT_TRUE(s.StGRep.empty());
  EXPECT_TRUE(std::equal(first.begin(), first.end(), s.StGrid.texts.begin(), s.StGrid.texts.end()));
  // Revenue 97 down to 1, the goods of one price by name, each once.
  int printed = 0;
  QString last;
  for (const QString& l : m) {
    if (l.size() < 62 || l.left(4).trimmed().toInt() != printed + 1) continue;
    ++printed;
    const QString sum = l.mid(74, 12);
    if (printed > 1) {
      EXPECT_GE(last.trimmed().toDouble(), sum.trimmed().toDouble()) << l.toStdString();
    }
    last = sum;
  }
  EXPECT_EQ(printed, kGoods);
}

// A buyer's condition is asked once a buyer a run, however many documents of
// the buyer a sales report reads: a hundred invoices more of no lines in the
// period, of the same buyer, take no group look-up and change no figure.
TEST(HitSale, ABuyersConditionIsAskedOnceARun) {
  HitSaleEnv e;
  struct Case {
    const char* report;
    std::function<QStringList()> run;
  };
  const Case cases[] = {
      {"sales structure", [] { THitSale s; s.Work(); return s.StGrid.texts; }},
      {"sales structure by group", [] { THitSaleGr s; s.Work(); return s.StGrid.texts; }},
      {"sales structure by buyer", [] { THitSaleKl s; s.Work(); return s.StGrid.texts; }},
      {"buyers' dynamics", [] { TTempSaleKl s; s.C.CBoxInt = TTempSaleKl::Week; s.Work(); return s.StGrid.texts; }},
      {"sales dynamics", [] { TDinamSale s; s.Work(); return s.StGrid.texts; }},
      {"sales selection", [] { TSelectSale s; s.Work(); return s.StGrid.texts; }},
      {"goods profile", [] { TRepProfTv s; s.CodeT = 1; s.Work(); return s.StGrid.texts; }},
      {"cube", [] { TRepCube s(CubeKind::KlTov); s.Work(); return s.StGrid.texts; }},
      {"sales by price type", [] { TRepHitCenRun s; s.Work(); return s.Grid.texts; }},
      {"sales 001", [] { TRepSale001Run s; s.Work(); return s.Grid.texts; }},
      {"buyer's portrait",
       [] {
         TRepPortretKl s;
         s.Work();
         QStringList rows;
         for (const auto& r : s.StGRep) rows << QStringLiteral("%1 %2 %3").arg(r->name).arg(r->kol).arg(r->sum);
         return rows;
       }},
      {"orders by day",
       [] {
         TRepZakazA s;
         EXPECT_TRUE(s.Work());
         return test::reportLines(s.PrintFN);
       }},
      {"buyers due",
       [] {
         TRepAlarmKl s;
         s.Work();
         QStringList rows;
         for (const TRepAlarmKl::Entry& r : s.Table)
           if (r.code == 1001) rows << QString::number(r.last);
         return rows;
       }},
  };
  // The buyer is in no group: the mark lets the invoices pass, after the
  // group is looked for.
  ParamRec().k = 101;
  MarkedKlList() = {QStringLiteral("1001")};
  // The directory answers the group look-ups, as in the program.
  struct Source {
    const KlientSource* before = klientSource();
    Source() { setKlientSource(&KlientDir()); }
    ~Source() {
      setKlientSource(before);
      MarkedKlList().clear();
    }
  } source;
  test::expectAskedOnceARun(cases, [] {
    const FlatStoreLocker lock(FlatLockWrite);
    TypedFile<Naklad_1> invoices(fileTable().nz_a);
    invoices.open();
    for (int i = 0; i < 100; ++i) {
      Naklad_1 z = test::invoiceOfNoLines(100 + i, 1 + i % 28, 3, 1001);
      z.setH(1);
      invoices.append(z);
    }
  });
}

// The store of the group-alone test: a buyer in group 101 buys a supplier's
// goods, the supplier (group 102) delivers; `more` documents of each after.
QByteArray groupedStore(int more) {
  QJsonArray invoices{QJsonObject{{"n", 1}, {"f1", 1}, {"f2", 1}, {"h", 1}, {"d", 6}, {"m", 3}, {"g", 24}, {"kod", 1001},
                                  {"lines", QJsonArray{QJsonObject{{"nn", 7001}, {"name", "Бумага"}, {"s", 1}, {"kol", 4},
                                                                   {"cz", 2}, {"czg", 3}, {"pst", 1002}}}}}};
  QJsonArray receipts{QJsonObject{{"n", 1}, {"f1", 1}, {"f2", 1}, {"h", 1}, {"d", 5}, {"m", 3}, {"g", 24}, {"k_p", 1002},
                                  {"lines", QJsonArray{QJsonObject{{"nn", 7001}, {"name", "Бумага"}, {"s", 1}, {"kol", 10},
                                                                   {"cz", 2}, {"cen", 2}, {"czg", 3}}}}}};
  for (int i = 0; i < more; ++i) {
    // A line of nothing of the same goods and supplier: a line more to ask
    // of, no figure moved, no row made.
    invoices.append(QJsonObject{{"n", 100 + i}, {"f1", 1}, {"f2", 1}, {"h", 1}, {"d", 1 + i % 28}, {"m", 3}, {"g", 24},
                                {"kod", 1001},
                                {"lines", QJsonArray{QJsonObject{{"nn", 7001}, {"name", "Бумага"}, {"s", 1}, {"kol", 0},
                                                                 {"cz", 2}, {"czg", 3}, {"pst", 1002}}}}});
    receipts.append(QJsonObject{{"n", 100 + i}, {"f1", 1}, {"f2", 1}, {"h", 1}, {"d", 1 + i % 28}, {"m", 3}, {"g", 24},
                                {"k_p", 1002}});
  }
  const QJsonObject store{{"whole", true}, {"ks", 5}, {"invoices", invoices}, {"receipts", receipts},
                          {"client_groups", QJsonObject{{"101", "Опт"}, {"102", "Заводы"}}},
                          {"client_cards", QJsonObject{{"1001", QJsonObject{{"name", "Покупатель"}, {"gr", 101}}},
                                                       {"1002", QJsonObject{{"name", "Завод"}, {"gr", 102}}}}}};
  return QJsonDocument(store).toJson(QJsonDocument::Compact);
}

// A group condition alone (of a buyer, a supplier or a line's supplier) is
// asked once a code a run, as the whole client condition is: a hundred
// invoices more of the buyer, each with a line of nothing of the supplier's
// goods, and a hundred receipts of no lines of the supplier take no group
// look-up and change no figure.
TEST(HitSale, AGroupAloneIsAskedOnceARun) {
  test::ReportEnv env;
  QTemporaryDir dir;
  globals().KSMax = 5;
  globals().OperGrupRights.fill(0);
  globals().OperGrupRights[0] = 1;
  AssignFileNames();
  const QString desc = dir.filePath(QStringLiteral("grouped.json"));
  const auto write = [&](int more) {
    test::writeFile(desc, groupedStore(more));
    test::runFixture({test::reportFixture("store.py"), globals().DirBase, desc});
  };
  write(0);
  TParamRec& p = ParamRec();
  p.db = 1, p.mb = 3, p.gb = 24;
  p.de = 1, p.me = 4, p.ge = 24;
  SetRepAccount(p, 1, {});
  const test::KlientDirectory clients;
  struct Case {
    const char* report;
    std::function<QStringList()> run;
  };
  const Case cases[] = {
      {"buyers' dynamics, a supplier group's goods",
       [] {
         ParamRec().k = -1;
         TTempSaleKl s;
         s.SelPst = 102;
         s.C.CBoxInt = TTempSaleKl::Week;
         s.Work();
         return s.StGrid.texts;
       }},
      {"sales 001, a supplier group's goods",
       [] {
         ParamRec().k = -1;
         TRepSale001Run s;
         s.SelPst = 102;
         s.Work();
         return s.Grid.texts;
       }},
      {"sales by supplier, a buyer group",
       [] {
         ParamRec().k = 101;
         THitSalePst s;
         s.Work();
         return s.StGrid.texts;
       }},
      {"purchases, a supplier group",
       [] {
         ParamRec().k = 102;
         THitSalePr s;
         s.Work();
         return s.StGrid.texts;
       }},
      {"purchases by goods group, a supplier group",
       [] {
         ParamRec().k = 102;
         THitPrGr s;
         s.Work();
         return s.StGrid.texts;
       }},
      {"purchase dynamics, a supplier group",
       [] {
         ParamRec().k = 102;
         TDinamPk s;
         s.Work();
         return s.StGrid.texts;
       }},
  };
  test::expectAskedOnceARun(cases, [&] { write(100); });
  ParamRec().k = -1;
}

using HitSaleSql = test::StockSql;

// Both storage modes give the same text (the stamp line aside) over one store.
TEST_F(HitSaleSql, BothModesAgree) {
  QTemporaryDir dir;
  globals().OperGrupRights.fill(0);
  globals().OperGrupRights[0] = 1;
  test::writeStockStore(dir, "hitsale.json", kHitSaleStore);
  TParamRec& p = ParamRec();
  p.db = 1, p.mb = 3, p.gb = 24;
  p.de = 1, p.me = 4, p.ge = 24;
  SetRepAccount(p, 1, {});
  auto run = [](THitSale& s, const char* file) {
    s.C.CBoxProc = true;
    s.C.CBoxCode = true;
    s.Work();
    QStringList l = test::reportLines(QString::fromLatin1(file));
    if (!l.isEmpty()) l.removeFirst();
    return l;
  };
  SetRepDataModeSQL(false);
  THitSale fileSale;
  THitMove fileMove;
  const QStringList sale = run(fileSale, "hit-FormHitSale.txt");
  const QStringList move = run(fileMove, "hit-FormHitMove.txt");
  ASSERT_TRUE(sale.join('\n').contains(QStringLiteral("Ручка"))) << sale.join('\n').toStdString();
  moveStore();
  ASSERT_TRUE(RepRunsSQL());
  THitSale sqlSale;
  THitMove sqlMove;
  EXPECT_EQ(run(sqlSale, "hit-FormHitSale.txt").join('\n').toStdString(), sale.join('\n').toStdString());
  EXPECT_EQ(run(sqlMove, "hit-FormHitMove.txt").join('\n').toStdString(), move.join('\n').toStdString());
  // The last receipt's and move's dates come from every receipt's and
  // transfer's lines in one statement each: more documents ask no more.
  auto dated = [&](long long& ran) {
    THitSale s;
    s.C.CBoxLastPr = s.C.CBoxLastMove = true;
    ran = statementsOf([&] { run(s, "hit-FormHitSale.txt"); });
    return test::reportLines(QStringLiteral("hit-FormHitSale.txt")).mid(1).join('\n').toStdString();
  };
  long long ran = 0, moreRan = 0;
  const std::string before = dated(ran);
  // Documents of goods outside the report, in two rounds: the first makes
  // every walk read lines, the second must cost the same statements.
  auto more = [&](int from) {
    DataMod().DisConnectDB();
    for (int k = from; k < from + 2; ++k) {
      exec(QStringLiteral("INSERT INTO PZ (PZ_ID, PZ_N, PZ_F1, PZ_F2, PZ_DAT, PZ_H) VALUES (%1, %2, 1, 1, '2024-03-07', 1)")
               .arg(9021 + k)
               .arg(921 + k));
      exec(QStringLiteral("INSERT INTO PT (ID, NN, NAME, KOL) VALUES (%1, 9999, 'Нет такого', 1)").arg(9021 + k));
      exec(QStringLiteral("INSERT INTO VZ (VZ_ID, VZ_N, VZ_F1, VZ_F2, VZ_DAT, VZ_HI, VZ_HP) VALUES (%1, %2, 1, 1, "
                          "'2024-03-06', 2, 1)")
               .arg(9031 + k)
               .arg(931 + k));
      exec(QStringLiteral("INSERT INTO VT (ID, NN, NAME, KOL) VALUES (%1, 9999, 'Нет такого', 1)").arg(9031 + k));
    }
  };
  more(0);
  EXPECT_EQ(dated(ran), before);
  more(2);
  EXPECT_EQ(dated(moreRan), before);
  EXPECT_EQ(moreRan, ran) << "then " << ran << " statements, with two receipts and two transfers more " << moreRan;
  globals().OperGrupRights.fill(0);
}

}  // namespace
}  // namespace lmw
