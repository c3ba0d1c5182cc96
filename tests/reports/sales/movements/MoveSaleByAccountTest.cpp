// Transfers, sales and stock by accounting account over
// tests/reports/fixture/sale01.json against the fixture's own reading
// (sale01.py): opening stock, receipts, sales before the period, in it and
// on its end day, transfers in and before the period, a production act, a
// second card of one model, lines of goods without a card, documents of an
// account outside the arrays; the table's columns, totals, filter and
// colours; the window from its menu row.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>
#include <array>
#include <cmath>

#include "base/text/CodePage.h"
#include "base/Globals.h"
#include "docs/DocStandart.h"
#include "docs/ui/DocDialogsUi.h"
#include "docs/ui/DocsWindows.h"
#include "reports/ReportsFixture.h"
#include "reports/framework/RepConditions.h"
#include "reports/sales/MenuOpener.h"
#include "reports/sales/movements/RepSale01.h"
#include "reports/sales/SalesTestSupport.h"
#include "reports/sales/WindowShots.h"
#include "reports/sales/movements/ui/FormRepSale01.h"
#include "reports/stock/StockTestSupport.h"
#include "reports/stock/TurnoverTestUtil.h"
#include "service/InitBaz.h"
#include "shell/WindowRegistry.h"
#include "store/lock/FlatStoreLock.h"

namespace lmw {
namespace sale01test {

using namespace reports;

struct Store {
  test::ReportEnv env;
  std::unique_ptr<test::KlientDirectory> d;
  Store() {
    globals().RepSQLMode = false;
    test::writeSalesStore("sale01.json");
    d = std::make_unique<test::KlientDirectory>();
    TParamRec& p = ParamRec();
    p.db = 1, p.mb = 3, p.gb = 24;
    p.de = 31, p.me = 3, p.ge = 24;
  }
};

QJsonArray oracle() {
  const QJsonObject c{{"begin", QJsonArray{1, 3, 24}}, {"end", QJsonArray{31, 3, 24}}};
  return QJsonDocument::fromJson(test::runFixture({test::reportFixture("sale01.py"), test::reportFixture("sale01.json"),
                                                   QString::fromUtf8(QJsonDocument(c).toJson(QJsonDocument::Compact))}))
      .array();
}

QJsonArray rowsOf(const TRepSale01Run& r) {
  QJsonArray out;
  for (const TSlElem& x : r.StGRep) {
    QJsonArray cells;
    for (int a = 0; a <= TRepSale01Run::kLastAccount; ++a)
      if (x.KolRv[a] != 0 || x.KolPr[a] != 0 || x.KolOst[a] != 0)
        cells.append(QJsonArray{a, x.KolRv[a] + 0.0, x.KolPr[a] + 0.0, x.KolOst[a] + 0.0});
    out.append(QJsonArray{x.b.name(), cells});
  }
  return out;
}

const TSlElem* rowNamed(const TRepSale01Run& r, const char* name) {
  for (const TSlElem& x : r.StGRep)
    if (x.b.name() == QString::fromUtf8(name)) return &x;
  return nullptr;
}

// The table as text, a line per row with the heading first.
QStringList tableText(const TRepSale01Run& r) {
  QStringList out;
  QStringList head;
  for (int c = 0; c < r.ColCount(); ++c) head << r.Heading(c);
  out << head.join(QLatin1Char('|'));
  for (int i = 0; i < int(r.StGVideo.size()); ++i) {
    QStringList line;
    for (int c = 0; c < r.ColCount(); ++c) line << r.Cell(i, c);
    out << line.join(QLatin1Char('|'));
  }
  return out;
}

TEST(MoveSaleByAccount, FileModeAgreesWithTheFixture) {
  Store st;
  TRepSale01Run r;
  r.Work();
  EXPECT_EQ(test::compactJson(rowsOf(r)), test::compactJson(oracle()));
  // A second card of one model makes no second row; goods without any
  // movement are listed too.
  EXPECT_EQ(r.StGRep.size(), 4u);
  ASSERT_NE(rowNamed(r, "Сахар"), nullptr);
  // Documents of account 150 are skipped: the receipt and the sale there
  // change nothing, the transfer to it still leaves account 1.
  const TSlElem* tea = rowNamed(r, "Чай");
  ASSERT_NE(tea, nullptr);
  EXPECT_DOUBLE_EQ(tea->KolOst[1], 8);
  EXPECT_DOUBLE_EQ(tea->KolPr[1], 3);
  // The transfer from 1 to 2 in the period: received by 2 only.
  EXPECT_DOUBLE_EQ(tea->KolRv[2], 2);
  EXPECT_DOUBLE_EQ(tea->KolRv[1], 0);
}

TEST(MoveSaleByAccount, ColumnsTotalsAndFilter) {
  Store st;
  TRepSale01Run r;
  r.Work();
  struct Case {
    const char* what;
    std::vector<int> accounts;
    bool rv, pr, ost;
    int cols;
    const char* lastHead;
  };
  const Case cases[] = {
      {"two accounts, every kind", {1, 2}, true, true, true, 11, "3.Всего остаток"},
      {"no account: the totals only", {}, true, true, true, 5, "3.Всего остаток"},
      {"no kind: number and name", {1, 2}, false, false, false, 2, "Наименование товара"},
      {"sales of one account", {2}, false, true, false, 4, "2.Всего продажа"},
  };
  const QString names[] = {QString(), QStringLiteral("Магазин"), QStringLiteral("Склад")};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    r.ArrayIN.clear();
    for (int a : c.accounts) r.ArrayIN.push_back({a, names[a]});
    r.KindRv = c.rv, r.KindPr = c.pr, r.KindOst = c.ost;
    r.InVideo();
    EXPECT_EQ(r.ColCount(), c.cols);
    EXPECT_EQ(r.Heading(c.cols - 1), QString::fromUtf8(c.lastHead));
    ASSERT_EQ(r.StGVideo.size(), 4u);
  }
  // No account: the totals stay zero.
  r.ArrayIN.clear();
  r.KindRv = r.KindPr = r.KindOst = true;
  r.InVideo();
  for (int i = 0; i < 4; ++i)
    for (int col = 2; col < 5; ++col) EXPECT_EQ(r.Cell(i, col), QStringLiteral("      - "));
  // Two builds with the same accounts give the same totals.
  r.ArrayIN = {{1, names[1]}, {2, names[2]}};
  r.InVideo();
  const QStringList once = tableText(r);
  r.InVideo();
  EXPECT_EQ(tableText(r), once);
  const TSlElem* tea = rowNamed(r, "Чай");
  EXPECT_DOUBLE_EQ(tea->KolOst[TRepSale01Run::kTotal], 14);
  EXPECT_EQ(r.Heading(2), QStringLiteral("1.перем./Магазин"));
  EXPECT_EQ(r.CellKind(2), 1);
  EXPECT_EQ(r.CellKind(3), 2);
  EXPECT_EQ(r.CellKind(4), 3);
  EXPECT_EQ(r.CellKind(1), 0);
  // The table is golden.
  QByteArray text;
  for (const QString& line : once) text += cp::toCp1251(line) + "\r\n";
  test::writeFile(globals().DirTemp + QStringLiteral("/sale01-table.txt"), text);
  test::salesGolden(QStringLiteral("sale01-table.txt"), QStringLiteral("sale01-table"));
  {
    // Every row against the reference's: the number, the name, then per
    // chosen account its transfers in, sales and stock, and their sums over
    // the two accounts, each in 8 ("- " for none, whole values without
    // decimals, else 2 decimals).
    const auto k = [](double v) {
      return (v == 0 ? QStringLiteral("- ") : v == std::floor(v) ? QString::number(v) : QString::number(v, 'f', 2))
          .rightJustified(8);
    };
    QStringList expected{once.first()};
    const QJsonArray want = oracle();
    for (qsizetype i = 0; i < want.size(); ++i) {
      std::array<std::array<double, 3>, 3> f{};  // account 1, account 2, both
      for (const QJsonValue& c : want[i].toArray()[1].toArray()) {
        const QJsonArray a = c.toArray();
        if (a[0].toInt() != 1 && a[0].toInt() != 2) continue;
        for (size_t j = 0; j < 3; ++j) {
          f[size_t(a[0].toInt() - 1)][j] = a[qsizetype(j) + 1].toDouble();
          f[2][j] += a[qsizetype(j) + 1].toDouble();
        }
      }
      QStringList line{QString::number(i + 1), want[i].toArray()[0].toString()};
      for (const auto& acc : f)
        for (double v : acc) line << k(v);
      expected << line.join(QLatin1Char('|'));
    }
    EXPECT_EQ(once.join(QLatin1Char('\n')).toStdString(), expected.join(QLatin1Char('\n')).toStdString());
  }
  // The filter: sections and groups.
  struct FilterCase {
    const char* what;
    int sek, sekNot, gr, grNot;
    std::vector<const char*> names;
  };
  const FilterCase filters[] = {
      {"section 1", 1, -1, -1, -1, {"Какао", "Чай"}},
      {"not section 1", -1, 1, -1, -1, {"Кофе", "Сахар"}},
      {"group 1", -1, -1, 1, -1, {"Сахар", "Чай"}},
      {"not group 1, section 2", 2, -1, -1, 1, {"Кофе"}},
  };
  for (const FilterCase& f : filters) {
    SCOPED_TRACE(f.what);
    r.Sek = f.sek, r.SekNot = f.sekNot, r.Gr = f.gr, r.GrNot = f.grNot;
    r.InVideo();
    ASSERT_EQ(r.StGVideo.size(), f.names.size());
    for (size_t i = 0; i < f.names.size(); ++i) EXPECT_EQ(r.Cell(int(i), 1), QString::fromUtf8(f.names[i]));
  }
}

TEST(MoveSaleByAccount, AFileErrorGivesTheLockBack) {
  Store st;
  ASSERT_TRUE(QFile::remove(globals().DirBase + QStringLiteral("/dat/vt_a.dat")));
  TRepSale01Run r;
  std::vector<int> stages;
  r.progress = [&](int stage, int) { stages.push_back(stage); };
  EXPECT_ANY_THROW(r.Work());
  EXPECT_EQ(flatStoreLockDepth(), 0);
  ASSERT_FALSE(stages.empty());
  EXPECT_EQ(stages.back(), -1);
}

// Presses "Применить" of the filter dialog once it is shown.
void applyFilterWhenShown() {
  QTimer::singleShot(0, [] {
    auto* dlg = dynamic_cast<TFormParamFRep*>(QApplication::activeModalWidget());
    ASSERT_NE(dlg, nullptr);
    EXPECT_EQ(dlg->windowTitle(), QStringLiteral("Фильтр для выбора"));
    EXPECT_FALSE(dlg->CBoxUse->isVisible());
    for (QPushButton* b : dlg->findChildren<QPushButton*>())
      if (b->text() == QStringLiteral("Применить")) b->click();
  });
}

TEST(MoveSaleByAccount, WindowFromItsMenuRow) {
  Store st;
  test::SalesMenu menu;
  QPointer<TFormRepSale01> w = menu.open<TFormRepSale01>("MenuSaleList01");
  ASSERT_NE(w, nullptr);
  w->show();
  // Accounts 0 to 3, the last with a name; none ticked.
  ASSERT_EQ(w->CLBoxSh->count(), 4);
  EXPECT_EQ(w->CLBoxSh->item(2)->text(), QStringLiteral("Склад"));
  EXPECT_EQ(w->CLBoxSh->item(2)->checkState(), Qt::Unchecked);
  EXPECT_FALSE(w->ButVideoPrint->isVisible());
  w->CLBoxSh->item(1)->setCheckState(Qt::Checked);
  w->CLBoxSh->item(2)->setCheckState(Qt::Checked);
  w->ButtonWorkClick();
  EXPECT_EQ(w->PCReport->currentWidget(), w->SheetGrid);
  ASSERT_EQ(w->StGridRes->columnCount(), 11);
  ASSERT_EQ(w->StGridRes->rowCount(), 4);
  // Чай is the last row: its stock at the shop and its sales there.
  EXPECT_EQ(w->StGridRes->item(3, 1)->text(), QStringLiteral("Чай"));
  EXPECT_EQ(w->StGridRes->item(3, 4)->text().trimmed(), QStringLiteral("8"));
  EXPECT_EQ(w->StGridRes->item(3, 2)->foreground().color(), QColor(Qt::red));
  EXPECT_EQ(w->StGridRes->item(3, 3)->foreground().color(), QColor(Qt::darkGreen));
  EXPECT_EQ(w->StGridRes->item(3, 4)->foreground().color(), QColor(Qt::blue));
  w->StGridRes->setCurrentCell(3, 5);
  EXPECT_EQ(w->StGridRes->toolTip(), QStringLiteral("1.перем./Склад"));
  // "Выбор по фильтру" twice, the dialog from the window registry where the
  // documents' windows register it: the same totals.
  registerDocsWindows(shell::windowRegistry());
  const QString total = w->StGridRes->item(3, 10)->text();
  for (int i = 0; i < 2; ++i) {
    SCOPED_TRACE(i);
    applyFilterWhenShown();
    w->MenuFilterClick();
    ASSERT_EQ(w->StGridRes->rowCount(), 4);
    EXPECT_EQ(w->StGridRes->item(3, 10)->text(), total);
    EXPECT_EQ(sharedFilterRec().Sek, -1);
  }
  test::windowShot(w, QStringLiteral("MenuSaleList01"));
  test::closeAndCheckFreed(w);
}

class MoveSaleByAccountSql : public test::StockSql {};

TEST_F(MoveSaleByAccountSql, RefusesWithMessage300) {
  env->boxes.rec.clear();
  TRepSale01Run r;
  r.Work();
  EXPECT_TRUE(r.StGRep.empty());
  ASSERT_EQ(env->boxes.rec.journal.size(), 1);
}

}  // namespace sale01test
}  // namespace lmw
