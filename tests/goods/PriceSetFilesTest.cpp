// Price-list files, names, markups and the goods merged by code.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <algorithm>
#include <cstring>
#include <vector>

#include "base/Globals.h"
#include "goods/price/PriceSetExport.h"
#include "goods/price/PriceSetFiles.h"
#include "goods/price/PriceSetReport.h"
#include "platform/report/Report.h"
#include "store/NamedLists.h"
#include "store/FileTable.h"
#include "support/StoreFixture.h"
#include "store/StockRecords.h"
#include "store/TypedFile.h"
#include "platform/fs/IoError.h"
#include "support/TestUtil.h"

using namespace lmw;
using namespace lmw::goods;

namespace {

// n rows of 206 bytes with every byte in use, Cen2, Cen3 and DopCen2 too.
QByteArray priceBytes(int n) {
  QByteArray out;
  for (int r = 0; r < n; ++r) {
    TPrice p;
    for (int i = 0; i < 206; ++i) p.data()[i] = static_cast<unsigned char>((i * 7 + r * 13) & 0xFF);
    p.setNN(1000 + r);
    p.setName(QStringLiteral("Строка %1").arg(r));
    out.append(reinterpret_cast<const char*>(p.data()), 206);
  }
  return out;
}

}  // namespace

TEST(PriceSetFiles, AFileLoadsAndSavesByteIdentical) {
  test::StoreFolder s(10);
  EnsurePriceSetDirs();
  const QByteArray bytes = priceBytes(5);
  test::writeFile(PriceSetPath("Опт"), bytes);
  const std::vector<TPriceRec> rows = LoadPriceSetFile(PriceSetPath("Опт"));
  ASSERT_EQ(rows.size(), 5u);
  EXPECT_EQ(rows[3].Rec.NN(), 1003);
  const QDateTime at(QDate(2026, 3, 4), QTime(9, 5));
  SavePriceSetFile("Опт", rows, 7, at);
  EXPECT_EQ(test::readFile(PriceSetPath("Опт")), bytes);
  const QString arh = PriceSetArhDir() + "/Опт.prc/2026-03-04_09-05_7.prc";
  EXPECT_EQ(PriceSetArchivePath("Опт", 7, at), arh);
  EXPECT_EQ(test::readFile(arh), bytes);
  // An empty list is a file of length 0.
  SavePriceSetFile("Опт", {}, 7, at);
  EXPECT_EQ(QFile(PriceSetPath("Опт")).size(), 0);
  EXPECT_EQ(QFile(arh).size(), 0);  // the same minute overwrites its copy
  EXPECT_EQ(ListPriceSetNames(), QStringList{"Опт"});
}

TEST(PriceSetFiles, NewAndCopyNames) {
  QStringList names;
  names << NextNewPriceSetName(names);
  names << NextNewPriceSetName(names);
  EXPECT_EQ(names, (QStringList{"Новый прайс-лист", "Новый прайс-лист 1"}));
  const QString c1 = NextCopyPriceSetName(names, "X");
  EXPECT_EQ(c1, "X копия ");
  names << c1;
  EXPECT_EQ(NextCopyPriceSetName(names, "X"), "X копия 1");
}

TEST(PriceSetFiles, RenameRefusesPathsAndExistingNames) {
  test::StoreFolder s(10);
  EnsurePriceSetDirs();
  test::writeFile(PriceSetPath("A"), {});
  test::writeFile(PriceSetPath("B"), {});
  for (const QString& bad : {QString("../x"), QString("a/b"), QString("a\\b"), QString("c:d"), QString("a\tb"),
                             QString(""), QString("B")})
    EXPECT_FALSE(RenamePriceSet("A", bad)) << bad.toStdString();
  EXPECT_TRUE(QFile::exists(PriceSetPath("A")));
  EXPECT_TRUE(RenamePriceSet("A", "Розница"));
  EXPECT_TRUE(QFile::exists(PriceSetPath("Розница")));
  EXPECT_FALSE(QFile::exists(PriceSetPath("A")));
}

TEST(PriceSetFiles, MarkupRoundsIntoTheCurrentColumnOnly) {
  std::vector<TPriceRec> rows(1);
  rows[0].Rec.setCen1(95.40);
  PriceSetApplyMarkup(rows, 3, 10, 0, PriceSetRoundDigits(2));
  EXPECT_DOUBLE_EQ(rows[0].Rec.Cen1(), 105);
  rows[0].Rec.setCen1(95.40);
  PriceSetApplyMarkup(rows, 10, 10, 0, PriceSetRoundDigits(2));
  EXPECT_DOUBLE_EQ(rows[0].Rec.DopCen(7), 105);
  PriceSetApplyMarkup(rows, 2, 10, 0, 0);
  EXPECT_NEAR(rows[0].Rec.Cen1(), 95.40, 1e-9);
  EXPECT_DOUBLE_EQ(rows[0].Rec.Kol(), 0);
}

// Batches fed from the last record down: one item per code in first-found
// order, the stock summed, a stocked batch giving its prices.
TEST(PriceSetFiles, GoodsMergeByCode) {
  PriceSetGoodsMerge m(0);
  auto b = [](double model, double price) {
    Baz x;
    x.setModel(model);
    x.setP_c(price);
    return x;
  };
  m.add(b(1002, 10), 3, 5);
  m.add(b(1001, 5), 1, 4);
  m.add(b(1002, 12), 2, 3);
  m.add(b(1002, 11), 0, 2);
  ASSERT_EQ(m.items().size(), 2u);
  EXPECT_EQ(m.items()[0].b.model(), 1002);
  EXPECT_DOUBLE_EQ(m.items()[0].b.kl(), 5);
  EXPECT_DOUBLE_EQ(m.items()[0].b.p_c(), 12);
  EXPECT_DOUBLE_EQ(m.items()[0].CenSel, 12);
  EXPECT_EQ(PriceSetKindHeading(12), "Учет.цена 2");
}

TEST(PriceSetFiles, StoreGoodsLoadFromTheLastRecordDown) {
  test::StoreFolder s(3);
  TypedFile<Baz> baza(fileTable().baza);
  TypedFile<Kcc> kcc(fileTable().b_kcc);
  baza.rewrite();
  kcc.rewrite();
  // Record 0 is the goods base's head record, with the first stock block.
  for (int i = 0; i < 4; ++i) {
    Baz b;
    if (i > 0) {
      b.setModel(1001);
      b.setP_c(9 + i);
    }
    b.setUk(i * 4);
    baza.append(b);
    for (int k = 0; k < 4; ++k) {
      Kcc r;
      if (k == 1) r.setKol(i == 0 ? 50 : i);
      kcc.append(r);
    }
  }
  baza.close();
  kcc.close();
  const std::vector<TBzElem> g = LoadPriceSetGoods(1, 0);
  ASSERT_EQ(g.size(), 1u);  // the head record is no goods item
  EXPECT_DOUBLE_EQ(g[0].b.model(), 1001);
  EXPECT_DOUBLE_EQ(g[0].b.kl(), 6);
  EXPECT_DOUBLE_EQ(g[0].b.p_c(), 10);  // the last stocked batch read is record 1
  EXPECT_EQ(g[0].Nom, 3);
}

namespace {

// A store of n cards of 101 stock slots, three batches a code; the blocks lie
// in card order but for every 97th card, whose block is swapped with the one
// of the card 40 before it (a walk from the end meets them out of order).
void writeGoodsStore(int n) {
  TypedFile<Baz> baza(fileTable().baza);
  TypedFile<Kcc> kcc(fileTable().b_kcc);
  baza.rewrite();
  kcc.rewrite();
  std::vector<int32_t> block(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i) block[size_t(i)] = i;
  for (int i = 40; i < n; i += 97) std::swap(block[size_t(i)], block[size_t(i - 40)]);
  for (int i = 0; i < n; ++i) {
    Baz b;  // record 0: the head record
    if (i > 0) b.setModel(1001 + i / 3);
    b.setName(QStringLiteral("Товар %1").arg((i * 7919) % 1000));
    b.setP_c(10 + i % 7);
    b.setUk(block[size_t(i)] * 101);
    baza.append(b);
  }
  std::vector<Kcc> recs(101);
  for (int i = 0; i < n; ++i) {
    for (int k = 0; k < 101; ++k) {
      recs[size_t(k)] = Kcc{};
      if ((i + k) % 5 == 0) recs[size_t(k)].setKol((i % 4) + k * 0.25);
    }
    kcc.file().writeMany(qint64(i) * 101, 101, recs[0].data());
  }
}

// The goods as a card and a single stock read at a time make them.
std::vector<TBzElem> goodsCardByCard(int sh, int kind) {
  PriceSetGoodsMerge m(kind);
  TypedFile<Baz> baza(fileTable().baza);
  KccFile kcc = KccFile::live();
  baza.open();
  kcc.open();
  for (qint64 i = baza.count() - 1; i >= 1; --i) {
    const Baz b = baza.read(i);
    m.add(b, kcc.ReadKccKol(sh, b.uk()), static_cast<int>(i));
  }
  return std::move(m.items());
}

void expectSameGoods(const std::vector<TBzElem>& got, const std::vector<TBzElem>& want) {
  ASSERT_EQ(got.size(), want.size());
  for (size_t i = 0; i < got.size(); ++i) {
    ASSERT_EQ(std::memcmp(got[i].b.data(), want[i].b.data(), Baz::kSize), 0) << "item " << i;
    EXPECT_EQ(got[i].Nom, want[i].Nom) << "item " << i;
    EXPECT_EQ(got[i].CenSel, want[i].CenSel) << "item " << i;
    EXPECT_EQ(got[i].DadezName(), want[i].DadezName()) << "item " << i;
  }
}

}  // namespace

// One kept list loaded again over stores of other sizes (past the blocks the
// loader reads at a time, and short ones after a long one) holds what a load
// card by card gives, for one account and for all of them.
TEST(PriceSetFiles, AKeptListLoadedAgainHoldsWhatAFreshLoadGives) {
  test::StoreFolder s(100);
  std::vector<TBzElem> kept;
  size_t room = 0;
  for (int n : {3000, 20, 700, 1, 2500}) {
    writeGoodsStore(n);
    for (int sh : {1, -1, 100}) {
      SCOPED_TRACE(testing::Message() << n << " cards, account " << sh);
      const std::vector<TBzElem> want = goodsCardByCard(sh, 0);
      LoadPriceSetGoods(sh, 0, kept);
      expectSameGoods(kept, want);
      expectSameGoods(LoadPriceSetGoods(sh, 0), want);
      // The room of the largest load so far is kept, no more.
      room = std::max(room, kept.capacity());
      EXPECT_LE(kept.capacity(), size_t(3000));
    }
  }
  EXPECT_EQ(room, size_t(3000));
}

// A card whose block lies past the end of the stock file stops the load
// with the file's error, and the kept list is left empty.
TEST(PriceSetFiles, ALoadCutShortLeavesTheKeptListEmpty) {
  test::StoreFolder s(100);
  writeGoodsStore(300);
  std::vector<TBzElem> kept;
  LoadPriceSetGoods(1, 0, kept);
  ASSERT_FALSE(kept.empty());
  {
    // Not one of the last cards: a block missing at the end is taken for
    // one lost by a power cut, and made again by the store's lock.
    TypedFile<Baz> baza(fileTable().baza);
    baza.open();
    Baz b = baza.read(100);
    b.setUk(400 * 101);
    baza.write(100, b);
  }
  EXPECT_THROW(LoadPriceSetGoods(1, 0, kept), fs::IoError);
  EXPECT_TRUE(kept.empty());
}

// Rows of groups 3, 3, 5: two headings with no price, units or quantity.
TEST(PriceSetReport, GroupHeadingsGoBeforeEachRunOfAGroup) {
  test::StoreFolder s(10);
  namedLists().GrupNames[2].setName("Молочное");
  namedLists().GrupNames[4].setName("Хлеб");
  std::vector<TPriceRec> rows(3);
  const int groups[] = {3, 3, 5};
  for (int i = 0; i < 3; ++i) {
    rows[static_cast<size_t>(i)].Rec.setNN(1001 + i);
    rows[static_cast<size_t>(i)].Rec.setGr(static_cast<uint8_t>(groups[i]));
    rows[static_cast<size_t>(i)].Rec.setName(QStringLiteral("Товар %1").arg(i));
    rows[static_cast<size_t>(i)].Rec.setCen1(10 + i);
    rows[static_cast<size_t>(i)].Rec.setKol(i);  // the first has none
  }
  const std::vector<TPriceRec> all = PriceSetReportRows(rows, true, true);
  ASSERT_EQ(all.size(), 5u);
  EXPECT_EQ(all[0].Rec.NN(), 3);
  EXPECT_EQ(PriceSetReportField(all[0], "name"), "<b><u>Молочное</u></b>");
  EXPECT_EQ(PriceSetReportField(all[0], "cen"), "");
  EXPECT_EQ(all[3].Rec.NN(), 5);
  EXPECT_EQ(PriceSetReportRows(rows, false, false).size(), 2u);
  EXPECT_EQ(PriceSetAccountLine(7), ";;;;;;;;;;;7;;;;");

  auto r = MakePriceSetReport(rows, true, true, true);
  ASSERT_TRUE(r->prepare()) << r->lastError().toStdString();
  QStringList texts;
  for (const auto& item : r->prepared().pages[0].items) texts << item.text;
  EXPECT_TRUE(texts.contains("Молочное"));
  EXPECT_TRUE(texts.contains("Хлеб"));
  EXPECT_TRUE(texts.contains("Ост, кол-во"));
  QTemporaryDir dir;
  const QString pdf = dir.path() + "/p.pdf";
  ASSERT_TRUE(r->exportTo(report::ExportFormat::Pdf, pdf)) << r->lastError().toStdString();
  if (QFile::exists("/usr/bin/pdftotext")) {
    QProcess p;
    p.start("/usr/bin/pdftotext", {pdf, "-"});
    ASSERT_TRUE(p.waitForFinished(30000));
    const QString text = QString::fromUtf8(p.readAllStandardOutput());
    EXPECT_TRUE(text.contains("Молочное")) << text.toStdString();
    EXPECT_TRUE(text.contains("Хлеб"));
  }
}

// A handheld file made from view lines: 19 Baza fields, the account in DopInfo10.
TEST(PriceSetReport, TheHandheldFileCarriesTheRowsAndTheAccount) {
  test::StoreFolder s(10);
  const QString t = globals().DirTemp;
  PriceSetWriteHandheld({"Молоко;12;45.50;"}, 7, t + "/price2.t", t + "/price2_a.t", t + "/price2.zz", false);
  const QByteArray xml = test::readFile(t + "/price2.zz");
  EXPECT_TRUE(xml.startsWith("<?xml version=\"1.0\" standalone=\"yes\"?>"));
  EXPECT_TRUE(xml.contains("<Name>Молоко</Name>"));
  EXPECT_TRUE(xml.contains("<Cen>45.50</Cen>"));
  EXPECT_TRUE(xml.contains("<DopInfo10>7</DopInfo10>"));
  if (QFile::exists("/usr/bin/xmllint")) {
    QProcess p;
    p.start("/usr/bin/xmllint", {"--noout", t + "/price2.zz"});
    ASSERT_TRUE(p.waitForFinished(30000));
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
  }
}

// A profile's handheld file lands in the destination's price-list folder.
TEST(PriceSetReport, ExportInPPCMovesTheFileIntoThePriceListFolder) {
  test::StoreFolder s(10);
  EnsurePriceSetDirs();
  TPrice p;
  p.setNN(1001);
  p.setName("Сыр");
  p.setCen1(5);
  test::writeFile(PriceSetPath("Опт"), QByteArray(reinterpret_cast<const char*>(p.data()), 206));
  Baz b;
  b.setModel(1001);
  b.setKl(9);
  b.setName("Сыр твёрдый");
  std::vector<TBzElem> goods{TBzElem::Create05(b, false, 0)};
  QTemporaryDir dest;
  ExportInPPC(PriceSetPath("Опт"), "opt.zz", QString(), dest.path(), 3, goods);
  const QByteArray xml = test::readFile(dest.path() + "/Прайс_листы/opt.zz");
  EXPECT_TRUE(xml.contains("<Name>Сыр твёрдый</Name>")) << xml.toStdString();
  EXPECT_TRUE(xml.contains("<OstKol>9.000</OstKol>"));
  EXPECT_TRUE(xml.contains("<DopInfo10>3</DopInfo10>"));
}
