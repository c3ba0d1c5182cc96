// The export to the accounting program's other layouts on a data folder the
// program made itself (goods from 1001, the first card in stock, documents
// of yesterday and today, a transfer to the second account, a production
// act typed through its core): the tagged files of 2007 and 2013, the
// quoted one of 2008, the block files of 2014 and 2016 and the lines lists,
// read by the independent parser (fixtures/buhparse.py) against the
// documents folder.py reads back and figures worked by hand.
#include <gtest/gtest.h>

#include <QFile>
#include <QJsonArray>
#include <functional>
#include <utility>

#include "base/text/CodePage.h"
#include "base/Dates.h"
#include "exchange/ProgramFolderMoney.h"
#include "exchange/files/ProgramFolderBuh.h"
#include "exchange/files/accounting/ExpBuh.h"
#include "production/acts/Work.h"

namespace lmw::test {
namespace {

class ProgramFolderBuhLayouts : public ProgramFolderBuh {
 protected:
  // Two cakes (code 1500, 50 each) made of 3 teas on the main warehouse and
  // handed to the second account, typed and posted as the act's editor does.
  static void produce() {
    TWork w(QStringLiteral("FormWork"));
    w.RedNew();
    Prihod_2 p = w.Product();
    p.setNn(1500);
    p.setName(QStringLiteral("Торт"));
    p.setCen(50);
    w.SetProduct(p);
    ASSERT_TRUE(w.EdKolProdExit(QStringLiteral("2")));
    w.ZagSheetExit();
    for (int i = 0; i < w.StGBaza().Count(); ++i)
      if (w.BazaItem(i)->b.model() == 1001) w.InBzGrid(7, i, QStringLiteral("3"));
    w.BazaSheetExit();
    ASSERT_EQ(w.StGBody().Count(), 1);
    w.SaveClick();
    ASSERT_TRUE(w.zw.f2());
    w.WorkClick();
    ASSERT_TRUE(w.zw.f1());
  }
  void check(bool sql);
  void single(bool sql);
};

// The records as a reader of each layout takes them: a document is its
// header and the goods records that follow it up to the next header.
QStringList documents(const QJsonArray& records, const QStringList& heads, const std::function<QString(const QJsonArray&)>& goods,
                      const std::function<QString(const QJsonArray&)>& head) {
  QStringList out;
  QString current = QStringLiteral("<no header>");
  for (const QJsonValue& v : records) {
    const QJsonArray r = v.toArray();
    const QString tag = r[0].toString().remove(QLatin1Char('"'));
    if (heads.contains(tag))
      current = head(r);
    else if (tag == QStringLiteral("Т") || tag == QStringLiteral("ГП"))
      out << current + QStringLiteral(" | ") + goods(r);
  }
  return out;
}

QString fields(const QJsonArray& r, std::initializer_list<int> at) {
  QStringList v;
  for (int i : at) v << r[i].toString().trimmed();
  return v.join(QLatin1Char(' '));
}

// In file mode with the act; in SQL mode on the folder moved into a new
// database with its money journal (the database side exports no acts), the
// invoices under the numbers the database gave them.
void ProgramFolderBuhLayouts::check(bool sql) {
  if (!sql) {
    ASSERT_NO_FATAL_FAILURE(produce());
  }
  const QJsonObject folder = QJsonDocument::fromJson(readFile(description())).object();
  QJsonObject numbers;
  if (sql) {
    numbers = toDatabase();
    ASSERT_EQ(numbers.size(), 3);
    MoveMoneyAsTheWindowDoes();
  }
  exchange::TExpBuh7 e;
  e.cond.UseNkl = e.cond.UsePrh = e.cond.UseAc = e.cond.UseVnk = e.cond.UseWork = true;
  e.opt.CodeShAcNal = globals().DefShMoney;
  e.opt.WorkNal = true;
  e.cond.DtB = EncodeDateSafe(1, 3, 24);
  e.cond.DtE = EncodeDateSafe(16, 3, 24);
  e.cond.Dir = out;
  e.Work();
  const QJsonObject files = parse();
  ASSERT_FALSE(files.isEmpty());

  // What the folder holds, read back apart from the program: each document
  // (a sale at its price, a receipt and a transfer at the purchase price)
  // with the goods records under it, "date month-number | code quantity
  // price".
  auto num = [](double x) { return QString::number(x, 'f', 2); };
  QStringList sales, receipts, transfers, lists;
  for (const QJsonValue& v : folder["invoices"].toArray()) {
    const QJsonObject d = v.toObject();
    const int n = sql ? numbers[QDate(2000 + d["g"].toInt(), d["m"].toInt(), d["d"].toInt()).toString(Qt::ISODate) +
                                QLatin1Char('/') + QString::number(d["kod"].toInt())]
                            .toInt()
                      : d["n"].toInt();
    const QString head = QStringLiteral("РТ %1 %2-%3 %4").arg(dmy(d)).arg(d["m"].toInt()).arg(n).arg(d["kod"].toInt());
    for (const QJsonValue& l : d["lines"].toArray()) {
      const QJsonObject x = l.toObject();
      sales << head + QStringLiteral(" | %1 %2 %3").arg(x["nn"].toInt()).arg(num(x["kol"].toDouble())).arg(num(x["czg"].toDouble()));
      lists << QStringLiteral("R %1 %2 %3 %4 %5")
                   .arg(dmy(d))
                   .arg(d["kod"].toInt())
                   .arg(x["nn"].toInt())
                   .arg(num(x["kol"].toDouble()))
                   .arg(num(x["kol"].toDouble() * x["czg"].toDouble()));
    }
  }
  for (const QJsonValue& v : folder["receipts"].toArray()) {
    const QJsonObject d = v.toObject();
    const QString head = QStringLiteral("ПТ %1 %2-%3 %4").arg(dmy(d)).arg(d["m"].toInt()).arg(d["n"].toInt()).arg(d["k_p"].toInt());
    for (const QJsonValue& l : d["lines"].toArray()) {
      const QJsonObject x = l.toObject();
      receipts << head + QStringLiteral(" | %1 %2 %3").arg(x["nn"].toInt()).arg(num(x["kol"].toDouble())).arg(num(x["cz"].toDouble()));
      lists << QStringLiteral("P %1 %2 %3 %4 %5")
                   .arg(dmy(d))
                   .arg(d["k_p"].toInt())
                   .arg(x["nn"].toInt())
                   .arg(num(x["kol"].toDouble()))
                   .arg(num(x["kol"].toDouble() * x["cz"].toDouble()));
    }
  }
  for (const QJsonValue& v : folder["transfers"].toArray()) {
    const QJsonObject d = v.toObject();
    const QString head = QStringLiteral("ВПТ %1 V%2-%3 %4").arg(dmy(d)).arg(d["m"].toInt()).arg(d["n"].toInt()).arg(d["hi"].toInt());
    for (const QJsonValue& l : d["lines"].toArray()) {
      const QJsonObject x = l.toObject();
      transfers << head + QStringLiteral(" | %1 %2 %3").arg(x["nn"].toInt()).arg(num(x["kol"].toDouble())).arg(num(x["cz"].toDouble()));
    }
  }
  // By hand: three sales, the receipt of 20 teas at 40 and 20 coffees at 80,
  // the 4 teas moved at 40.
  ASSERT_EQ(sales.size(), 4) << sales.join('\n').toStdString();
  ASSERT_EQ(receipts.size(), 2);
  ASSERT_EQ(transfers, QStringList{QStringLiteral("ВПТ 15.03.24 V3-1 0 | 1001 4.00 40.00")});
  // And the act by hand: two cakes at the cost of their 3 teas (120 / 2 =
  // 60), from the main warehouse to the second account.
  QStringList act{QStringLiteral("ПСА 15.03.24 W3-1 0 1 | 1500 2.00 60.00"),
                  QStringLiteral("ПСА 15.03.24 W3-1 0 1 | 1001 3.00 40.00")};
  if (sql) act.clear();

  const auto head7 = [](const QJsonArray& r) {
    const QString tag = r[0].toString().remove(QLatin1Char('"'));
    if (tag == QStringLiteral("ПСА")) return fields(r, {0, 1, 2, 3, 5});
    if (tag == QStringLiteral("ВПТ")) return fields(r, {0, 1, 2, 3});
    return fields(r, {0, 1, 2, 3}).remove(QLatin1Char('"'));
  };
  const auto goods = [](const QJsonArray& r) { return fields(r, {1, 4, 5}); };
  const QStringList kinds{"РТ", "ПТ", "ВПТ", "ПСА", "НЛ"};
  QStringList want7 = sales + receipts + transfers + act;
  QStringList got7 = documents(files["1sb2007.txt"].toArray(), kinds, goods, head7);
  want7.sort();
  got7.sort();
  EXPECT_EQ(got7.join('\n').toStdString(), want7.join('\n').toStdString());
  // 2013 keeps no transfer or act header: none of their goods may stand
  // under the receipt before them.
  QStringList want13 = sales + receipts;
  QStringList got13 = documents(files["1sb2013.txt"].toArray(), kinds, goods, head7);
  want13.sort();
  got13.sort();
  EXPECT_EQ(got13.join('\n').toStdString(), want13.join('\n').toStdString());
  // The quoted layout: the sales and the receipt.
  QStringList got8 = documents(files["1sb2008.txt"].toArray(), kinds, goods, head7);
  got8.sort();
  EXPECT_EQ(got8.join('\n').toStdString(), want13.join('\n').toStdString());
  // The money: the buyer's 200 into the till in every tagged layout.
  for (const char* f : {"1sb2007.txt", "1sb2013.txt", "1sb2008.txt"}) {
    QStringList cash;
    for (const QJsonValue& v : files[QString::fromLatin1(f)].toArray())
      if (v.toArray()[0].toString().remove(QLatin1Char('"')) == QStringLiteral("НЛ"))
        cash << fields(v.toArray(), {1, 3, 5, 6}).remove(QLatin1Char('"'));
    EXPECT_EQ(cash, QStringList{QStringLiteral("15.03.24 1002 ПРХ 200.00")}) << f;
  }

  // The lines lists: date, client, code, quantity, sum.
  QStringList gotLists;
  for (const char* f : {"1sb2007r.txt", "1sb2007p.txt"})
    for (const QJsonValue& v : files[QString::fromLatin1(f)].toArray())
      gotLists << QString::fromLatin1(f[7] == 'r' ? "R " : "P ") + fields(v.toArray(), {0, 2, 3, 4, 5});
  gotLists.sort();
  lists.sort();
  EXPECT_EQ(gotLists.join('\n').toStdString(), lists.join('\n').toStdString());

  // The block files of 2014 and 2016: the sales and the receipt, each
  // document's goods "name quantity price sum" under its date; 2014 names
  // the client's code in the header, 2016 the goods code in the line.
  QStringList blocks14, blocks16;
  for (const QString& s : sales + receipts) {
    const QStringList w = s.split(QLatin1Char(' '));
    const QString name = w[5] == QStringLiteral("1001") ? QStringLiteral("Чай") : QStringLiteral("Кофе");
    const double kol = w[6].toDouble(), p = w[7].toDouble();
    const QString goods = name + QLatin1Char(' ') + num(kol) + QLatin1Char(' ') + num(p) + QLatin1Char(' ') + num(kol * p);
    blocks14 << w[1] + QLatin1Char(' ') + w[3] + QStringLiteral(" | ") + goods;
    blocks16 << w[1] + QStringLiteral(" | ") + goods + QLatin1Char(' ') + w[5];
  }
  for (const auto& [f, want] : {std::pair{"1sb2014.txt", &blocks14}, std::pair{"1sb2016.txt", &blocks16}}) {
    const bool y14 = f[6] == '4';
    QStringList got;
    for (const QJsonValue& d : files[QString::fromLatin1(f)].toArray()) {
      const QJsonArray h = d.toObject()["header"].toArray();
      for (const QJsonValue& l : d.toObject()["lines"].toArray()) {
        const QJsonArray x = l.toArray();
        got << h[1].toString() + (y14 ? QLatin1Char(' ') + h.last().toString() : QString()) + QStringLiteral(" | ") +
                   fields(x, {0, 1, 2, 3}) + (y14 ? QString() : QLatin1Char(' ') + x[9].toString());
      }
    }
    got.sort();
    want->sort();
    EXPECT_EQ(got.join('\n').toStdString(), want->join('\n').toStdString()) << f;
  }
}

// The documents on screen, one at a time, into the batch of the temporary
// folder ("Экспорт в 1С" of each editor), then copied to the export folder:
// today's transfer, yesterday's receipt and today's invoice to the buyer,
// in the order sent, each under its header.
void ProgramFolderBuhLayouts::single(bool sql) {
  int32_t invoice = 2;
  if (sql) {
    const QJsonObject numbers = toDatabase();
    ASSERT_EQ(numbers.size(), 3);
    invoice = numbers[QStringLiteral("2024-03-15/1002")].toInt();
  }
  exchange::TExpBuh7 e;
  e.cond.Dir = out;
  e.InitExportTemp();
  ASSERT_TRUE(e.MoveVnkTemp(1));
  ASSERT_TRUE(e.MovePrhTemp(1));
  ASSERT_TRUE(e.MoveNklTemp(invoice, 0));
  EXPECT_FALSE(e.MoveVnkTemp(2));  // no such transfer
  e.CopyBatch();
  const QJsonObject files = parse();
  const auto head = [](const QJsonArray& r) { return fields(r, {0, 1, 2, 3}); };
  const auto goods = [](const QJsonArray& r) { return fields(r, {1, 4, 5}); };
  const QStringList got = documents(files["1sb2007.txt"].toArray(), {"РТ", "ПТ", "ВПТ"}, goods, head);
  const QString N = QString::number(invoice);
  // By hand: the 4 teas moved at 40; 20 coffees at 80 and 20 teas at 40
  // received from the one-time client; 2 coffees at 200 and 3 teas at 100
  // sold to the buyer.
  QStringList want{QStringLiteral("ВПТ 15.03.24 V3-1 0 | 1001 4.00 40.00"),
                   QStringLiteral("ПТ 14.03.24 3-1 1001 | 1002 20.00 80.00"),
                   QStringLiteral("ПТ 14.03.24 3-1 1001 | 1001 20.00 40.00"),
                   QStringLiteral("РТ 15.03.24 3-") + N + QStringLiteral(" 1002 | 1002 2.00 200.00"),
                   QStringLiteral("РТ 15.03.24 3-") + N + QStringLiteral(" 1002 | 1001 3.00 100.00")};
  QStringList g = got, w = want;
  g.sort();
  w.sort();
  EXPECT_EQ(g.join('\n').toStdString(), w.join('\n').toStdString());
  // The 2013 layout of the batch stays in the temporary folder; there too no
  // transfer goods without their header.
  const QString temp = globals().DirTemp + QStringLiteral("/1sb2013.txt");
  ASSERT_TRUE(QFile::exists(temp));
  EXPECT_FALSE(cp::fromCp1251(readFile(temp)).contains(QStringLiteral("Т;1001;Чай;шт.;4.00;")))
      << cp::fromCp1251(readFile(temp)).toStdString();
}

TEST_F(ProgramFolderBuhLayouts, EveryLayoutHoldsTheFoldersDocumentsUnderTheirHeaders) { check(false); }
TEST_F(ProgramFolderBuhLayouts, TheDocumentsOnScreenGoOneByOne) { single(false); }
TEST_F(ProgramFolderBuhLayouts, TheDocumentsOnScreenGoOneByOneFromTheDatabase) { single(true); }
TEST_F(ProgramFolderBuhLayouts, EveryLayoutHoldsTheDatabasesDocumentsUnderTheirHeaders) { check(true); }

}  // namespace
}  // namespace lmw::test
