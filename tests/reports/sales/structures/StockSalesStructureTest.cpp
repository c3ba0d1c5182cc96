// The stock and sales structures by supplier and by goods group against the
// fixture's own reading (tests/reports/fixture/sales.py over oststr.json) in
// file mode and in SQL storage; the stock of a past date through the
// temporary stock; the grid's order, the pie and its picture; the printed
// text; the windows from their menu rows with the date question.
#include <gtest/gtest.h>

#include <QDateEdit>
#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QPixmap>
#include <QTableWidget>
#include <cmath>
#include <map>
#include <set>

#include "base/text/CodePage.h"
#include "base/dates/DateTime.h"
#include "base/messages/MessageBox.h"
#include "clients/KlientDir.h"
#include "platform/chart/ChartModel.h"
#include "platform/chart/ui/ChartWidget.h"
#include "reports/ReportsFixture.h"
#include "reports/framework/RepConditions.h"
#include "reports/sales/structures/RepOstSt.h"
#include "reports/sales/SalesTestSupport.h"
#include "reports/sales/WindowShots.h"
#include "reports/sales/hits/ui/FormHitSale.h"
#include "reports/sales/structures/ui/FormRepSt.h"
#include "reports/stock/StockTestSupport.h"
#include "reports/stock/TurnoverTestUtil.h"
#include "shell/WindowRegistry.h"
#include "shell/menu/MainMenu.h"
#include "shell/menu/MainMenuTable.h"
#include "store/FileTable.h"
#include "store/NamedLists.h"
#include "support/HeapMallocs.h"
#include "support/InvoiceOfNoLines.h"

namespace lmw {
namespace oststrtest {

using namespace reports;

QString descPath() { return test::reportFixture(QStringLiteral("oststr.json")); }

void groupNames() {
  const QJsonObject g = QJsonDocument::fromJson(test::readFile(descPath())).object()["groups"].toObject();
  for (auto it = g.begin(); it != g.end(); ++it) {
    const int n = it.key().toInt();
    namedLists().GrupNames[size_t(n - 1)].setNom(n);
    namedLists().GrupNames[size_t(n - 1)].setName(it.value().toString());
  }
}

QJsonArray oracle(const QJsonObject& cond) {
  const QByteArray out = test::runFixture(
      {test::reportFixture("sales.py"), descPath(), QString::fromUtf8(QJsonDocument(cond).toJson(QJsonDocument::Compact))});
  return QJsonDocument::fromJson(out).array();
}

double r4(double v) { return std::round(v * 10000) / 10000 + 0.0; }

QJsonArray rowsOf(const TRepSt& s) {
  std::vector<const TRepOstSt*> rows;
  for (const auto& r : s.StGRep) rows.push_back(r.get());
  std::sort(rows.begin(), rows.end(), [](auto a, auto b) { return a->Kod < b->Kod; });
  QJsonArray out;
  for (const TRepOstSt* r : rows)
    out.append(QJsonArray{r->Kod, r4(r->ZSum), r4(r->USum), r4(r->NSum), r4(r->Kol), r4(r->Proc), r4(r->SaleZSum),
                          r4(r->SaleUSum), r4(r->SaleNSum), r4(r->SaleKol), r4(r->SaleProc)});
  return out;
}

struct Case {
  const char* what;
  int sh;
  std::vector<int> shs;
  int notKl;             // -1: none
  QDate stockDate;       // null: today
};

void runCases(bool bySupplier, bool sql) {
  const Case cases[] = {
      {"all accounts", -1, {}, -1, {}},
      {"account 1", 1, {}, -1, {}},
      {"accounts 1 and 2", -1, {1, 2}, -1, {}},
      {"without buyer 1002", -1, {}, 1002, {}},
      {"stock of yesterday", -1, {}, -1, QDate(2024, 3, 14)},
  };
  for (const Case& c : cases) {
    if (sql && !c.stockDate.isNull()) continue;  // the database has today's stock only
    SCOPED_TRACE(::testing::Message() << c.what << (bySupplier ? " by supplier" : " by group"));
    std::unique_ptr<TRepSt> s;
    if (bySupplier)
      s = std::make_unique<TRepOstStPst>();
    else
      s = std::make_unique<TRepOstStGr>();
    s->Dat = fromQDate(c.stockDate.isNull() ? QDate(2024, 3, 15) : c.stockDate);
    s->DatB = fromQDate(QDate(2024, 3, 1));
    s->DatE = fromQDate(QDate(2024, 4, 1));
    s->h = c.sh;
    for (int a : c.shs) kccSetAdd(s->h_set, a);
    s->CBoxNot = c.notKl >= 0;
    s->KodNotKl = c.notKl;
    QFile::remove(fileTable().tempbaza.path);
    s->SetData();
    QJsonObject cond{{"report", bySupplier ? "ost_pst" : "ost_gr"},
                     {"begin", QJsonArray{1, 3, 24}},
                     {"end", QJsonArray{1, 4, 24}},
                     {"sh", c.sh}};
    if (!c.shs.empty()) {
      QJsonArray a;
      for (int x : c.shs) a.append(x);
      cond["shs"] = a;
    }
    if (c.notKl >= 0) cond["not_kl"] = c.notKl;
    if (!c.stockDate.isNull()) {
      cond["stock_date"] = QJsonArray{c.stockDate.day(), c.stockDate.month(), c.stockDate.year() % 100};
      // The temporary stock was rebuilt for that date.
      EXPECT_TRUE(QFile::exists(fileTable().tempbaza.path));
    } else {
      EXPECT_FALSE(QFile::exists(fileTable().tempbaza.path));
    }
    EXPECT_EQ(test::compactJson(rowsOf(*s)), test::compactJson(oracle(cond)));
    ASSERT_FALSE(s->StGRep.empty());
    EXPECT_TRUE(s->StGRep.back()->FItog);
    EXPECT_EQ(s->StGRep.back()->Name, QStringLiteral("Итого"));
  }
}

struct Store {
  test::ReportEnv env;
  std::unique_ptr<test::KlientDirectory> d;
  Store() {
    globals().RepSQLMode = false;
    test::writeSalesStore("oststr.json");
    d = std::make_unique<test::KlientDirectory>();
    groupNames();
  }
};

TEST(StockSalesStructure, FileModeAgreesWithTheFixture) {
  Store st;
  runCases(true, false);
  runCases(false, false);
}

// The buyer left out is asked once a buyer a run: a hundred invoices more of
// another buyer take no block of the heap more, where asking at each invoice
// makes the texts of its code and group for the excluded clients' list.
TEST(StockSalesStructure, TheBuyerLeftOutIsAskedOnceABuyerARun) {
  Store st;
  ExcludedKlList() = {QStringLiteral("9999")};
  const auto run = [](long& blocks) {
    TRepOstStGr s;
    s.Dat = fromQDate(QDate(2024, 3, 15));
    s.DatB = fromQDate(QDate(2024, 3, 1));
    s.DatE = fromQDate(QDate(2024, 4, 1));
    s.CBoxNot = true;
    s.KodNotKl = 1002;
    blocks = test::heap::mallocsOf([&] { s.SetData(); });
    return test::compactJson(rowsOf(s));
  };
  test::appendInvoicesOfNoLines(1, 5000, 1005);
  long few = 0, many = 0;
  run(few);  // the first run's lasting blocks made
  const std::string rows = run(few);
  test::appendInvoicesOfNoLines(100, 6000, 1005);
  EXPECT_EQ(run(many), rows);
  ExcludedKlList().clear();
  EXPECT_GT(few, 0);
  EXPECT_LT(many - few, 20) << few << " blocks, then " << many;
}

class StockSalesStructureSql : public test::StockSql {};

TEST_F(StockSalesStructureSql, GroupsFromTheDatabaseAndSuppliersRefused) {
  test::writeSalesStore("oststr.json");
  test::moveClientsWithoutAccounts();
  moveStore();
  test::KlientDirectory d;
  groupNames();
  ASSERT_TRUE(RepRunsSQL());
  runCases(false, true);
  TRepOstStGr g;
  EXPECT_TRUE(g.NameRep().startsWith(QStringLiteral("(SQL) ")));
  // The supplier structure reads the data folder only: message 300, no rows.
  env->boxes.rec.clear();
  TRepOstStPst p;
  p.Dat = fromQDate(QDate(2024, 3, 15));
  p.SetData();
  EXPECT_TRUE(p.StGRep.empty());
  ASSERT_EQ(env->boxes.rec.journal.size(), 1);
  SetRepDataModeSQL(false);
  ASSERT_FALSE(RepRunsSQL());
  SCOPED_TRACE("Обычный режим");
  runCases(false, false);
}

// Rows of given stock values, as the window shows them.
void fill(TRepSt& s, const std::vector<double>& z) {
  s.StGRep.clear();
  for (size_t i = 0; i < z.size(); ++i) {
    auto r = TRepOstSt::CreateNul(int32_t(i + 1), QStringLiteral("Поставщик номер %1").arg(i + 1));
    r->ZSum = z[i];
    r->Proc = double(z.size() - i);  // the percent falls as the value rises
    s.StGRep.push_back(std::move(r));
  }
  auto t = TRepOstSt::CreateNul(-1, QStringLiteral("Итого"));
  t->FItog = true;
  t->ZSum = 1e9;
  s.StGRep.push_back(std::move(t));
}

TEST(StockSalesStructure, OrderAndPie) {
  TRepOstStPst s;
  chart::ChartModel m;
  const int pie = m.addSeries(chart::SeriesKind::Pie, QString());
  std::vector<double> z;
  for (int i = 1; i <= 25; ++i) z.push_back(i * 10);
  fill(s, z);
  for (int code : {1, -1}) {
    s.SortCode = code;
    s.Col = 2;
    s.ReInsert();
    EXPECT_TRUE(s.StGRep.back()->FItog);
    EXPECT_EQ(s.StGRep.front()->ZSum, code == 1 ? 250 : 10);
  }
  s.SortCode = 1;
  s.ReInsert();
  s.VideoGraf(m, pie);
  ASSERT_EQ(m.pointCount(pie), 21);
  EXPECT_EQ(m.point(pie, 0).y, 250);
  EXPECT_EQ(m.point(pie, 0).label, QStringLiteral("Поставщик но"));
  EXPECT_EQ(m.point(pie, 20).label, chart::kOthersLabel);
  EXPECT_EQ(m.point(pie, 20).y, 10 + 20 + 30 + 40 + 50);
  // By the percent: the rows order by it, the pie still shows the stock.
  s.Col = 5;
  s.ReInsert();
  EXPECT_EQ(s.StGRep.front()->Proc, 25);
  s.VideoGraf(m, pie);
  EXPECT_EQ(m.point(pie, 0).y, 10);
  // Rows beyond the twentieth of 0 or less make no "Прочие".
  std::vector<double> z2(20, 5.0);
  for (double v : {0.0, -3.0, 0.0, -1.0, 0.0}) z2.push_back(v);
  fill(s, z2);
  s.Col = 2;
  s.ReInsert();
  s.VideoGraf(m, pie);
  EXPECT_EQ(m.pointCount(pie), 20);
  // Drawn: the pie is a picture with more than one colour.
  chart::ChartWidget w(&m);
  w.resize(400, 300);
  w.refresh();
  const QImage img = w.grab().toImage();
  std::set<QRgb> colours;
  for (int x = 100; x < 300; x += 10) colours.insert(img.pixel(x, 150));
  EXPECT_GT(colours.size(), 2u);
}

TEST(StockSalesStructure, PrintedTextByTheSupplier) {
  Store st;
  TRepOstStPst s;
  s.Dat = fromQDate(QDate(2024, 3, 15));
  s.DatB = fromQDate(QDate(2024, 3, 1));
  s.DatE = fromQDate(QDate(2024, 4, 1));
  s.SetData();
  s.ReInsert();
  const QString path = s.Print();
  EXPECT_TRUE(path.endsWith(QStringLiteral("/hit_tg-FormRepOstStPst.txt")));
  test::salesGolden(QStringLiteral("hit_tg-FormRepOstStPst.txt"), QStringLiteral("hit_tg-oststpst"));
  // The rows read back against the reference's suppliers, each found by its
  // name in the directory (the totals as code -1): the number in 5, a
  // blank, the name in 40; the stock's purchase and accounting values and
  // their markup in 12, its percent in 7, the same four of the sales; a
  // zero as "- ".
  const QJsonObject cards = QJsonDocument::fromJson(test::readFile(test::reportFixture("oststr.json"))).object()["client_cards"].toObject();
  std::map<QString, int> codeOf{{QStringLiteral("Итого"), -1}};
  for (auto it = cards.begin(); it != cards.end(); ++it) codeOf[it.value().toObject()["name"].toString()] = it.key().toInt();
  std::map<int, QJsonArray> want;
  for (const QJsonValue& v : oracle({{"report", "ost_pst"}, {"begin", QJsonArray{1, 3, 24}}, {"end", QJsonArray{1, 4, 24}}, {"sh", -1}}))
    want[v.toArray()[0].toInt()] = v.toArray();
  const QStringList t = cp::fromCp1251(test::readFile(globals().DirTemp + QStringLiteral("/hit_tg-FormRepOstStPst.txt")))
                            .split(QStringLiteral("\r\n"));
  const qsizetype head = t.indexOf(QRegularExpression(QStringLiteral("^ NN .*% нац\\.$")));
  ASSERT_GT(head, 0) << t.join('\n').toStdString();
  ASSERT_GE(t.size(), head + 1 + qsizetype(want.size()));
  const auto r2 = [](double v) { return std::round(v * 100) / 100 + 0.0; };
  std::set<int> seen;
  for (qsizetype i = 0; i < qsizetype(want.size()); ++i) {
    const QString& l = t[head + 1 + i];
    SCOPED_TRACE(l.toStdString());
    EXPECT_EQ(l.size(), 46 + 6 * 12 + 2 * 7);
    EXPECT_EQ(test::cellFigures(l, 0, {5}), std::vector<double>{double(i + 1)});
    const auto code = codeOf.find(l.mid(6, 40).trimmed());
    ASSERT_NE(code, codeOf.end());
    ASSERT_TRUE(want.count(code->second));
    EXPECT_TRUE(seen.insert(code->second).second);
    const QJsonArray w = want[code->second];
    // [code, z, u, n, k, p, sz, su, sn, sk, sp]
    EXPECT_EQ(test::cellFigures(l, 46, {12, 12, 12, 7, 12, 12, 12, 7}),
              (std::vector<double>{r2(w[1].toDouble()), r2(w[2].toDouble()), r2(w[3].toDouble()), r2(w[5].toDouble()),
                                   r2(w[6].toDouble()), r2(w[7].toDouble()), r2(w[8].toDouble()), r2(w[10].toDouble())}));
  }
  EXPECT_EQ(t[head + 1 + qsizetype(want.size()) - 1].mid(6, 40).trimmed(), QStringLiteral("Итого"));
  EXPECT_TRUE(t.value(head + 1 + qsizetype(want.size())).isEmpty());
}

TEST(StockSalesStructure, WindowsFromTheirMenuRowsAndTheDateQuestion) {
  Store st;
  shell::WindowRegistry reg;
  registerSalesWindows(reg);
  QObject mainWin;
  QObject* last = nullptr;
  shell::MenuHooks h;
  h.right = [](int) { return true; };
  h.show = [&](QObject* w, bool) { last = w; };
  shell::TMainMenu menu(&mainWin, reg, std::move(h));
  globals().DefShSkl = 1;
  for (const char* row : {"MenuRepOstStPst", "MenuRepOstStGr"}) {
    SCOPED_TRACE(row);
    ASSERT_NE(shell::FindMenuRow(QString::fromLatin1(row)), nullptr);
    last = nullptr;
    menu.Click(QString::fromLatin1(row));
    ASSERT_NE(last, nullptr);
    std::unique_ptr<QObject> own(last);
    auto* w = qobject_cast<TFormRepSt*>(last);
    ASSERT_NE(w, nullptr);
    w->show();
    // Computed on opening: the period of this month, the totals row last.
    EXPECT_EQ(w->DTPDatB->date(), QDate(2024, 3, 1));
    EXPECT_EQ(w->DTPDatE->date(), QDate(2024, 4, 1));
    ASSERT_GT(w->StGRep->rowCount(), 1);
    EXPECT_TRUE(w->StGRep->item(w->StGRep->rowCount() - 1, 1)->text().startsWith(QStringLiteral("Итого")));
    EXPECT_EQ(w->StGRep->item(0, 2)->foreground().color(), QColor(Qt::red));
    EXPECT_GT(w->Chart().pointCount(0), 0);
    test::windowShot(w, QString::fromLatin1(row));
    // Leaving a picker unchanged asks nothing; a changed one asks, and No
    // keeps the old figures.
    st.env.boxes.rec.clear();
    w->DTP01Exit();
    EXPECT_TRUE(st.env.boxes.rec.journal.isEmpty());
    const QString before = w->StGRep->item(0, 6)->text();
    w->DTPDatB->setDate(QDate(2024, 3, 15));
    st.env.boxes.rec.queueAnswer(MsgResult::No);
    w->DTP01Exit();
    ASSERT_EQ(st.env.boxes.rec.journal.size(), 1);
    EXPECT_EQ(st.env.boxes.rec.journal[0].text, QStringLiteral("Пересчитать отчет с новыми датами ?"));
    EXPECT_EQ(w->StGRep->item(0, 6)->text(), before);
    // Yes recomputes: the sales of account 1 from the 15th lose the 1st's.
    st.env.boxes.rec.queueAnswer(MsgResult::Yes);
    w->DTP01Exit();
    EXPECT_EQ(w->OldDatB, QDate(2024, 3, 15));
    EXPECT_DOUBLE_EQ(w->Rep().StGRep.back()->SaleZSum, 10 - 2);
    w->MenuRef->trigger();
    EXPECT_DOUBLE_EQ(w->Rep().StGRep.back()->SaleZSum, 10 - 2);
    w->close();
  }
}

}  // namespace oststrtest
}  // namespace lmw
