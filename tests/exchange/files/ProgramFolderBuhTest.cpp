// The export to the accounting program on a data folder the program made
// itself (goods from 1001, the first card in stock, documents of yesterday
// and today, a second account), its files read by the independent parser
// (fixtures/buhparse.py) against the documents folder.py reads back and
// figures worked by hand.
#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <cmath>

#include "base/Dates.h"
#include "exchange/files/ProgramFolderBuh.h"
#include "exchange/files/accounting/ExpBuh.h"

namespace lmw::test {
namespace {

QString fixed(double x, int d) { return QString::number(std::round(x * std::pow(10, d)) / std::pow(10, d) + 0.0, 'f', d); }

// The goods records of the block files: quantity, price, sum, VAT within
// the price and its rate; the register's total per document.
TEST_F(ProgramFolderBuh, TheDocumentsAndThePaymentEqualTheFolderReadBack) {
  const QJsonObject folder = QJsonDocument::fromJson(readFile(description())).object();
  exchange::TExpBuh7 e;
  e.cond.UseNkl = e.cond.UsePrh = e.cond.UseAc = true;
  e.opt.CodeShAcNal = globals().DefShMoney;  // the till of a new folder
  e.opt.WorkNal = true;
  e.cond.DtB = EncodeDateSafe(1, 3, 24);
  e.cond.DtE = EncodeDateSafe(16, 3, 24);
  e.cond.Dir = out;
  e.Work();
  const QJsonObject files = parse();
  ASSERT_FALSE(files.isEmpty());

  // What the folder holds, by the rule of the files: a sale at its price,
  // a receipt at its purchase price, the VAT sum x rate / (100 + rate).
  QStringList lines, register_;
  auto add = [&](const QJsonObject& doc, const char* kind, int32_t kod, const char* price) {
    double total = 0;
    for (const QJsonValue& v : doc["lines"].toArray()) {
      const QJsonObject l = v.toObject();
      const double kol = l["kol"].toDouble(), p = l[QLatin1String(price)].toDouble(), rate = l["pnds"].toDouble();
      const double sum = kol * p;
      total += sum;
      lines << fixed(kol, 2) + ' ' + fixed(p, 2) + ' ' + fixed(sum, 2) + ' ' + fixed(sum * rate / (100 + rate), 2) +
                   ' ' + fixed(rate, 2);
    }
    register_ << QString::fromLatin1(kind) + ' ' + QString::number(kod) + ' ' + dmy(doc) + ' ' + fixed(total, 4);
  };
  for (const QJsonValue& v : folder["invoices"].toArray()) add(v.toObject(), "R", v.toObject()["kod"].toInt(), "czg");
  for (const QJsonValue& v : folder["receipts"].toArray()) add(v.toObject(), "P", v.toObject()["k_p"].toInt(), "cz");
  // By hand: the three sales (500, 700 and 100) and the receipt of 20 teas
  // at 40 and 20 coffees at 80.
  ASSERT_EQ(register_.size(), 4) << register_.join('\n').toStdString();
  for (const char* r : {"R 1002 14.03.24 500.0000", "R 1002 15.03.24 700.0000", "R 1001 15.03.24 100.0000",
                        "P 1001 14.03.24 2400.0000"})
    EXPECT_TRUE(register_.contains(QString::fromLatin1(r))) << r << "\n" << register_.join('\n').toStdString();

  QStringList got;
  for (const QJsonValue& b : files["1sbtrans.txt"].toArray())
    for (const QJsonValue& l : b.toObject()["lines"].toArray()) {
      const QJsonArray f = l.toArray();
      QStringList v;
      for (int i : {1, 2, 3, 4, 6}) v << f[i].toString().trimmed();
      got << v.join(' ');
    }
  lines.sort();
  got.sort();
  EXPECT_EQ(got.join('\n').toStdString(), lines.join('\n').toStdString());

  QStringList reg;
  for (const QJsonValue& r : files["1sb2006.txt"].toArray()) {
    const QJsonArray f = r.toArray();
    reg << f[0].toString() + ' ' + f[1].toString().trimmed() + ' ' + f[5].toString() + ' ' + f[6].toString().trimmed();
  }
  reg.sort();
  register_.sort();
  EXPECT_EQ(reg.join('\n').toStdString(), register_.join('\n').toStdString());
  // The money operations as the folder holds them: the buyer's 200.
  QStringList money, paid;
  for (const QJsonValue& r : files["money.txt"].toArray()) {
    const QJsonArray f = r.toArray();
    money << f[1].toString() + ' ' + f[2].toString().trimmed() + ' ' + f[3].toString().trimmed() + ' ' + f[4].toString();
  }
  for (const QJsonValue& v : folder["payments"].toArray()) {
    const QJsonObject p = v.toObject();
    paid << dmy(p) + ' ' + QString::number(p["kodi"].toInt()) + ' ' + fixed(p["sum"].toDouble(), 2) + QStringLiteral(" ПРХ");
  }
  EXPECT_EQ(paid, QStringList{QStringLiteral("15.03.24 1002 200.00 ПРХ")});
  EXPECT_EQ(money, paid);
  // And its cash receipt order: number, date, the till, the sum.
  QStringList pko;
  for (const QJsonValue& r : files["pko.txt"].toArray()) {
    const QJsonArray f = r.toArray();
    pko << f[1].toString() + ' ' + f[2].toString().trimmed() + ' ' + f[4].toString().trimmed();
  }
  EXPECT_EQ(pko, QStringList{QStringLiteral("15.03.24 Касса 200.00")});
  // The buyer entered in the directory is in the client list.
  bool buyer = false;
  for (const QJsonValue& r : files[QString::fromUtf16(exchange::kClientListName)].toArray())
    buyer = buyer || r.toArray()[2].toString().trimmed() == QStringLiteral("1002");
  EXPECT_TRUE(buyer);
}

}  // namespace
}  // namespace lmw::test
