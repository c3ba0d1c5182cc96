// The КУБ package over a store of many invoices (the report fixture's and
// 1,600 more of one to five lines, more than the few thousand lines the
// tables take from the store at a time), against the independent
// reference: every table in the store's order, the documents' rows and
// hashes among them; goods codes that begin others and negative ones sort
// in the motion as texts. A store whose invoice lines cannot be read
// raises from every table that reads them.
#include <gtest/gtest.h>

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <algorithm>
#include <array>
#include <cstdint>
#include <map>
#include <memory>

#include "KubEnv.h"
#include "base/ByteOrder.h"
#include "store/FileTable.h"

namespace lmw {
namespace {

using namespace sfa;

// The report fixture with n more invoices of February and early March
// 2024, made by a fixed sequence of numbers.
QString kub_manyInvoicesJson(const QString& folder, int n) {
  QFile in(test::kubJson());
  if (!in.open(QIODevice::ReadOnly)) return {};
  QJsonObject desc = QJsonDocument::fromJson(in.readAll()).object();
  QJsonArray invoices = desc.value(QStringLiteral("invoices")).toArray();
  uint32_t seed = 12345;
  auto next = [&seed](uint32_t below) {
    seed = seed * 1103515245u + 12345u;
    return (seed >> 16) % below;
  };
  // Codes that begin others (2, 20, 200, 2001, 20011), negative ones, and
  // one outside the goods lists.
  const int codes[] = {2001, 2002, 2003, 2004, 20011, 200, 2, 20, -5, -50, -500, 2005};
  const double kols[] = {1, 2, 3, 0.5, 1.25, 10, -1, -2.5, 4, 7};
  for (int i = 0; i < n; ++i) {
    QJsonObject inv;
    const int day = 1 + int(next(43));  // 1.02 .. 14.03
    inv[QStringLiteral("n")] = 1000 + i;
    inv[QStringLiteral("d")] = day <= 29 ? day : day - 29;
    inv[QStringLiteral("m")] = day <= 29 ? 2 : 3;
    inv[QStringLiteral("g")] = 24;
    inv[QStringLiteral("h")] = 1;
    inv[QStringLiteral("kod")] = 1001 + int(next(6));
    if (next(7) == 0) inv[QStringLiteral("f1")] = false;
    if (next(4) == 0) inv[QStringLiteral("prim2")] = QStringLiteral(" RU-%1 ").arg(i);
    QJsonArray lines;
    const int count = 1 + int(next(5));
    for (int j = 0; j < count; ++j) {
      const int code = codes[next(std::size(codes))];
      QJsonObject l;
      l[QStringLiteral("nn")] = code;
      l[QStringLiteral("s")] = 1 + int(next(3));
      l[QStringLiteral("kol")] = kols[next(std::size(kols))];
      // Whole prices: the store keeps them exactly, so that no sum of the
      // reference falls on a half cent the store's value misses.
      l[QStringLiteral("czg")] = 10 + int(next(90));
      l[QStringLiteral("cz")] = 5 + int(next(50));
      l[QStringLiteral("pnds")] = std::array{0, 10, 18}[next(3)];
      if (next(5) == 0) l[QStringLiteral("snac")] = QJsonArray{0, 0, 30, 0, 0, 0, 0};
      l[QStringLiteral("name")] = QStringLiteral("Товар %1").arg(code);
      lines.append(l);
    }
    inv[QStringLiteral("lines")] = lines;
    invoices.append(inv);
  }
  desc[QStringLiteral("invoices")] = invoices;
  const QString path = folder + QStringLiteral("/kub-many.json");
  QFile out(path);
  if (!out.open(QIODevice::WriteOnly)) return {};
  out.write(QJsonDocument(desc).toJson(QJsonDocument::Compact));
  return path;
}

class KubManyInvoicesTest : public ::testing::Test {
 protected:
  QTemporaryDir dir;
  QString json;
  std::unique_ptr<test::KubEnv> env;
  KubState s;
  void SetUp() override {
    json = kub_manyInvoicesJson(dir.path(), 1600);
    ASSERT_FALSE(json.isEmpty());
    env = std::make_unique<test::KubEnv>(json);
    env->start(s, env->profile());
  }
};

TEST_F(KubManyInvoicesTest, EveryTableEqualsTheReferenceInTheStoresOrder) {
  // Under the store's lock the invoices are read where they lie, without
  // it through the files' read windows: the same tables.
  for (const bool locked : {false, true}) {
    SCOPED_TRACE(locked ? "under the lock" : "without the lock");
    {
      std::unique_ptr<FlatStoreLocker> lock;
      if (locked) lock = std::make_unique<FlatStoreLocker>(FlatLockWrite);
      KubTables(s).WriteAll();
    }
    const auto want = env->expected(s, "file", json);
    ASSERT_EQ(want.size(), 23u);
    EXPECT_GT(want.at(QStringLiteral("CustomerShopsGoodsOrdersRows")).size(), 2500);
    EXPECT_GT(want.at(QStringLiteral("CustomerShopsGoodsReturnsHeads")).size(), 50);
    for (const QString& name : KubTables::TableNames()) {
      ASSERT_TRUE(want.count(name)) << name.toStdString();
      EXPECT_EQ(test::diff(env->table(name), want.at(name)), "") << name.toStdString();
    }
  }
  // The motion's goods of each sender, recipient, kind and day in the
  // order of their codes' texts: a code before those it begins, "-" before
  // the digits.
  const QStringList order = {"-5", "-50", "-500", "2", "20", "200", "2001", "20011", "2002", "2003", "2004", "2005"};
  std::map<QString, QList<qsizetype>> byDay;
  const QStringList motion = env->table(QStringLiteral("DistributorGoodsMotion"));
  for (qsizetype i = 1; i < motion.size(); ++i) {
    const QString& l = motion[i];
    const qsizetype at = order.indexOf(l.section(QLatin1Char('^'), 4, 4).section(QLatin1Char(':'), 1));
    ASSERT_GE(at, 0) << l.toStdString();
    byDay[l.section(QLatin1Char('^'), 0, 3)] << at;
  }
  size_t withNegative = 0;
  for (const auto& [day, at] : byDay) {
    EXPECT_TRUE(std::is_sorted(at.begin(), at.end()) && std::adjacent_find(at.begin(), at.end()) == at.end())
        << day.toStdString();
    if (at.size() > 3 && at.front() < 3) ++withNegative;
  }
  EXPECT_GT(withNegative, 20u);
  const QByteArray bad =
      test::runFixture({test::reportFixture(QStringLiteral("kub.py")), QStringLiteral("check"), env->out});
  EXPECT_TRUE(bad.isEmpty()) << bad.toStdString();
}

// The lines file cut short: the heads past its end name lines it lacks
// (read where they lie under the lock, else through the read window).
// The motion's goods of a sender, recipient, kind and day are put in their
// codes' text order by counting out their order's digits, not by comparing
// them: every day of two goods or more takes passes over its rows, and the
// table written again is the same.
TEST_F(KubManyInvoicesTest, TheMotionCountsOutTheGoodsOfEachDay) {
  KubTables t(s);
  t.WriteAll();
  const QStringList first = env->table(QStringLiteral("DistributorGoodsMotion"));
  std::map<QString, int> rowsOfDay;
  for (qsizetype i = 1; i < first.size(); ++i) ++rowsOfDay[first[i].section(QLatin1Char('^'), 0, 3)];
  size_t days = 0;
  for (const auto& [day, rows] : rowsOfDay) days += rows >= 2 ? 1 : 0;
  ASSERT_GT(days, 50u);
  // Every goods reference was made by the first pass: none is sorted in now.
  const size_t before = byte_order_detail::itemPasses;
  t.WriteGoodsMotion();
  EXPECT_GE(byte_order_detail::itemPasses - before, 2 * days);
  EXPECT_EQ(env->table(QStringLiteral("DistributorGoodsMotion")), first);
}

TEST_F(KubManyInvoicesTest, InvoiceLinesThatCannotBeReadRaiseFromEveryTableThatReadsThem) {
  {
    QFile lines(fileTable().nt_a.path);
    ASSERT_TRUE(lines.resize(lines.size() / 2));
  }
  for (const bool locked : {true, false}) {
    SCOPED_TRACE(locked ? "under the lock" : "without the lock");
    std::unique_ptr<FlatStoreLocker> lock;
    if (locked) lock = std::make_unique<FlatStoreLocker>(FlatLockWrite);
    KubTables t(s);
    t.LoadGoodsLists();
    t.WriteOrderHead(QString());
    EXPECT_THROW(t.WriteOrders(), std::exception);
    // Nothing part-read is kept for the next table.
    t.WriteSellingHead(QString());
    EXPECT_THROW(t.WriteSellings(), std::exception);
    EXPECT_THROW(t.WriteGoodsMotion(), std::exception);
  }
}

}  // namespace
}  // namespace lmw
