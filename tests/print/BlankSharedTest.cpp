#include <gtest/gtest.h>

#include <limits>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <vector>

#include "BlankTestSupport.h"
#include "base/text/CodePage.h"
#include "print/forms/BlankInternal.h"
#include "print/text/TextPrint.h"
#include "platform/fs/IoError.h"
#include "platform/fs/MappedFile.h"
#include "platform/sys/Clock.h"
#include "print/forms/BlankShared.h"
#include "store/FileTable.h"
#include "store/lock/FlatStoreLock.h"
#include "store/NamedLists.h"
#include "store/records/RecordsGoods.h"
#include "store/TypedFile.h"
#include "support/ProcIo.h"
#include "support/TestUtil.h"

namespace lmw {
namespace {

using test::BlankFixture;

// The data folder written by tests/print/fixtures/make_debts.py.
class DebtBuffer : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(tmp.isValid());
    QDir().mkpath(tmp.filePath("dat"));
    const QDir src(test::fixturePath(QStringLiteral("print/fixtures/debts/dat")));
    for (const QString& f : src.entryList(QDir::Files)) QFile::copy(src.filePath(f), tmp.filePath("dat/" + f));
    globals().DirBase = tmp.path();
    AssignFileNames();
    ResetDolgBuf();
    sys::setClock(&clock);
  }
  void TearDown() override {
    sys::setClock(nullptr);
    setInitDolgSource(nullptr);
    ResetDolgBuf();
  }
  ScopedGlobals saved;
  QTemporaryDir tmp;
  sys::ManualClock clock;
};

// An argument's whole number: cut toward zero, the ends of 32 bits where it
// lies beyond them, 0 for what is not a number.
TEST(BlankWhole, CutTowardZeroWithinThirtyTwoBits) {
  const struct {
    double x;
    int32_t whole;
  } cases[] = {{2.7, 2},
               {-2.7, -2},
               {-0.5, 0},
               {2147483647.9, INT32_MAX},
               {2147483648.0, INT32_MAX},
               {1e300, INT32_MAX},
               {-2147483648.9, INT32_MIN},
               {-2147483649.0, INT32_MIN},
               {-1e300, INT32_MIN},
               {std::numeric_limits<double>::infinity(), 0},
               {std::numeric_limits<double>::quiet_NaN(), 0}};
  for (const auto& c : cases) EXPECT_EQ(blank::whole(c.x), c.whole) << c.x;
}

TEST_F(DebtBuffer, EveryKindOfDocumentMovesTheDebtsItShould) {
  const struct {
    int32_t code;
    double debt;
  } cases[] = {
      {1001, 150.5},  // an opening debt alone
      {1002, 31.5},   // 10 opening + a sale of 21.5; the deleted sale is not booked
      {1003, -25},    // the receipt without f2 is not booked
      {1004, -4},     // revaluation: 2 × 12 − 2 × 10
      {1005, -40},    // money between two clients moves one sum
      {1006, 47},     // and from account 5, which is not booked itself
      {5, 0},
      {7777, 0},
  };
  for (const auto& c : cases) EXPECT_DOUBLE_EQ(BufDolgKl(c.code, 30), c.debt) << c.code;
  EXPECT_EQ(flatStoreLockDepth(), 0);
}

// The documents and the money journal are looked at where they lie: mapped,
// a rebuild reads a small part of the bytes it reads when mappings are
// refused, with the same debts.
TEST_F(DebtBuffer, TheDocumentsAreLookedAtWithoutReadingThem) {
  const FileTable& ft = fileTable();
  qint64 files = 0;
  for (const StoreFile* f : {&ft.nz_a, &ft.nt_a, &ft.pz_a, &ft.pt_a, &ft.az_a, &ft.at_a, &ft.balans})
    files += QFileInfo(f->path).size();
  auto rebuild = [&](bool refuse, long long& read) {
    fs::refuseMappings(refuse);
    ResetDolgBuf();
    const long long before = test::bytesReadSoFar();
    std::vector<double> debts;
    for (int32_t code = 1001; code <= 1006; ++code) debts.push_back(BufDolgKl(code, 30));
    read = test::bytesReadSoFar() - before;
    fs::refuseMappings(false);
    return debts;
  };
  long long readAll = 0, readMapped = 0;
  const std::vector<double> debts = rebuild(true, readAll);
  ASSERT_GE(readAll, 0) << "/proc/self/io gives no count of the bytes read";
  EXPECT_EQ(debts, (std::vector<double>{150.5, 31.5, -25, -4, -40, 47}));
  EXPECT_EQ(rebuild(false, readMapped), debts);
  EXPECT_GE(readAll, files);
  EXPECT_LT(readMapped, files / 4) << readMapped << " of " << readAll;
}

TEST_F(DebtBuffer, AgeZeroMeansTenMinutes) {
  EXPECT_DOUBLE_EQ(BufDolgKl(1001, 0), 150.5);
  {
    TypedFile<TInitOst> f(fileTable().initost);
    f.open();
    TInitOst r;
    r.setKod(1007);
    r.setSumOstR(3);
    f.append(r);
  }
  clock.advanceMs(10 * 60 * 1000);
  EXPECT_DOUBLE_EQ(BufDolgKl(1007, 0), 0);  // ten whole minutes are not past the age
  clock.advanceMs(60 * 1000);
  EXPECT_DOUBLE_EQ(BufDolgKl(1007, 0), 3);
}

TEST_F(DebtBuffer, AFailedRebuildReleasesTheLockAndKeepsTheOldBuffer) {
  EXPECT_DOUBLE_EQ(BufDolgKl(1002, 10), 31.5);
  QFile::remove(tmp.filePath("dat/nt_a.dat"));
  QDir().mkpath(tmp.filePath("dat/nt_a.dat/x"));  // cannot be read as records
  clock.advanceMs(11 * 60 * 1000);
  EXPECT_THROW(BufDolgKl(1002, 10), fs::IoError);
  EXPECT_EQ(flatStoreLockDepth(), 0);
  QDir(tmp.filePath("dat/nt_a.dat")).removeRecursively();
  // A missing file is an empty one: the sale is gone, the opening debt stays.
  EXPECT_DOUBLE_EQ(BufDolgKl(1002, 10), 10);
}

TEST_F(DebtBuffer, SqlModeTakesTheOpeningDebtsOfTheFirstOrganisation) {
  globals().FlagSQL = true;
  int asked = 0;
  setInitDolgSource([&](int32_t org) {
    asked = org;
    return std::vector<std::pair<int32_t, double>>{{1001, 5}, {1008, 2}};
  });
  EXPECT_DOUBLE_EQ(BufDolgKl(1001, 10), 5);  // initost.dat is not read
  EXPECT_DOUBLE_EQ(BufDolgKl(1008, 10), 2);
  EXPECT_DOUBLE_EQ(BufDolgKl(1002, 10), 21.5);
  EXPECT_EQ(asked, 1000);
}

Prihod_2 line(int nn, const QString& name, double kol, double czg, int group) {
  Prihod_2 l;
  l.setNn(nn);
  l.setName(name);
  l.setKol(kol);
  l.setCzg(czg);
  l.setS(static_cast<uint8_t>(group));
  return l;
}

class LineOps : public ::testing::Test {
 protected:
  void SetUp() override {
    saved = namedLists().GrupNamesLong;
    namedLists().GrupNamesLong[0].setName(QStringLiteral("Хлеб #A"));
    namedLists().GrupNamesLong[1].setName(QStringLiteral("Напитки #B"));
    namedLists().GrupNamesLong[2].setName(QStringLiteral("Бакалея"));
    header.setN(12);
    header.setDop_na(7);
  }
  void TearDown() override { namedLists().GrupNamesLong = saved; }
  void sixLines() {
    BlankBeginNkl(header, nullptr);
    BlankAddTl(line(30, QStringLiteral("Чай"), 1, 50, 2));
    BlankAddTl(line(10, QStringLiteral("Хлеб"), 2, 20, 1));
    BlankAddTl(line(30, QStringLiteral("Чай"), 3, 50, 2));
    BlankAddTl(line(30, QStringLiteral("Чай"), 1, 55, 2));
    BlankAddTl(line(20, QStringLiteral("Соль"), 5, 9, 3));
    BlankAddTl(line(10, QStringLiteral("Хлеб"), 1, 20, 1));
  }
  QStringList names() const {
    QStringList out;
    for (const TNkElem& e : *BlankContext().BlankTl)
      out << QStringLiteral("%1:%2").arg(e.tl.name()).arg(e.tl.kol());
    return out;
  }
  BlankFixture fx;
  TGrupNameLongList saved;
  Naklad_1 header;
};

TEST_F(LineOps, AnInvoiceMergedSortedByGroupMarkAndJoinedWithItsSourceWritesTheGoldenFile) {
  sixLines();
  BlankAddTlDop(line(10, QStringLiteral("Хлеб (заказ)"), 4, 20, 1));
  BlankAddTlDop(line(20, QStringLiteral("Соль (заказ)"), 6, 9, 3));
  const QString form = QStringLiteral(
      "#i:1 #КОД_Т(i):3 #НАИМЕН(i):14 #КОЛ(i):4:0 #ДОП_СЕК(i)\r\n"
      "НАЧАЛО\r\n"
      "  СЖАТЬ_ДОКУМЕНТ(0);\r\n"
      "  С = СОРТИРОВКА(11);\r\n"
      "  ЗАГРУЗИТЬ_ИСХОДНЫЙ_ДОКУМЕНТ(0);\r\n"
      "  i = 0;\r\n"
      "КОНЕЦ\r\n");
  QString text = form;
  // One output line per document line.
  text.replace(QStringLiteral("#i:1 #КОД_Т(i):3 #НАИМЕН(i):14 #КОЛ(i):4:0 #ДОП_СЕК(i)\r\n"),
               QStringLiteral("{ i = 0; ПОВТОРЯТЬ }\r\n#i:1 #КОД_Т(i):3 #НАИМЕН(i):14 #КОЛ(i):4:0 #ДОП_СЕК(i)\r\n"
                              "{ i = i + 1; ПОКА ; (i < КОЛ_СТР(0)) }\r\n"));
  const auto r = fx.run(text);
  ASSERT_TRUE(r.ok);
  EXPECT_TRUE(r.captions.isEmpty()) << r.captions.join(QLatin1Char('|')).toStdString();
  if (qEnvironmentVariableIsSet("LMW_WRITE_GOLDEN")) test::writeFile(qEnvironmentVariable("LMW_WRITE_GOLDEN"), r.out);
  EXPECT_EQ(r.out, test::readFile(test::fixturePath(QStringLiteral("print/fixtures/lineops.golden"))));
  // By hand: merged, the teas at 50 make 4 and the breads 3; ordered by the
  // groups' marks (#0 salt, #A bread, #B the teas, the tea at 55 first as
  // the exchange sort leaves it); then each goods item's order line joins
  // it, the lines sorted by code with the order's line first.
  QStringList rows;
  for (const QString& l : cp::fromCp1251(r.out).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts))
    rows << l.simplified();
  EXPECT_EQ(rows.join(QLatin1Char('\n')).toStdString(),
            QStringList({QStringLiteral("0 10 Хлеб (заказ) 4"), QStringLiteral("1 10 Хлеб 3 #A"),
                         QStringLiteral("2 20 Соль (заказ) 6"), QStringLiteral("3 20 Соль 5 #0"),
                         QStringLiteral("4 30 Чай 1 #B"), QStringLiteral("5 30 Чай 4 #B")})
                .join(QLatin1Char('\n'))
                .toStdString());
  // The columns by the form's own text: each value right-aligned in its
  // width; "#i:1" is 4 long and adds 3 blanks, "#КОД_Т(i):3" 11 adds 8,
  // "#НАИМЕН(i):14" 13 eats the blank after it, "#КОЛ(i):4:0" 11 adds 7,
  // "#ДОП_СЕК(i)" 11 as wide as its text adds the rest.
  const auto row = [](int i, int code, const QString& name, int kol, const QString& mark) {
    return QString::number(i) + QString(3 + 1, ' ') + QString::number(code).rightJustified(3) + QString(8 + 1, ' ') +
           name.rightJustified(14) + QString::number(kol).rightJustified(4) + QString(7 + 1, ' ') + mark +
           QString(11 - mark.size(), ' ');
  };
  EXPECT_EQ(cp::fromCp1251(r.out).split(QStringLiteral("\r\n")),
            (QStringList{row(0, 10, QStringLiteral("Хлеб (заказ)"), 4, QString()),
                         row(1, 10, QStringLiteral("Хлеб"), 3, "#A"),
                         row(2, 20, QStringLiteral("Соль (заказ)"), 6, QString()),
                         row(3, 20, QStringLiteral("Соль"), 5, "#0"), row(4, 30, QStringLiteral("Чай"), 1, "#B"),
                         row(5, 30, QStringLiteral("Чай"), 4, "#B"), QString(), QString(), QString()}));
}

TEST_F(LineOps, MergingKeepsDifferentPricesApartAndGroupMarksOrderTheLines) {
  sixLines();
  blank::BlankDocCommand(101);
  EXPECT_EQ(names(), (QStringList{"Чай:4", "Хлеб:3", "Чай:1", "Соль:5"}));
  BlankSortTl(11);
  QStringList marks;
  for (const TNkElem& e : *BlankContext().BlankTl) marks << e.DopSek;
  EXPECT_EQ(marks, (QStringList{"#0", "#A", "#B", "#B"}));
  const QStringList before = names();
  BlankSortTl(3);  // no such mode: unchanged
  EXPECT_EQ(names(), before);
  BlankSortTl(1);  // the exchange sort keeps no order among equal names
  EXPECT_EQ(names(), (QStringList{"Соль:5", "Хлеб:3", "Чай:1", "Чай:4"}));
  BlankSortTl(2);
  EXPECT_EQ(names(), (QStringList{"Хлеб:3", "Соль:5", "Чай:1", "Чай:4"}));
  BlankEndNkl();
}

TEST_F(LineOps, SourceLinesComeFirstAmongEqualGoods) {
  sixLines();
  BlankAddTlDop(line(10, QStringLiteral("Хлеб (заказ)"), 4, 20, 1));
  blank::BlankDocCommand(104);
  QStringList rows;
  for (const TNkElem& e : *BlankContext().BlankTl) rows << QStringLiteral("%1/%2").arg(e.tl.name()).arg(e.CodeDoc);
  // Both "Хлеб" lines find the source line: it is added once for each.
  EXPECT_EQ(rows, (QStringList{"Хлеб (заказ)/0", "Хлеб (заказ)/0", "Хлеб/1", "Хлеб/1", "Соль/1", "Чай/1", "Чай/1",
                               "Чай/1"}));
  BlankEndNkl();
  // Without a source document the command does nothing.
  header.setDop_na(0);
  sixLines();
  blank::BlankDocCommand(104);
  EXPECT_EQ(BlankContext().BlankTl->size(), 6u);
  BlankEndNkl();
}

TEST_F(LineOps, QualityCertificatesArePrintedOncePerPlainFileName) {
  globals().DirBase = fx.dir.path();
  QDir().mkpath(fx.path("QMF"));
  fx.write(QStringLiteral("QMF/M1"), "certificate\r\n");
  fx.write(QStringLiteral("secret"), "not a certificate\r\n");
  // Each print asks first (the operator says no): the questions count the prints.
  globals().PrintQ = true;
  fx.box.rec.queueAnswer(MsgResult::No);
  fx.box.rec.queueAnswer(MsgResult::No);
  BlankBeginNkl(header, nullptr);
  for (const char* code : {"M1", " M1 ", "../secret", "..\\secret", "/etc/passwd", "M2", ""}) {
    Prihod_2 l = line(1, QStringLiteral("Товар"), 1, 1, 1);
    l.setName5(QString::fromLatin1(code));
    BlankAddTl(l);
  }
  QString s;
  blank::BlankSharedStr(162, {}, s);
  BlankEndNkl();
  EXPECT_TRUE(s.isEmpty());
  ASSERT_EQ(fx.box.rec.journal.size(), 1);
  EXPECT_EQ(fx.box.rec.journal[0].text, QStringLiteral("Начать печать документа ?"));
}

TEST_F(LineOps, GroupNamesAndFlags) {
  const TGrupNameList keep = namedLists().GrupNames;
  namedLists().GrupNames[4].setNom(1);
  namedLists().GrupNames[5].setNom(-1);
  const auto flag = [](int g) {
    double v = -1;
    blank::TBlankArgs a;
    a[0].num = g;
    blank::BlankSharedNum(221, a, v);
    return v;
  };
  EXPECT_EQ(flag(5), 1);
  EXPECT_EQ(flag(6), 0);
  EXPECT_EQ(flag(0), 0);
  EXPECT_EQ(flag(201), 0);
  namedLists().GrupNames = keep;
  EXPECT_EQ(GrupLongName(2), QStringLiteral("Напитки #B"));
  EXPECT_TRUE(GrupLongName(201).isEmpty());
}

}  // namespace
}  // namespace lmw

namespace lmw {
namespace {

TListPrice priceRow(int code, double kol) {
  TListPrice r;
  r.raw.setR48(0, code);
  r.raw.setR48(6, kol);
  return r;
}

TEST(BeerReplacement, OnlyAReplacementInStockIsNamed) {
  test::BlankFixture fx;
  globals().DirCommon = fx.dir.path();
  fx.write(QStringLiteral("replace_viro.ini"), "[Viro]\r\n101= 202 \r\n103=204\r\n105=\r\n");
  BlankBeginPrice(QStringLiteral("Прайс"), false, 0, 1, 1, 1);
  for (const auto& [code, kol] : {std::pair{101, 1.0}, {202, 5.0}, {103, 2.0}, {204, 0.0}, {105, 3.0}})
    BlankAddPriceElem(priceRow(code, kol));
  BlankSetViroReplace();
  QStringList texts;
  for (const TPriceElem& e : *BlankContext().BlankTlPrice) texts << e.StReplaceViro;
  EXPECT_EQ(texts, (QStringList{"Пиво {3};202;", ";;", ";;", ";;", ";;"}));
  const auto str = [](int code, double x) {
    blank::TBlankArgs a;
    a[0].num = x;
    QString s;
    blank::BlankSharedStr(code, a, s);
    return s;
  };
  EXPECT_EQ(str(244, 103), QStringLiteral("Пиво {3};204;"));  // by code alone, stock not asked
  EXPECT_EQ(str(244, 999), QStringLiteral(";;"));
  EXPECT_EQ(str(248, 0), QStringLiteral("Пиво {3};202;"));
  EXPECT_EQ(str(248, 9), QStringLiteral(";;"));
  BlankEndPrice();
  EXPECT_EQ(str(244, 101), QStringLiteral(";;"));  // not a price list
}

}  // namespace
}  // namespace lmw
