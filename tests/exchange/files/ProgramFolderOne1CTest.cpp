// The consolidated sales invoice for the accounting program on a data
// folder the program made itself and moved into a new database by its own
// store transfer: both windows from their menu rows, the files read by the
// independent parser (fixtures/buhparse.py), the figures worked by hand
// from the folder's invoices (yesterday 5 teas to the buyer; today 3 teas
// and 2 coffees to the buyer and 1 tea to the one-time buyer; tea 100 at
// purchase price 40, coffee 200 at 80).
#include <gtest/gtest.h>

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <cmath>

#include "base/text/CodePage.h"

#include "exchange/files/ProgramFolderBuh.h"
#include "exchange/files/accounting/One1C.h"
#include "exchange/files/ui/FormExpBuh7.h"
#include "exchange/files/ui/FormRepOne1C.h"
#include "shell/WindowRegistry.h"
#include "shell/menu/MainMenuTable.h"

namespace lmw::test {
namespace {

QString one1cFixed(double x) { return QString::number(std::round(x * 100) / 100 + 0.0, 'f', 2); }

// A goods line as the accounting side reads it: name, quantity, price,
// sum, VAT within the sum, sales tax, rate.
QString one1cLine(const QJsonArray& f) {
  QStringList v;
  for (int i = 0; i < 7; ++i) v << f[i].toString().trimmed();
  return v.join(' ');
}

// The line the files must carry for `kol` of a goods item at `price`
// with the VAT rate of its lines in the folder.
QString one1cExpected(const char* name, double kol, double price, double rate) {
  const double sum = kol * price;
  return QString::fromUtf8(name) + ' ' + one1cFixed(kol) + ' ' + one1cFixed(price) + ' ' + one1cFixed(sum) + ' ' +
         one1cFixed(sum * rate / (100 + rate)) + QStringLiteral(" 0.00 ") + one1cFixed(rate);
}

class ProgramFolderOne1C : public ProgramFolderBuh {
 protected:
  QJsonObject numbers;
  std::map<double, double> rate;  // goods code -> the VAT rate of its lines
  void SetUp() override {
    ProgramFolderBuh::SetUp();
    if (HasFatalFailure()) return;
    const QJsonObject folder = QJsonDocument::fromJson(readFile(description())).object();
    for (const QJsonValue& d : folder["invoices"].toArray())
      for (const QJsonValue& l : d.toObject()["lines"].toArray())
        rate[l.toObject()["nn"].toDouble()] = l.toObject()["pnds"].toDouble();
    ASSERT_EQ(rate.size(), 2u);
    numbers = toDatabase();
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_EQ(numbers.size(), 3);
    exchange::registerExchangeFilesWindows(shell::windowRegistry());
    marchToToday();
  }
  static exchange::TFormRepOne1C* one1cWindow(const char* item) {
    const shell::MenuRow* row = shell::FindMenuRow(QString::fromLatin1(item));
    if (!row) return nullptr;
    shell::WindowRequest r;
    r.className = QString::fromLatin1(row->cls);
    r.subsystem = row->subsystem;
    return dynamic_cast<exchange::TFormRepOne1C*>(shell::windowRegistry().create(r));
  }
  // The goods lines of one transfer file (a stamped one read under its
  // plain name, `layout`), the header's date checked.
  QStringList one1cFile(const QString& name, const QString& layout, const char* periodEnd, QJsonArray* fields = nullptr) {
    const QString at = tmp.path() + QStringLiteral("/read-") + name;
    EXPECT_TRUE(QDir().mkpath(at));
    writeFile(at + QLatin1Char('/') + layout, readFile(out + QLatin1Char('/') + name));
    const QJsonObject files =
        QJsonDocument::fromJson(runFixture({fixturePath(QStringLiteral("exchange/files/fixtures/buhparse.py")), at}))
            .object();
    const QJsonArray docs = files[layout].toArray();
    EXPECT_EQ(docs.size(), 1) << name.toStdString();
    if (docs.size() != 1) return {};
    const QJsonObject doc = docs[0].toObject();
    EXPECT_EQ(doc["header"].toArray()[1].toString(), QString::fromLatin1(periodEnd));
    QStringList out;
    for (const QJsonValue& l : doc["lines"].toArray()) out << one1cLine(l.toArray());
    if (fields) *fields = doc["lines"].toArray();
    return out;
  }
  // The protocol's lines (Windows-1251, CR LF).
  static QStringList one1cProtocol(const QString& name) {
    return cp::fromCp1251(readFile(globals().DirTemp + QLatin1Char('/') + name)).split(QStringLiteral("\r\n"));
  }
};

// Variant 1: the period's lines merged by goods code at the purchase price
// plus 10 %: 9 teas at 44 and 2 coffees at 88, goods-code order; the
// protocol's totals 520 at purchase prices and 572 at the new prices.
TEST_F(ProgramFolderOne1C, Variant1MergesThePeriodsGoods) {
  auto* w = one1cWindow("MenuExpOneC1");
  ASSERT_NE(w, nullptr);
  w->EdExpDir->setText(out);
  w->EdProc->setText(QStringLiteral("10"));
  w->EdSum->setText(QStringLiteral("100000"));
  w->ButtonWork->click();
  delete w;
  const QStringList want = {one1cExpected("Чай", 9, 44, rate[1001]), one1cExpected("Кофе", 2, 88, rate[1002])};
  EXPECT_EQ(one1cFile(QStringLiteral("1sbtrans.txt"), QStringLiteral("1sbtrans.txt"), "16.03.24").join('\n').toStdString(),
            want.join('\n').toStdString());
  // The 2016 layout goes on with the code and the unit.
  QJsonArray l2016;
  one1cFile(QStringLiteral("1sb2016.txt"), QStringLiteral("1sb2016.txt"), "16.03.24", &l2016);
  ASSERT_EQ(l2016.size(), 2);
  EXPECT_EQ(l2016[0].toArray()[9].toString(), QStringLiteral("1001"));
  EXPECT_EQ(l2016[1].toArray()[9].toString(), QStringLiteral("1002"));
  EXPECT_EQ(one1cLine(l2016[0].toArray()), want[0]);
  const QStringList prot = one1cProtocol(QStringLiteral("one1c-FormRepOne1C.txt"));
  EXPECT_TRUE(prot.contains(QStringLiteral(" Итоговая сумма (зауп.цены)       520.00"))) << prot.join('\n').toStdString();
  EXPECT_TRUE(prot.contains(QStringLiteral(" Итоговая сумма (прод.цены)       572.00"))) << prot.join('\n').toStdString();
  EXPECT_TRUE(prot.contains(QStringLiteral(" Максимальная дата   15.03.24"))) << prot.join('\n').toStdString();
}

// Variant 2: whole invoices at their own prices, the one-time buyer left
// out: yesterday's and today's invoices to the buyer, 500 + 700; with the
// period ending today only yesterday's.
TEST_F(ProgramFolderOne1C, Variant2TakesWholeInvoices) {
  time.clock.set(QDateTime(QDate(2024, 3, 15), QTime(12, 0, 1)));
  auto* w = one1cWindow("MenuExpOneC1v2");
  ASSERT_NE(w, nullptr);
  w->EdExpDir->setText(out);
  w->EdSum->setText(QStringLiteral("100000"));
  w->EdNotKl->setText(QStringLiteral("1001"));
  w->ButtonWork->click();
  ASSERT_EQ(w->last.taken.size(), 2u);
  EXPECT_EQ(w->last.taken[0].n, numbers["2024-03-14/1002"].toInt());
  EXPECT_EQ(w->last.taken[1].n, numbers["2024-03-15/1002"].toInt());
  ASSERT_EQ(w->StGrid->rowCount(), 4);
  EXPECT_EQ(w->StGrid->item(3, 4)->text(), QStringLiteral("     1200.00"));
  QStringList got = one1cFile(QStringLiteral("1sbtrans_2024-03-15_120001.txt"), QStringLiteral("1sbtrans.txt"), "16.03.24");
  QStringList want = {one1cExpected("Чай", 5, 100, rate[1001]), one1cExpected("Чай", 3, 100, rate[1001]),
                      one1cExpected("Кофе", 2, 200, rate[1002])};
  // Yesterday's line first; today's two in the order the invoice keeps.
  ASSERT_EQ(got.size(), 3);
  EXPECT_EQ(got[0], want[0]);
  got.sort(), want.sort();
  EXPECT_EQ(got.join('\n').toStdString(), want.join('\n').toStdString());

  // An invoice dated on the period's end is not taken.
  CurParamRec().de = 15;
  time.clock.set(QDateTime(QDate(2024, 3, 15), QTime(12, 0, 2)));
  w->ButtonWork->click();
  ASSERT_EQ(w->last.taken.size(), 1u);
  EXPECT_EQ(w->last.taken[0].n, numbers["2024-03-14/1002"].toInt());
  EXPECT_EQ(one1cFile(QStringLiteral("1sb2016_2024-03-15_120002.txt"), QStringLiteral("1sb2016.txt"), "15.03.24").join('\n').toStdString(),
            one1cExpected("Чай", 5, 100, rate[1001]).toStdString());
  delete w;
}

}  // namespace
}  // namespace lmw::test
