// The statements on the sheet with prices, the order by minimum stock, the
// supplier's stock with its last receipts and over a set of accounts (its
// window too) on a data folder the program made itself, in both modes where
// the report has a database side, against the references over the folder
// read back (fixture/folder.py) and figures worked by hand.
#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <cmath>
#include <memory>
#include <vector>

#include "common/CodeSets.h"
#include "reports/ProgramFolder.h"
#include "reports/stock/ROstSelPst.h"
#include "reports/stock/ui/StockReportWindows.h"
#include "reports/stock/ui/stock/FormROstSelPst.h"
#include "reports/stock/orders/ZakMin.h"
#include "reports/turnover/ObVedomDC.h"
#include "shell/WindowRegistry.h"
#include "store/FileTable.h"
#include "store/TypedFile.h"

namespace lmw::test {
namespace {

using ProgramFolderStock = ProgramFolder;

// A statement's rows just before it prints, as the reference gives them.
template <class T>
class FolderDCRows : public T {
 public:
  QStringList rows;
  bool withDt = false;
  void Print() override {
    rows = {};
    for (int i = 0; i < int(this->StGRep.size()); ++i) {
      const TRepObVedDC& r = this->RowDC(i);
      QString l = QStringLiteral("%1 %2 sek=%3").arg(int(r.nn)).arg(r.name).arg(int(r.sek));
      if (withDt) l += QStringLiteral(" dt=%1").arg(static_cast<const TRepObVedDCD&>(r).dt);
      for (double v : {r.zcen, r.rcen, r.ok, r.pk, r.rk, r.dk, r.r_kol, r.rr_kol, r.ro_kol})
        l += QLatin1Char(' ') + QString::number(std::round(v * 100) / 100 + 0.0);
      rows << l;
    }
    T::Print();
  }
};

QStringList folderDCRows(const QJsonArray& a, bool dt) {
  QStringList out;
  for (const QJsonValue& v : a) {
    const QJsonObject o = v.toObject();
    QString l = QStringLiteral("%1 %2 sek=%3").arg(o["nn"].toInt()).arg(o["name"].toString()).arg(o["sek"].toInt());
    if (dt) l += QStringLiteral(" dt=%1").arg(o["dt"].toInt());
    for (const char* k : {"zcen", "rcen", "ok", "pk", "rk", "dk", "r_kol", "rr_kol", "ro_kol"})
      l += QLatin1Char(' ') + QString::number(o[QLatin1String(k)].toDouble() + 0.0);
    out << l;
  }
  return out;
}

enum class Statement { Sections, Supplier, SupplierStock, Client };

struct FolderDCCase {
  const char* name;
  Statement kind;
  int h;
  bool zc, rc;
  int who = -1;
  bool divDate = false;
};

template <class T>
QStringList runFolderDC(const FolderDCCase& c, bool dt) {
  FolderDCRows<T> v;
  v.withDt = dt;
  v.CBoxZC = c.zc;
  v.CBoxRC = c.rc;
  v.Work();
  return v.rows;
}

// By sections, of the receipt's supplier 1002, the stock by that supplier
// (by receipt date too) and the turnover with the one-time buyer.
TEST_F(ProgramFolderStock, TheStatementsWithPricesCountTheFirstCard) {
  ASSERT_NO_FATAL_FAILURE(receive(
      {{1001, {QStringLiteral("10"), QStringLiteral("60")}}, {1002, {QStringLiteral("5"), QStringLiteral("150")}}}));
  const QString desc = description();
  const FolderDCCase cases[] = {
      {"sections, main warehouse, both prices", Statement::Sections, 0, true, true},
      {"sections, every account, accounting prices", Statement::Sections, -1, false, true},
      {"sections, second account", Statement::Sections, 1, false, false},
      {"supplier 1002, main warehouse, purchase prices", Statement::Supplier, 0, true, false, 1002},
      {"supplier 1002, every account, both prices", Statement::Supplier, -1, true, true, 1002},
      {"stock of supplier 1002, main warehouse", Statement::SupplierStock, 0, false, false, 1002},
      {"stock of supplier 1002 by receipt date, every account", Statement::SupplierStock, -1, false, false, 1002, true},
      {"the one-time buyer, main warehouse, accounting prices", Statement::Client, 0, false, true, 1001},
      {"the one-time buyer, every account, purchase prices", Statement::Client, -1, true, false, 1001},
  };
  for (bool sql : {false, true})
    for (const FolderDCCase& c : cases) {
      SCOPED_TRACE(testing::Message() << c.name << (sql ? ", SQL" : ""));
      if (sql && !dm) {
        ASSERT_NO_FATAL_FAILURE(toDatabase());
      }
      globals().DivDate = c.divDate;
      TParamRec& p = march();
      reports::SetRepAccount(p, c.h, Set100{});
      p.k = c.who;
      const bool dt = c.kind == Statement::SupplierStock && c.divDate;
      QStringList got;
      switch (c.kind) {
        case Statement::Sections: got = runFolderDC<reports::TObVedomDivCenDivSek>(c, false); break;
        case Statement::Supplier: got = runFolderDC<reports::TObVedomDivCenSelPst>(c, false); break;
        case Statement::SupplierStock: got = runFolderDC<reports::TRepOstPst>(c, dt); break;
        case Statement::Client: got = runFolderDC<reports::TObVedomKl>(c, false); break;
      }
      QJsonObject cond{{"begin", QJsonArray{1, 3, 24}},
                       {"end", QJsonArray{16, 3, 24}},
                       {"h", c.h},
                       {"set", QJsonArray{}},
                       {"r31", true},
                       {"sql", sql},
                       {"zc", c.zc},
                       {"rc", c.rc}};
      switch (c.kind) {
        case Statement::Sections: cond["by_sek"] = true; break;
        case Statement::Supplier: cond["pst"] = c.who; break;
        case Statement::SupplierStock:
          cond["ost_pst"] = true;
          cond["pst"] = c.who;
          cond["div_date"] = c.divDate;
          break;
        case Statement::Client: cond["kl"] = c.who; break;
      }
      const QJsonArray want = reference("reference.py", {QStringLiteral("obved_dc"), desc}, cond).array();
      EXPECT_EQ(got.join('\n').toStdString(), folderDCRows(want, dt).join('\n').toStdString());
      // By hand: the tea came in 20 at no purchase price and 10 at 60, 8
      // were sold to the one-time buyer and 4 moved to the second account.
      double in = 0, out = 0;
      for (const QJsonValue& v : want)
        if (v["nn"].toInt() == 1001) in += v["pk"].toDouble(), out += v["rk"].toDouble();
      switch (c.kind) {
        case Statement::Sections:
        case Statement::Supplier:
          EXPECT_EQ(in, c.h == 1 ? 4 : 30);
          EXPECT_EQ(out, c.h == 0 ? 12 : c.h == 1 ? 0 : 8);
          break;
        case Statement::Client: EXPECT_EQ(out, 8); break;
        case Statement::SupplierStock: EXPECT_FALSE(want.isEmpty()); break;
      }
    }
  globals().DivDate = false;
  reports::ParamRec().k = -1;
}

// The goods below their minimum: the tea's minimum 15 above its 12 in
// stock, the coffee's 10 below its 18.
TEST_F(ProgramFolderStock, TheOrderByMinimumCountsTheFirstCard) {
  {
    // The minimums as the card editor keeps them.
    TypedFile<Baz> baza(fileTable().baza.path);
    baza.open();
    for (qint64 i = 1; i < baza.count(); ++i) {
      Baz b = baza.read(i);
      b.setMin_kl(b.model() == 1001 ? 15 : 10);
      baza.write(i, b);
    }
    baza.close();
  }
  const QString desc = description();
  for (bool sql : {false, true}) {
    SCOPED_TRACE(sql ? "SQL" : "files");
    if (sql) {
      ASSERT_NO_FATAL_FAILURE(toDatabase());
    }
    for (const std::vector<int>& accounts : std::vector<std::vector<int>>{{}, {0}, {1}}) {
      SCOPED_TRACE(accounts.empty() ? -1 : accounts[0]);
      reports::TRepMinKl r;
      QJsonArray sh;
      for (int a : accounts) r.SetSh[size_t(a / 8)] |= uint8_t(1u << (a % 8)), sh.append(a);
      r.Work(sql);
      QStringList got;
      for (const auto& x : r.StGRep)
        got << QStringLiteral("%1/%2 %3 %4").arg(x.NN).arg(x.SizeCode).arg(x.Ost).arg(x.MinOst);
      QStringList want;
      for (const QJsonValue& v : reference("reference.py", {QStringLiteral("minkl"), desc},
                                           {{"sh", sh}, {"gr", QJsonArray{}}, {"size", false}})
                                     .array())
        want << v.toString();
      EXPECT_EQ(got.join(' ').toStdString(), want.join(' ').toStdString());
      // By hand: the tea's 12 (8 at the main warehouse, 4 at the second)
      // against 15; the coffee's 18 lacks only on the second account.
      const QString all = accounts.empty()   ? QStringLiteral("1001/0 12 15")
                          : accounts[0] == 0 ? QStringLiteral("1001/0 8 15")
                                             : QStringLiteral("1002/0 0 10 1001/0 4 15");
      EXPECT_EQ(want.join(' ').toStdString(), all.toStdString());
    }
  }
}

// The supplier's stock with its three newest receipts: yesterday's 20 of
// each card and today's 10 teas and 5 coffees.
TEST_F(ProgramFolderStock, TheSupplierStockListsTheFirstCardsReceipts) {
  ASSERT_NO_FATAL_FAILURE(receive(
      {{1001, {QStringLiteral("10"), QStringLiteral("60")}}, {1002, {QStringLiteral("5"), QStringLiteral("150")}}}));
  const QString desc = description();
  for (const auto& [sh, kl] : std::vector<std::pair<int, int>>{{0, 1002}, {1, 1002}, {0, -1}}) {
    SCOPED_TRACE(testing::Message() << "account " << sh << ", supplier " << kl);
    reports::TRepROstSelPst r;
    r.Sh = sh, r.Kl = kl;
    r.Work();
    QStringList got;
    for (int row = 1; row < r.StGrid.rows; ++row) {
      QStringList cells;
      for (int c = 1; c < r.StGrid.cols; ++c)
        if (c != 2) cells << r.StGrid.cell(c, row).trimmed();
      got << cells.join('|');
    }
    QStringList want;
    for (const QJsonValue& row :
         reference("reference.py", {QStringLiteral("ostselpst"), desc}, {{"sh", sh}, {"kl", kl}}).array()) {
      QStringList cells;
      for (const QJsonValue& c : row.toArray()) cells << c.toString();
      want << cells.join('|');
    }
    EXPECT_EQ(got.join('\n').toStdString(), want.join('\n').toStdString());
    // By hand, in name order (coffee, tea), a batch for each purchase
    // price: the tea's 20 received yesterday at no price less the 8 sold and
    // the 4 moved leave 8 at the main warehouse, the second account holds
    // those 4; today's 10 at 60 stay whole; both receipts, 10 today and 20
    // yesterday, stand beside each batch of the code.
    ASSERT_EQ(want.size(), 4) << want.join('\n').toStdString();
    const QStringList tea = want[2].split(QLatin1Char('|')), tea60 = want[3].split(QLatin1Char('|'));
    ASSERT_EQ(tea.size(), 11) << want[2].toStdString();
    ASSERT_EQ(tea60.size(), 11) << want[3].toStdString();
    EXPECT_EQ(tea[1] + QLatin1Char(' ') + tea[3], sh == 0 ? QStringLiteral("8 0.00") : QStringLiteral("4 0.00"));
    EXPECT_EQ(tea60[1] + QLatin1Char(' ') + tea60[3], sh == 0 ? QStringLiteral("10 60.00") : QStringLiteral("0 60.00"));
    EXPECT_EQ(QStringList(tea.mid(5, 4)).join(' '), QStringLiteral("10 15.03.24 20 14.03.24"));
  }
}

// The supplier's stock summed over a set of accounts, as "Остатки товаров
// поставщика (2)" runs it with the accounts ticked: after today's 10 teas at
// 60 and 5 coffees at 150, the grid against the reference and the text's
// purchase total by hand.
TEST_F(ProgramFolderStock, TheSupplierStockOverAccountsCountsTheFirstCard) {
  ASSERT_NO_FATAL_FAILURE(receive(
      {{1001, {QStringLiteral("10"), QStringLiteral("60")}}, {1002, {QStringLiteral("5"), QStringLiteral("150")}}}));
  const QString desc = description();
  struct Case {
    std::vector<int> accounts;
    int32_t kl;
    const char* stock;  // by hand, the grid's stock column in name order
    const char* zsum;   // by hand, the text's purchase total
  };
  // Coffee before tea, a batch for each purchase price: the main warehouse
  // keeps 18 coffees at no price, today's 5 at 150, the tea's 8 left at no
  // price and today's 10 at 60; the second account the 4 teas moved today.
  // Nobody but the supplier delivered.
  const Case cases[] = {{{0, 1}, 1002, "18 5 12 10", "1350.00"},
                        {{1}, 1002, "0 0 4 0", "0.00"},
                        {{0}, 1002, "18 5 8 10", "1350.00"},
                        {{0, 1}, 1001, "", "0.00"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "supplier " << c.kl << ", " << c.accounts.size() << " accounts");
    reports::TRepROstSelPstSet r;
    r.Kl = c.kl;
    QJsonArray sh;
    for (int a : c.accounts) r.ShSet[size_t(a / 8)] |= uint8_t(1u << (a % 8)), sh.append(a);
    r.Work();
    QStringList got, stock;
    for (int row = 1; row < r.StGrid.rows; ++row) {
      QStringList cells;
      for (int col = 1; col < r.StGrid.cols; ++col) cells << r.StGrid.cell(col, row).trimmed();
      got << cells.join('|');
      stock << cells[1];
    }
    const QJsonObject want = reference("reference.py", {QStringLiteral("ostselpstset"), desc}, {{"sh", sh}, {"kl", c.kl}})
                                 .object();
    QStringList wantRows;
    for (const QJsonValue& row : want["grid"].toArray())
      wantRows << QVariant(row.toArray().toVariantList()).toStringList().join('|');
    EXPECT_EQ(got.join('\n').toStdString(), wantRows.join('\n').toStdString());
    EXPECT_EQ(stock.join(' ').toStdString(), c.stock);
    const QStringList total = r.MemoPrint.filter(QStringLiteral("Итого : "));
    ASSERT_EQ(total.size(), 1) << r.MemoPrint.join('\n').toStdString();
    EXPECT_EQ(total[0].simplified(), QStringLiteral("Итого : ") + want["zsum"].toString());
    EXPECT_EQ(want["zsum"].toString().toStdString(), c.zsum);
  }
}

// The window with one account chosen in the directory and none marked, its
// label naming that account: the run takes that account's stock.
TEST_F(ProgramFolderStock, TheSupplierStockWindowTakesTheChosenAccount) {
  shell::WindowRegistry reg;
  reports::registerStockReportWindows(reg);
  std::unique_ptr<QObject> o(reg.create({QStringLiteral("TFormROstSelPstSet"), 20, QString(), nullptr, {}}));
  auto* w = qobject_cast<reports::TFormROstSelPstSet*>(o.get());
  ASSERT_NE(w, nullptr);
  TParamRec& p = reports::ParamRec();
  p.k = 1002;
  reports::SetRepAccount(p, 1, {});
  w->ButtonWork->click();
  QStringList stock;
  for (int row = 1; row < w->StGrid->rowCount(); ++row) stock << w->StGrid->item(row, 2)->text().trimmed();
  // By hand, coffee then tea: the shop holds the 4 teas moved there today.
  EXPECT_EQ(stock.join(' ').toStdString(), "0 4");
  // The text lists that account alone among the accounts of the run.
  const QStringList& text = w->Rep->MemoPrint;
  const qsizetype from = text.indexOf(QStringLiteral(" на учетных счетах "));
  ASSERT_GE(from, 0) << text.join('\n').toStdString();
  ASSERT_GT(text.size(), from + 2);
  EXPECT_TRUE(text[from + 1].endsWith(QStringLiteral("/1/"))) << text.join('\n').toStdString();
  EXPECT_TRUE(text[from + 2].startsWith(QStringLiteral(" на "))) << text.join('\n').toStdString();
}

}  // namespace
}  // namespace lmw::test
