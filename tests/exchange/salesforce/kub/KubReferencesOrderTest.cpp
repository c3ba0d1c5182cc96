// The package's reference list walks its rows in the order a text-keyed
// list of the same additions walks them (keys as text without letter case,
// the first of equal keys kept), over batches of keys the writers make and
// of keys of other forms mixed in.
#include <gtest/gtest.h>

#include <algorithm>
#include <utility>
#include <vector>

#include "base/text/CodePage.h"
#include "exchange/salesforce/kub/KubState.h"

namespace lmw {
namespace {

using namespace sfa;

// A key and the tag its row carries (in CODE_US), which tells which of
// equal keys was kept.
using KubRefAdd = std::pair<QString, QString>;
using KubRefBatch = std::vector<KubRefAdd>;

// The list's walk as key and tag. With rowKeys, every other row whose key
// its line can hold as it stands (1251 characters, no "^") is added as
// that line alone, its key the first field.
std::vector<KubRefAdd> kubRefWalk(const std::vector<KubRefBatch>& batches, bool rowKeys = false) {
  KubState s;
  int n = 0;
  for (const KubRefBatch& b : batches) {
    for (const auto& [key, tag] : b) {
      const QByteArray bytes = cp::toCp1251(key);
      if (rowKeys && n++ % 2 == 0 && cp::fromCp1251(bytes) == key && !bytes.contains('^')) {
        const QByteArray line = bytes + "^^" + cp::toCp1251(tag) + "^";
        std::copy(line.begin(), line.end(), s.ListTab1.rowRoom(size_t(line.size())));
        s.AddRefOnce(s.ListTab1.keep(size_t(line.size())));
        continue;
      }
      TRecKUB r;
      r.CODE_US = tag;
      s.AddRefOnce(key, r);
    }
    s.FlushRefs();
  }
  std::vector<KubRefAdd> out;
  for (const auto& [key, row] : s.ListTab1) out.emplace_back(key, row.field(2));
  return out;
}

// The same additions one by one into a text-keyed list.
std::vector<KubRefAdd> kubRefExpected(const std::vector<KubRefBatch>& batches) {
  TextKeyMap<QString> m;
  for (const KubRefBatch& b : batches)
    for (const auto& [key, tag] : b) m.add(key, tag);
  std::vector<KubRefAdd> out;
  for (const auto& [key, tag] : m) out.emplace_back(key, tag);
  return out;
}

KubRefBatch kubNumbered(const QString& kind, std::initializer_list<const char*> codes, const QString& tag) {
  KubRefBatch b;
  for (const char* c : codes) b.emplace_back(kind + QLatin1Char(':') + QLatin1String(c), tag);
  return b;
}

TEST(KubReferencesOrder, TheRowsStandInTheOrderOfTheirKeysTexts) {
  const QString goods = QStringLiteral("Номенклатура"), order = QStringLiteral("ЗаказНоменклатурыТорговойТочки"),
                selling = QStringLiteral("РеализацияНоменклатурыВТорговуюТочку"), contr = QStringLiteral("Контрагенты"),
                agree = QStringLiteral("ДоговорыКонтрагентов");
  const std::string d34(34, '9'), d35(35, '1');
  struct Case {
    const char* name;
    std::vector<KubRefBatch> batches;
  };
  std::vector<Case> cases = {
      {"codes that begin others, a minus, an empty code, equal ones across batches",
       {kubNumbered(goods, {"1001", "10", "9", "100", "1", "-5", "", "1001", "99999", "-", "10-1"}, "a"),
        kubNumbered(goods, {"10", "1000", "0", "-50", "1001"}, "b"), kubNumbered(goods, {"2", "1000"}, "c")}},
      {"documents of three kinds among goods and clients",
       {kubNumbered(goods, {"1002", "1001", "5"}, "a"),
        kubNumbered(order, {"12-010124", "1-311224", "123-010124", "12-010124", "-3-010124"}, "b"),
        kubNumbered(selling, {"1-311224", "12-010124", "2-150624"}, "c"), kubNumbered(contr, {"7", "70", "1"}, "d"),
        kubNumbered(agree, {"7", "1"}, "e"), kubNumbered(order, {"12-010124", "4-010124"}, "f"),
        kubNumbered(goods, {"1003", "1001"}, "g")}},
      {"kinds that begin others and kinds of digits",
       {kubNumbered(QStringLiteral("Конт"), {"5", "1"}, "a"), kubNumbered(contr, {"3"}, "b"),
        kubNumbered(QStringLiteral("1"), {"5", "50", "-1"}, "c"), kubNumbered(QStringLiteral("12"), {"3"}, "d"),
        kubNumbered(goods + QLatin1Char('1'), {"4"}, "e"), kubNumbered(QStringLiteral("A-"), {"1"}, "f"),
        kubNumbered(QStringLiteral("A"), {"2"}, "g")}},
      {"kinds that differ in letter case alone",
       {kubNumbered(QStringLiteral("а"), {"1", "3"}, "a"), kubNumbered(QStringLiteral("А"), {"2", "1"}, "b"),
        kubNumbered(goods, {"7"}, "c"), kubNumbered(goods.toUpper(), {"7", "8"}, "d"), kubNumbered(goods, {"9"}, "e")}},
      {"keys of other forms from the second batch on",
       {kubNumbered(goods, {"1001", "1002"}, "a"),
        {{goods + QStringLiteral(":A1"), "b"}, {QStringLiteral("без двоеточия"), "b"}, {goods + ":1001", "b"}},
        kubNumbered(goods, {"1003", "1001", "10"}, "c"),
        {{QStringLiteral("ТипыЦен:1"), "d"}, {QStringLiteral("типыцен:1"), "d"}}}},
      {"a key of another form in the first batch",
       {{{goods + ":7", "a"}, {goods + ":x", "a"}, {goods + ":7", "a"}}, kubNumbered(goods, {"6", "x"}, "b")}},
      {"numbers of 34 and 35 places",
       {{{goods + ":" + QString::fromStdString(d34), "a"}, {goods + ":" + QString::fromStdString(d34 + "0"), "a"}},
        {{goods + ":" + QString::fromStdString(d35), "b"}, {goods + ":" + QString::fromStdString(d34), "b"}},
        kubNumbered(goods, {"1"}, "c")}},
      {"codes with a colon in them", {kubNumbered(goods, {"1:2", "1"}, "a"), kubNumbered(goods, {"1:1"}, "b")}},
      {"a kind with a letter the code page lacks beside its look-alike",
       {kubNumbered(QStringLiteral("Вид\u2713"), {"1", "2"}, "a"), kubNumbered(QStringLiteral("Вид?"), {"1", "3"}, "b"),
        kubNumbered(QStringLiteral("Вид\u2713"), {"0", "3"}, "c"), kubNumbered(QStringLiteral("Вид?"), {"0", "2"}, "d")}},
  };
  // Many kinds in one batch, each key twice.
  KubRefBatch manyKinds;
  for (int i = 0; i < 300; ++i) {
    manyKinds.emplace_back(QStringLiteral("Вид%1:%2").arg(i * 7 % 300).arg(i % 13), QStringLiteral("a"));
    manyKinds.emplace_back(QStringLiteral("Вид%1:%2").arg(i * 7 % 300).arg(i % 13), QStringLiteral("b"));
  }
  cases.push_back({"three hundred kinds", {manyKinds, kubNumbered(QStringLiteral("Вид5"), {"1", "5"}, "c")}});
  for (const Case& c : cases) {
    const std::vector<KubRefAdd> want = kubRefExpected(c.batches);
    EXPECT_EQ(kubRefWalk(c.batches), want) << c.name;
    EXPECT_EQ(kubRefWalk(c.batches, true), want) << c.name << ", keys of the rows' lines";
  }
}

// A few by hand: "-" before the digits, a code before its longer
// continuations, Latin before Cyrillic, the first of equal keys kept.
TEST(KubReferencesOrder, AFewKeysByHand) {
  const std::vector<KubRefAdd> got = kubRefWalk(
      {{{"Номенклатура:9", "a"}, {"Номенклатура:10", "a"}, {"Номенклатура:-1", "a"}, {"Номенклатура:1", "a"}},
       {{"Заказ:2-01", "b"}, {"Номенклатура:10", "b"}, {"Price:1", "b"}}});
  const std::vector<KubRefAdd> want = {{"Price:1", "b"},        {"Заказ:2-01", "b"},      {"Номенклатура:-1", "a"},
                                       {"Номенклатура:1", "a"}, {"Номенклатура:10", "a"}, {"Номенклатура:9", "a"}};
  EXPECT_EQ(got, want);
}

}  // namespace
}  // namespace lmw
