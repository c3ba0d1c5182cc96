// The sorted text-key list: keys in text order (not number order), letter
// case folded for Cyrillic too, and the three rules for a repeated key.
#include <gtest/gtest.h>

#include <QCollator>
#include <QLocale>
#include <QStringList>

#include "common/text/TextKeyMap.h"

using namespace lmw;

namespace {

template <class T>
QStringList keys(const TextKeyMap<T>& m) {
  QStringList out;
  for (const auto& [k, v] : m) out << k;
  return out;
}

// The collation a list's keys follow, straight from the collator.
QCollator listCollator(KeyCase cs) {
  QCollator c(QLocale(QLocale::English, QLocale::UnitedStates));
  c.setCaseSensitivity(cs == KeyCase::Insensitive ? Qt::CaseInsensitive : Qt::CaseSensitive);
  c.setNumericMode(false);
  c.setIgnorePunctuation(false);
  return c;
}

int sign(int r) { return (r > 0) - (r < 0); }

// Every pair of the texts stands by CompareKeyText as the collation puts
// it, in either case rule; the list minds letter case: texts the collation
// finds equal stand by their code units.
void expectEveryPairAsCollated(const QStringList& texts) {
  for (const KeyCase cs : {KeyCase::Insensitive, KeyCase::Sensitive}) {
    const QCollator c = listCollator(cs);
    for (const QString& a : texts)
      for (const QString& b : texts) {
        const int want = sign(c.compare(a, b));
        const int full = want != 0 || cs == KeyCase::Insensitive ? want : sign(a.compare(b));
        ASSERT_EQ(sign(CompareKeyText(a, b, cs)), full) << a.toStdString() << " / " << b.toStdString();
      }
  }
}

}  // namespace

TEST(TextKeyMap, WalksInTextOrderNotNumberOrder) {
  struct Case {
    QStringList added;
    QStringList walked;
  };
  const Case cases[] = {
      {{"9", "10", "2", "100", "1"}, {"1", "10", "100", "2", "9"}},
      {{"-5", "5", "-10"}, {"-10", "-5", "5"}},
      // Formatted percents keep their leading blank first.
      {{"12.50", " 5.00", " 7.25"}, {" 5.00", " 7.25", "12.50"}},
      {{"3=12=0", "10=1=0", "3=2=0"}, {"10=1=0", "3=12=0", "3=2=0"}},
      // A separator sorts before a digit: "1002=…" comes before "10020=…".
      {{"10020=14=0", "1002=13=5", "1002=13=0"}, {"1002=13=0", "1002=13=5", "10020=14=0"}},
      // Latin before Cyrillic, "ё" as an "е" (not after "я"), digits first.
      {{"Яблоко", "Apple", "Ёж", "Жук", "ель", "7 гномов"}, {"7 гномов", "Apple", "Ёж", "ель", "Жук", "Яблоко"}},
  };
  for (const Case& c : cases) {
    TextKeyMap<int> m;
    for (const QString& k : c.added) m.add(k, 0);
    EXPECT_EQ(keys(m).join(','), c.walked.join(',')) << c.added.join(',').toStdString();
  }
}

TEST(TextKeyMap, InsensitiveKeysFoldCyrillicCaseAndSensitiveOnesKeepIt) {
  TextKeyMap<int> ci;
  for (const char* k : {"ёлка", "ЁЛКА", "Ёлка", "молоко", "МОЛОКО", "Milk", "MILK", "елка"}) ci.add(QString::fromUtf8(k), 1);
  // "е" and "ё" are two letters, not two cases of one.
  EXPECT_EQ(keys(ci), (QStringList{"Milk", "елка", "ёлка", "молоко"}));
  ASSERT_NE(ci.value(QStringLiteral("ЁЛКА")), nullptr);
  EXPECT_EQ(ci.find(QStringLiteral("ЁЛКА"))->first, QStringLiteral("ёлка"));  // the first key text stays
  EXPECT_TRUE(ci.contains(QStringLiteral("мОлОкО")));
  EXPECT_FALSE(ci.contains(QStringLiteral("молок")));

  TextKeyMap<int> cs(KeyCase::Sensitive);
  for (const char* k : {"Ёлка", "ёлка", "ЁЛКА", "ёлка"}) cs.add(QString::fromUtf8(k), 1);
  // Small letters first; two texts that differ at all are two keys, even
  // where the collation alone would overlook the difference.
  EXPECT_EQ(keys(cs), (QStringList{"ёлка", "Ёлка", "ЁЛКА"}));
  cs.add(QStringLiteral("a\x01b"), 1);
  cs.add(QStringLiteral("ab"), 1);
  EXPECT_EQ(cs.size(), 5u);
  EXPECT_EQ(cs.value(QStringLiteral("ЁЛКа")), nullptr);
}

TEST(TextKeyMap, ARepeatedKeyIsIgnoredAcceptedAfterItsEqualsOrRefused) {
  TextKeyMap<int> ignore(KeyCase::Insensitive, KeyDuplicates::Ignore);
  EXPECT_TRUE(ignore.add(QStringLiteral("Сыр"), 1).second);
  const auto again = ignore.add(QStringLiteral("СЫР"), 2);
  EXPECT_FALSE(again.second);
  EXPECT_EQ(again.first->second, 1);  // the first value is kept
  EXPECT_EQ(ignore.size(), 1u);

  TextKeyMap<int> accept(KeyCase::Insensitive, KeyDuplicates::Accept);
  accept.add(QStringLiteral("b"), 1);
  accept.add(QStringLiteral("Сыр"), 1);
  accept.add(QStringLiteral("a"), 0);
  accept.add(QStringLiteral("СЫР"), 2);
  accept.add(QStringLiteral("сыр"), 3);
  ASSERT_EQ(accept.size(), 5u);
  std::vector<int> order;
  for (auto [it, end] = accept.equalRange(QStringLiteral("сЫр")); it != end; ++it) order.push_back(it->second);
  EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));  // in the order added
  EXPECT_EQ(*accept.value(QStringLiteral("сыр")), 1);  // find gives the first
  EXPECT_EQ(accept.erase(QStringLiteral("СЫР")), 3u);
  EXPECT_EQ(keys(accept), (QStringList{"a", "b"}));

  TextKeyMap<int> error(KeyCase::Insensitive, KeyDuplicates::Error);
  error.add(QStringLiteral("Сыр"), 1);
  try {
    error.add(QStringLiteral("сыр"), 2);
    ADD_FAILURE() << "a repeated key was taken";
  } catch (const DuplicateKeyError& e) {
    EXPECT_EQ(e.key, QStringLiteral("сыр"));
  }
  EXPECT_EQ(error.size(), 1u);
  EXPECT_EQ(*error.value(QStringLiteral("СЫР")), 1);
}

TEST(TextKeyMap, IndexingFindsOrAddsWhateverTheDuplicatesRule) {
  for (KeyDuplicates d : {KeyDuplicates::Ignore, KeyDuplicates::Accept, KeyDuplicates::Error}) {
    TextKeyMap<double> m(KeyCase::Insensitive, d);
    m[QStringLiteral("Вода")] += 1.5;
    m[QStringLiteral("ВОДА")] += 2;
    m[QStringLiteral("10")] += 1;
    EXPECT_EQ(m.size(), 2u);
    EXPECT_DOUBLE_EQ(*m.value(QStringLiteral("вода")), 3.5);
    EXPECT_EQ(keys(m), (QStringList{"10", "Вода"}));
  }
}

TEST(TextKeyMap, CompareKeyTextIsATotalOrderOverAShuffledTable) {
  // Sorting any order of the same keys gives one sequence: no key stands
  // both before and after another.
  QStringList l = {"Б", "а", "10", "9", "ё", "е", "Z", "_x", "-1", " 2", "яя", "Я", "ab", "a b", "a-b"};
  QStringList first;
  for (int round = 0; round < 5; ++round) {
    std::rotate(l.begin(), l.begin() + 3, l.end());
    QStringList s = l;
    std::stable_sort(s.begin(), s.end(), [](const QString& a, const QString& b) { return KeyTextLess(a, b); });
    for (qsizetype i = 1; i < s.size(); ++i)
      EXPECT_FALSE(KeyTextLess(s[i], s[i - 1])) << s[i - 1].toStdString() << " / " << s[i].toStdString();
    if (round == 0)
      first = s;
    else
      EXPECT_EQ(s, first);
  }
}

TEST(TextKeyMap, DigitTextsKeepTheCollationsOrder) {
  // Texts of digits alone are compared without the collator: every such
  // text up to three digits (leading zeros and the empty text included) and
  // longer codes must still stand as the collation puts them, in both
  // comparison and batch order.
  QStringList texts = {QString()};
  for (int len = 1; len <= 3; ++len) {
    int n = 1;
    for (int i = 0; i < len; ++i) n *= 10;
    for (int v = 0; v < n; ++v) texts << QStringLiteral("%1").arg(v, len, 10, QLatin1Char('0'));
  }
  uint32_t seed = 11;
  for (int i = 0; i < 400; ++i) {
    seed = seed * 1103515245u + 12345u;
    texts << QString::number(seed % 100000000u);
  }
  for (const KeyCase cs : {KeyCase::Insensitive, KeyCase::Sensitive}) {
    const QCollator c = listCollator(cs);
    for (qsizetype i = 0; i < texts.size(); i += 7)
      for (qsizetype j = 0; j < texts.size(); j += 5)
        ASSERT_EQ(sign(CompareKeyText(texts[i], texts[j], cs)), sign(c.compare(texts[i], texts[j])))
            << texts[i].toStdString() << " / " << texts[j].toStdString();
    QStringList want = texts;
    std::stable_sort(want.begin(), want.end(), [&c](const QString& a, const QString& b) { return c.compare(a, b) < 0; });
    QStringList got;
    for (const size_t i : KeyTextOrderOf(texts, cs)) got << texts[qsizetype(i)];
    EXPECT_EQ(got, want);
  }
}

TEST(TextKeyMap, TextsGoingOnInDigitsAndDashesFromACommonStartKeepTheCollationsOrder) {
  // Texts that agree up to a point and go on in digits and "-" alone are
  // compared by their code units from there: whatever the common start
  // (Cyrillic of both cases, Latin, blanks, punctuation, a combining accent,
  // a Thai vowel written before its consonant, a digit or a dash), they must
  // stand as the collation puts them; texts whose tails hold anything else
  // are compared by the collation itself.
  const QStringList starts = {QString(),
                              QStringLiteral("Номенклатура:"),
                              QStringLiteral("ЗаказНоменклатурыТорговойТочки:"),
                              QStringLiteral("заказ"),
                              QStringLiteral("ЁЖ"),
                              QStringLiteral("Ab c"),
                              QStringLiteral("x_"),
                              QStringLiteral("7"),
                              QStringLiteral("12-"),
                              QStringLiteral("е\u0301"),
                              QString::fromUtf16(u"\u0e40"),
                              QStringLiteral("RU00601^")};
  const QStringList tails = {QString(), "0", "1", "9", "-", "00", "01", "10", "-1", "1-", "--", "0-0", "12-010124",
                             "a", "1a", "-Б", " 1", "_"};
  QStringList texts;
  for (const QString& s : starts)
    for (const QString& t : tails) texts << s + t;
  expectEveryPairAsCollated(texts);
}

TEST(TextKeyMap, TextsOfOtherKindsAndWordsKeepTheCollationsOrder) {
  // Texts that differ in letters, blanks or punctuation (keys of two kinds,
  // names) are ordered without the collator where their characters allow:
  // over texts made of Russian and Latin letters of both cases, "ё" beside
  // "е", "й" beside "и", digits, blanks and punctuation, with now and then
  // a character that joins its neighbour (a combining breve or acute), an
  // accented letter or a control, every pair must stand as the collation
  // puts it, sharing a start of any length or none.
  const QString alphabet = QString::fromUtf16(u"аеёийклмнопрстуя АЕЁИЙКЛЯ abcxyzABXYZ019-_:.,;!'^()=\u0306\u0308\u0301\u00e9\t");
  uint32_t seed = 20240101;
  auto next = [&seed](uint32_t n) {
    seed = seed * 1664525u + 1013904223u;
    return (seed >> 8) % n;
  };
  auto randomText = [&](int len) {
    QString t;
    for (int k = 0; k < len; ++k) {
      // The characters past the plain set are rare, as in real keys.
      const uint32_t at = next(100) < 95 ? next(uint32_t(alphabet.size() - 5)) : next(uint32_t(alphabet.size()));
      t += alphabet[qsizetype(at)];
    }
    return t;
  };
  QStringList texts = {QString(), "Номенклатура:1001", "Контрагенты:5", "ЗаказНоменклатурыТорговойТочки:1-010124",
                       "Ёлка", "елка", "Елка ", "йод", "иод", "Иод", "ab", "AB", "a-b", "a b", "Молоко", "Масло",
                       QString::fromUtf16(u"и\u0306я"), "йа", QString::fromUtf16(u"е\u0308я"), "ёа"};
  for (int k = 0; k < 600; ++k) {
    const QString start = texts[qsizetype(next(uint32_t(texts.size())))];
    const qsizetype keep = qsizetype(next(uint32_t(start.size() + 1)));
    texts << start.left(keep) + randomText(int(next(6)));
  }
  expectEveryPairAsCollated(texts);
}

TEST(TextKeyMap, KeyTextOrderOfSortsAsTheListDoes) {
  // The order found once by collation keys is the list's, in either case
  // rule, keys differing in letter case alone included.
  const QStringList keys = {"Б",   "а",   "10",  "9",  "ё",  "е",  "Z",  "_x", "-1", " 2",
                            "яя",  "Я",   "ab",  "AB", "a b", "a-b", "RU00601^Продажи^20240207^",
                            "RU0060^Списания^", "RU00601^Возвраты^"};
  // Keys of one kind (their character order is the collation's, which is
  // checked rather than assumed), the same with repeats (more of them than
  // a small batch's way sorts), and with a key of another case among them.
  QStringList family;
  for (int i = 0; i < 600; ++i)
    family << QStringLiteral("ЗаказНоменклатурыТорговойТочки:%1-%2").arg((i * 37) % 150).arg(10124 + i % 3, 6, 10, QLatin1Char('0'));
  QStringList withCase = family;
  withCase.insert(50, QStringLiteral("заказНоменклатурыТорговойТочки:5-010124"));
  // Short texts of one byte a character (their character order is not the
  // collation's), and keys of one kind going on in letters.
  const QStringList latin = {"b", "a", "B", "A", "ab", "a b", "a-b", "_x", "10", "9", " 2", "-1", "Z", "z", "a", "ab "};
  QStringList lettered;
  for (int i = 0; i < 120; ++i) lettered << QStringLiteral("Код:%1%2").arg((i * 53) % 40).arg(QChar(u"aBb_ -"[i % 6]));
  for (const QStringList& list : {keys, family, withCase, latin, lettered})
    for (const KeyCase cs : {KeyCase::Insensitive, KeyCase::Sensitive}) {
      std::vector<size_t> want(size_t(list.size()));
      for (size_t i = 0; i < want.size(); ++i) want[i] = i;
      std::stable_sort(want.begin(), want.end(), [&](size_t a, size_t b) {
        return KeyTextLess(list[qsizetype(a)], list[qsizetype(b)], cs);
      });
      EXPECT_EQ(KeyTextOrderOf(list, cs), want);
    }
}

TEST(TextKeyMap, ManyAddedAtOnceLeaveTheListOneByOneAddsWould) {
  // A list already holding entries takes a batch that repeats some of them
  // (in other letter case too), repeats itself, and falls before, between
  // and after them: for every rule and both case rules the entries, their
  // key texts and values in walking order are those of adding one by one.
  QStringList base = {"Номенклатура:10", "Номенклатура:9", "Контрагенты:5", "b", "RU-1"};
  for (int i = 0; i < 60; ++i) base << QStringLiteral("Контрагенты:%1").arg(i * 13) << QStringLiteral("Номенклатура:%1").arg(i * 17);
  QStringList batch = {"Заказ:1-010124", "заказ:1-010124", "Номенклатура:10", "НОМЕНКЛАТУРА:9", "a", "B",
                       "Реализация:7-020224", "Заказ:10-010124", "Заказ:2-010124", "zz", "Заказ:1-010124",
                       "ё", "е", "Ё", " 2", "_x", "10", "9"};
  for (int i = 0; i < 300; ++i) batch << QStringLiteral("Номенклатура:%1").arg((i * 7919) % 1000);
  // Repeats within a kind of many keys, in other letter case too.
  for (int i = 0; i < 40; ++i) batch << QStringLiteral("%1:%2").arg(i % 3 ? "Контрагенты" : "контрагенты").arg(i % 7);
  for (const KeyCase cs : {KeyCase::Insensitive, KeyCase::Sensitive})
    for (const KeyDuplicates dup : {KeyDuplicates::Ignore, KeyDuplicates::Accept}) {
      TextKeyMap<int> one(cs, dup), many(cs, dup);
      int v = 0;
      for (const QString& k : base) {
        one.add(k, v);
        many.add(k, v);
        ++v;
      }
      std::vector<std::pair<QString, int>> entries;
      for (const QString& k : batch) {
        one.add(k, v);
        entries.emplace_back(k, v);
        ++v;
      }
      many.addMany(std::move(entries));
      std::vector<std::pair<QString, int>> a(one.begin(), one.end()), b(many.begin(), many.end());
      EXPECT_EQ(a, b) << int(cs) << " " << int(dup);
    }
  // Error: a repeat in the batch or of an entry there refuses the batch whole.
  for (const QStringList& bad : {QStringList{"x", "y", "X"}, QStringList{"x", "номенклатура:10"}}) {
    TextKeyMap<int> m(KeyCase::Insensitive, KeyDuplicates::Error);
    for (const QString& k : base) m.add(k, 0);
    std::vector<std::pair<QString, int>> entries;
    for (const QString& k : bad) entries.emplace_back(k, 1);
    EXPECT_THROW(m.addMany(std::move(entries)), DuplicateKeyError);
    EXPECT_EQ(keys(m).size(), base.size());
  }
  TextKeyMap<int> m(KeyCase::Insensitive, KeyDuplicates::Error);
  m.addMany({{"b", 2}, {"a", 1}});
  EXPECT_EQ(keys(m), (QStringList{"a", "b"}));
}
