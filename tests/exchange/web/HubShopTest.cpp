// A shop's side of the chain exchange on a temporary data folder and a
// loopback hub: the state of the receipts made from received documents, the
// stock file byte for byte and its send, the prepayments sent while recent,
// and the stock comparison against an account.
#include <gtest/gtest.h>

#include <QDate>
#include <QDateTime>
#include <limits>
#include <mutex>
#include <set>
#include <string_view>
#include <thread>
#include <vector>
#include <QBuffer>
#include <QFile>
#include <QFileInfo>

#include "base/text/CodePage.h"
#include "base/Globals.h"
#include "base/text/StrUtils.h"
#include "exchange/web/WebStorage.h"
#include "exchange/web/post/HubDocIn.h"
#include "exchange/web/post/HubOst.h"
#include "exchange/web/post/ServicePost.h"
#include "model/ModelTestUtil.h"
#include "model/journals/RecordsJournal.h"
#include "platform/HttpLoopback.h"
#include "platform/sys/Clock.h"
#include "platform/sys/KeptThreads.h"
#include "store/Documents.h"
#include "store/FileTable.h"
#include "store/records/RecordsGoods.h"
#include "store/TypedFile.h"
#include "support/HeapMallocs.h"
#include "support/StoreFixture.h"
#include "support/WhereTheyLie.h"

namespace lmw::test {
namespace {

struct Card {
  double code;
  QString name, name6;
  double price;
  std::map<int, double> stock;  // account → quantity
};

void writeCards(const std::vector<Card>& cards) {
  TypedFile<Baz> baza(fileTable().baza);
  TypedFile<Kcc> kcc(fileTable().b_kcc);
  baza.rewrite();
  kcc.rewrite();
  std::vector<Card> all{{0, QString(), QString(), 0, {}}};
  all.insert(all.end(), cards.begin(), cards.end());
  for (const Card& c : all) {
    Baz b;
    b.setModel(c.code);
    b.setName(c.name);
    b.setName6(c.name6);
    b.setP_c(c.price);
    b.setUk(int32_t(kcc.count()));
    baza.append(b);
    for (int a = 0; a <= globals().KSMax; ++a) {
      Kcc k;
      if (auto it = c.stock.find(a); it != c.stock.end()) k.setKol(it->second);
      kcc.append(k);
    }
  }
  baza.close();
  kcc.close();
}

class HubShop : public ::testing::Test {
 protected:
  StoreFolder folder{10};
  sys::ScopedManualTime time{QDateTime(QDate(2026, 12, 10), QTime(12, 0))};
  QStringList protocol;
  void SetUp() override {
    globals().DiscountShopCode = QStringLiteral("М01");
    globals().DiscountRoot = false;
    globals().UseServerR = false;
    globals().BuildNumber = QStringLiteral("4321");
  }
  void serve(LoopbackHttp& hub) { globals().DiscountServer = hub.host(); }
  std::function<void(const QString&)> into() {
    return [this](const QString& l) { protocol << l; };
  }
};

// A receipt made from a received document, as the receipt window saves it.
void writeReceipt(int32_t n, int32_t docN, TDateTime saved, bool posted, std::vector<std::pair<double, double>> lines) {
  TypedFile<Prihod_1> pz(fileTable().pz_a);
  TypedFile<Prihod_2> pt(fileTable().pt_a);
  if (!pz.tryOpen()) pz.rewrite();
  if (!pt.tryOpen()) pt.rewrite();
  Prihod_1 z;
  z.setN(n);
  z.setDop_sf_n(docN);
  z.setDop_nk_n(docN);
  z.setS_time(saved);
  z.setF1(posted);
  z.setF2(true);
  std::vector<Prihod_2> rows;
  for (auto [kol, cen] : lines) {
    Prihod_2 t;
    t.setKol(kol);
    t.setCen(cen);
    rows.push_back(t);
  }
  AppendDocumentAsIs(pz, pt, z, rows);
  pz.close();
  pt.close();
}

TEST_F(HubShop, TheReceiptSavedLastReportsWhatBecameOfADocument) {
  const TDateTime day = fromQDate(QDate(2026, 12, 9));
  writeReceipt(31, 58, day + 0.5, false, {{2, 100}, {1, 50}});
  writeReceipt(32, 58, day + 0.7, true, {{3, 100}});   // saved later: it tells
  writeReceipt(30, 58, day + 0.6, false, {{9, 9}});     // saved in between, written after
  writeReceipt(33, 0, day + 0.9, true, {{1, 1}});       // made from no document
  writeReceipt(34, 9, day + 0.1, false, {{1.5, 10}});
  LoopbackHttp hub({{200, "ok"}});
  serve(hub);
  web::ServicePost post;
  web::THubDocIn in(post, into());
  std::vector<TRecDocHub> docs(2);
  docs[0].DocN = 58;
  docs[1].DocN = 9;
  ASSERT_TRUE(in.SendDocInStatus(docs));
  EXPECT_EQ(docs[0].DocN_tt, 32);
  EXPECT_EQ(docs[0].DocStatus_tt, 1);
  EXPECT_DOUBLE_EQ(docs[0].DocSum_tt, 300);
  EXPECT_EQ(docs[1].DocN_tt, 34);
  EXPECT_TRUE(protocol.contains(QStringLiteral("ok Ok.")));
  const HttpSeen s = hub.seen().at(0);
  // Keyed by the number as text: "58" before "9".
  EXPECT_EQ(s.names(), (QList<QByteArray>{"sel_code", "action", "_rec[0][doc_n]", "_rec[0][doc_n_tt]",
                                          "_rec[0][doc_status_tt]", "_rec[0][doc_sum_tt]", "_rec[1][doc_n]",
                                          "_rec[1][doc_n_tt]", "_rec[1][doc_status_tt]", "_rec[1][doc_sum_tt]"}));
  EXPECT_EQ(s.part("sel_code")->data, cp::toCp1251(QStringLiteral("М01")));
  EXPECT_EQ(s.part("action")->data, "insert_status");
  EXPECT_EQ(s.part("_rec[0][doc_n]")->data, "58");
  EXPECT_EQ(s.part("_rec[0][doc_n_tt]")->data, "32");
  EXPECT_EQ(s.part("_rec[0][doc_status_tt]")->data, "1");
  EXPECT_EQ(s.part("_rec[0][doc_sum_tt]")->data, "      300.00000");
  EXPECT_EQ(s.part("_rec[1][doc_sum_tt]")->data, "       15.00000");
}

TEST_F(HubShop, ADocumentIsRefusedOnceItsReceiptIsPosted) {
  struct {
    int type;
    QString icode, pcode;
    int n, st, ni, sti, np, stp;
    bool refused;
  } cases[] = {
      {1, "", "М01", 12, 1, 0, 0, 0, 0, true},
      {1, "", "М01", 12, 0, 0, 0, 0, 0, false},  // received, not posted
      {2, "М01", "", 0, 0, 0, 0, 0, 0, false},
      {4, "М01", "М02", 0, 0, 5, 1, 0, 0, true},   // this shop gave it and posted
      {4, "М01", "М02", 0, 0, 0, 0, 5, 1, false},  // the other shop posted its side
      {4, "М02", "М01", 0, 0, 0, 0, 5, 1, true},
      {4, "М02", "М01", 9, 1, 0, 0, 0, 0, false},  // a move counts by its two sides only
  };
  for (const auto& c : cases) {
    TRecDocHub d;
    d.DocType = c.type;
    d.ICode = c.icode;
    d.PCode = c.pcode;
    d.DocN_tt = c.n;
    d.DocStatus_tt = c.st;
    d.DocN_tt_i = c.ni;
    d.DocStatus_tt_i = c.sti;
    d.DocN_tt_p = c.np;
    d.DocStatus_tt_p = c.stp;
    EXPECT_EQ(web::THubDocIn::DocInProcessed(d), c.refused) << c.type << " " << c.icode.toStdString();
  }
}

TEST_F(HubShop, TheStockFileByteForByteAndItsSend) {
  writeCards({{999, QStringLiteral("Пакет"), QString(), 1, {{0, 5}}},  // below 1000: never sent
              {1001, QStringLiteral("Чай; \"зеленый\"___  "), QStringLiteral(" 4600001 "), 150.5, {{0, 2.6}, {3, -1}}},
              {1002, QStringLiteral("Kофе"), QString(), 99.999, {{10, 7}}},
              {1003, QStringLiteral("Сахар"), QString(), 50, {}}});
  LoopbackHttp hub({{200, "1"}});
  serve(hub);
  web::ServicePost post;
  web::THubOst ost(post, into());
  ASSERT_TRUE(ost.SendOstToSrever(true));
  EXPECT_EQ(protocol, (QStringList{QStringLiteral("Подготовка остатков для отправки на сервер."),
                                   QStringLiteral("Подготовка остатков завершена."),
                                   QStringLiteral("Начало отправки данных."),
                                   QStringLiteral("Остатки отправлены на сервер.")}));
  QFile f(web::THubOst::TempFile());
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  const QByteArray file = f.readAll();
  const QByteArray expected = cp::toCp1251(QStringLiteral(
      "Чай  \"зеленый\";ЧАЙ  \"ЗЕЛЕНЫЙ\";0;М01;3;150.50;1001;4600001;\r\n"
      "Чай  \"зеленый\";ЧАЙ  \"ЗЕЛЕНЫЙ\";3;М01;-1;150.50;1001;4600001;\r\n"
      "Kофе;KОФЕ;10;М01;7;100.00;1002;;\r\n"));
  EXPECT_EQ(file, expected) << file.toStdString();
  const HttpSeen s = hub.seen().at(0);
  EXPECT_EQ(s.path, "/save-ost.php");
  EXPECT_EQ(s.names(), (QList<QByteArray>{"file", "action", "shop_code", "flag_auto", "build_num", "userfile"}));
  EXPECT_EQ(s.part("file")->data, "ost.zz");
  EXPECT_EQ(s.part("action")->data, "save-ost");
  EXPECT_EQ(s.part("flag_auto")->data, "1");
  EXPECT_EQ(s.part("build_num")->data, "4321");
  EXPECT_EQ(s.part("build_num")->contentType, "text/plain; charset=windows-1251");
  EXPECT_EQ(s.part("userfile")->contentType, "application/octet-stream");
  EXPECT_EQ(s.part("userfile")->fileName, "ost.zz");
  EXPECT_EQ(s.part("userfile")->data, expected);

  // The central office sends none; a refused post says so.
  protocol.clear();
  LoopbackHttp down({{500, "no"}});
  serve(down);
  web::ServicePost post2;  // after its hub: the hub's stop waits for no kept connection
  web::THubOst ost2(post2, into());
  EXPECT_FALSE(ost2.SendOstToSrever(false));
  EXPECT_EQ(protocol.last(), QStringLiteral("Ошибка при отправке остатков на сервер."));
  EXPECT_EQ(down.seen().at(0).part("flag_auto")->data, "0");
  protocol.clear();
  globals().DiscountRoot = true;
  EXPECT_FALSE(ost2.SendOstToSrever(false));
  EXPECT_TRUE(protocol.isEmpty());
}

// The stock file looks at the cards and their stock records where the
// store's mappings hold them: a second run reads far less than the two files
// hold, and writes what a run with mappings refused writes.
TEST_F(HubShop, TheStockFileLooksAtTheCardsAndTheirStockWhereTheyLie) {
  std::vector<Card> cards;
  for (int i = 0; i < 300; ++i)
    cards.push_back({double(1001 + i), QStringLiteral("Товар %1").arg(i), QString(), 10.0 + i % 7,
                     i % 10 == 0 ? std::map<int, double>{{i % 11, 1.0 + i % 4}} : std::map<int, double>{}});
  writeCards(cards);
  const qint64 filesBytes = QFileInfo(fileTable().baza.path).size() + QFileInfo(fileTable().b_kcc.path).size();
  const QString path = globals().DirTemp + QStringLiteral("/ost-where.zz");
  auto run = [&] {
    if (!web::webStorage().WriteOstFile(path, QStringLiteral("М01"))) return std::string("not written");
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return std::string("not read");
    return f.readAll().toStdString();
  };
  const std::string file = expectLooksWhereTheyLie(filesBytes, run);
  EXPECT_EQ(QByteArray::fromStdString(file).count('\n'), 30);
  EXPECT_EQ(file.substr(0, file.find('\r')), cp::toCp1251(QStringLiteral("Товар 0;ТОВАР 0;0;М01;1;10.00;1001;;")).toStdString());
}

TEST(HubText, TheStockFilesTextsAreTheHubCleaningOfEveryCharacter) {
  // Every byte of the code page alone, between letters, at both ends, with
  // padding; and the barcode's trim of blanks (a no-break space included).
  std::vector<QByteArray> texts;
  for (int c = 0; c < 256; ++c) {
    const QByteArray ch(1, char(c));
    texts.push_back(ch);
    texts.push_back("a" + ch + "b");
    texts.push_back(ch + "x" + ch);
    texts.push_back("x" + ch + "__  ");
  }
  texts.push_back(QByteArray("\xA0 12;34 \xA0"));
  texts.push_back(QByteArray("\x01\xA0X_"));
  texts.push_back(QByteArray(300, 'z'));
  for (const QByteArray& t : texts) {
    const QString s = cp::fromCp1251(t);
    EXPECT_EQ(web::HubText1251(t, false, false), cp::toCp1251(CleanStrHub(s))) << t.toHex().toStdString();
    EXPECT_EQ(web::HubText1251(t, false, true), cp::toCp1251(CleanStrHub(s).toUpper())) << t.toHex().toStdString();
    EXPECT_EQ(web::HubText1251(t, true, false), cp::toCp1251(CleanStrHub(s.trimmed()))) << t.toHex().toStdString();
  }
}

TEST_F(HubShop, AnAccountsStockIsItsCardsWithTheirNamesCleanedAsTheHubCleans) {
  writeCards({{1001, QStringLiteral("  ;Чай;_ "), QString(), 150, {{2, 3}}},
              {1002, QStringLiteral("\tКофе «Экстра»_ _"), QString(), 200, {{2, -1.5}, {1, 7}}},
              {1003, QStringLiteral("Сахар"), QString(), 50, {{1, 4}}},  // none on account 2
              {1004, QStringLiteral("Соль"), QString(), 20, {{1, 5}, {2, 6}}}});
  {
    // The last card's stock block cut short after its account 1.
    QFile kcc(fileTable().b_kcc.path);
    ASSERT_TRUE(kcc.resize(kcc.size() - qint64(Kcc::kSize) * (globals().KSMax + 1 - 2)));
  }
  const std::vector<web::TOstLocal> two = web::webStorage().AccountStock(2);
  ASSERT_EQ(two.size(), 2u);
  EXPECT_EQ(two[0].name, QStringLiteral(" Чай "));
  EXPECT_DOUBLE_EQ(two[0].kol, 3);
  EXPECT_DOUBLE_EQ(two[0].cen, 150);
  EXPECT_EQ(two[1].name, QStringLiteral("Кофе  Экстра "));
  EXPECT_DOUBLE_EQ(two[1].kol, -1.5);
  const std::vector<web::TOstLocal> one = web::webStorage().AccountStock(1);
  ASSERT_EQ(one.size(), 3u);
  EXPECT_EQ(one[2].name, QStringLiteral("Соль"));
  EXPECT_DOUBLE_EQ(one[2].kol, 5);
}

// An account's stock over many cards makes its names in shared blocks, a
// few allocations in all rather than one a card; each name is its card's,
// and a name the cleaning leaves nothing of is the empty text.
TEST_F(HubShop, AnAccountsStockOfManyCardsTakesAFewBlocksForItsNames) {
  constexpr int kCards = 3000;
  std::vector<Card> cards;
  for (int i = 0; i < kCards; ++i)
    cards.push_back({double(1001 + i), i == 5 ? QStringLiteral(" _ ") : QStringLiteral("Товар %1").arg(i), QString(),
                     10, {{2, double(1 + i % 4)}}});
  writeCards(cards);
  // The first read makes the cleaning's tables, once a process.
  std::vector<web::TOstLocal> two = web::webStorage().AccountStock(2);
  const long mallocs = heap::mallocsOf([&] { two = web::webStorage().AccountStock(2); });
  ASSERT_EQ(two.size(), size_t(kCards));
  for (int i = 0; i < kCards; ++i) {
    ASSERT_EQ(two[size_t(i)].name, i == 5 ? QStringLiteral("") : QStringLiteral("Товар %1").arg(i)) << i;
    ASSERT_DOUBLE_EQ(two[size_t(i)].kol, 1 + i % 4) << i;
  }
  EXPECT_FALSE(two[5].name.isNull());
  EXPECT_LT(mallocs, kCards / 10) << mallocs;
}

TRecAvans avans(const char* id, TDateTime status, double sum) {
  TRecAvans a;
  a.setInd(7);
  a.setID(QString::fromLatin1(id));
  a.setSCode(QStringLiteral("М01"));
  a.setDocDat(std::trunc(status));
  a.setNameT(QStringLiteral("Торт «Наполеон»"));
  a.setFio(QStringLiteral("Иванова"));
  a.setTel(QStringLiteral("+7 900"));
  a.setDatStatus(status);
  a.setDatPrint(status);
  a.setDatCheck(status);
  a.setKol(1);
  a.setSumAvans(sum);
  a.setSum1(sum * 2);
  a.setDatPost(std::trunc(status) + 31);
  return a;
}

TEST_F(HubShop, PrepaymentsFewerThanThirtyDaysOldGoOutUntilTheFirstFailure) {
  const TDateTime now = fromQDateTime(sys::clock().now());
  {
    TypedFile<TRecAvans> f(fileTable().mavans);
    f.rewrite();
    f.append(avans("A", now - 1, 500));
    f.append(avans("OLD", now - 30, 100));  // exactly 30 days: not sent
    f.append(avans("B", now - 29.9, 700));
    f.append(avans("C", now - 2, 900));
    f.close();
  }
  LoopbackHttp hub({{200, "1"}, {500, ""}});
  serve(hub);
  web::ServicePost post;
  web::THubOst ost(post, into());
  protocol << QStringLiteral("старая строка");
  ost.clearProtocol = [this] { protocol.clear(); };
  EXPECT_FALSE(ost.SendAvansToSrever());
  const auto seen = hub.seen();
  ASSERT_EQ(seen.size(), 2u);  // the 500 on the second stops the send
  EXPECT_EQ(seen[0].part("ID")->data, "A");
  EXPECT_EQ(seen[1].part("ID")->data, "B");
  EXPECT_EQ(seen[0].names(),
            (QList<QByteArray>{"action", "Ind", "ID", "SCode", "FlagDel", "DocDat", "NameT", "Fio", "Tel", "FlagPrint",
                               "FlagCheck", "DatPrint", "DatCheck", "Status", "DatStatus", "OperCode", "Kol", "Sum1",
                               "Sum2", "SumAvans", "DatPost"}));
  EXPECT_EQ(seen[0].part("action")->data, "insert_avans");
  EXPECT_EQ(seen[0].part("NameT")->data, cp::toCp1251(QStringLiteral("Торт «Наполеон»")));
  EXPECT_EQ(seen[0].part("DatStatus")->data, "2026-12-09 12:00:00");
  EXPECT_EQ(seen[0].part("DocDat")->data, "2026-12-09");
  EXPECT_EQ(seen[0].part("SumAvans")->data, "500.00");
  EXPECT_EQ(seen[0].part("Sum1")->data, "1000.00");
  EXPECT_EQ(seen[0].part("FlagDel")->data, "0");
  EXPECT_EQ(protocol.first(), QStringLiteral("*** Начало отправки."));
  EXPECT_TRUE(protocol.contains(web::ConnectionMessage()));
  EXPECT_EQ(protocol.last(), QStringLiteral("*** Отправка завершена."));
}

TEST_F(HubShop, TheComparisonMergesTheServerAndTheAccountByNameAndPrice) {
  writeCards({{1001, QStringLiteral("Чай"), QString(), 150, {{2, 3}}},
              {1002, QStringLiteral("Кофе"), QString(), 200, {{2, 1}}},
              {1003, QStringLiteral("Сахар"), QString(), 50, {{2, 4}}},
              {1004, QStringLiteral("Соль"), QString(), 20, {{1, 4}}}});  // another account
  LoopbackHttp hub({{200, cp::toCp1251(QStringLiteral(
                               "<xml><row><last_time>2026-12-10 08:30:00</last_time><name>Чай</name><kol>2</kol>"
                               "<cen>150</cen></row><row><name>Чай </name><kol>1</kol><cen>150</cen></row>"
                               "<row><name>Кофе</name><kol>1</kol><cen>210</cen></row>"
                               "<row><name>Сахар</name><kol>4</kol><cen>50</cen></row></xml>"))}});
  serve(hub);
  Pk shop = ScopedKlients::card(2, QStringLiteral("Магазин"));
  shop.setOkkod01(QStringLiteral(" М01 "));
  ScopedKlients klients;
  klients.add(shop);
  web::ServicePost post;
  web::THubOst ost(post, into());
  const QString report = web::THubOst::ReportFile(QStringLiteral("FormWorkHubServer"));
  const web::CompareReportEncoded before = web::CompareReportEncodedSoFar();
  const web::TCompareResult r = ost.CompareOst(2, false, true, report);
  const web::CompareReportEncoded after = web::CompareReportEncodedSoFar();
  EXPECT_EQ(hub.seen().at(0).part("shop_code")->data, cp::toCp1251(QStringLiteral("М01")));
  EXPECT_EQ(hub.seen().at(0).part("flag_auto")->data, "1");
  EXPECT_TRUE(protocol.contains(QStringLiteral("Дата и время данных на сервере 10.12.2026 08:30:00")));
  ASSERT_EQ(r.rows.size(), 4u);
  // By the server's name followed by the account's.
  EXPECT_EQ(r.rows[0].Name1, QStringLiteral("Кофе"));  // at 210 only on the server
  EXPECT_FALSE(r.rows[0].HasLocal);
  EXPECT_EQ(r.rows[1].Name1, QString());
  EXPECT_EQ(r.rows[1].Name2, QStringLiteral("Кофе"));  // at 200 only on the account
  EXPECT_EQ(r.rows[2].Name1, QStringLiteral("Сахар"));
  EXPECT_EQ(r.rows[3].Name1, QStringLiteral("Чай"));
  EXPECT_DOUBLE_EQ(r.rows[3].Kol1, 3);  // two rows of one name and price made one
  EXPECT_DOUBLE_EQ(r.rows[3].Kol2, 3);
  EXPECT_DOUBLE_EQ(r.serverTotal, 3 * 150 + 210 + 4 * 50);
  EXPECT_DOUBLE_EQ(r.localTotal, 3 * 150 + 200 + 4 * 50);
  QFile f(report);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  const QStringList lines = cp::fromCp1251(f.readAll()).split(QStringLiteral("\r\n"));
  ASSERT_EQ(lines.size(), 10);  // title, blank, heading, four rows, blank, totals and the last line end
  EXPECT_EQ(lines[0], QStringLiteral("Сравнение ассортимента 10.12.2026 12:00:00"));
  EXPECT_EQ(lines[2], QStringLiteral("(на сервере) Наименование").rightJustified(46) + "     Сумма  Кол-во   " +
                          QStringLiteral("(на уч.счете) Наименование").rightJustified(46) + "     Сумма  Кол-во");
  EXPECT_EQ(lines[4], QString(45, ' ') + "          0       0   " + QStringLiteral("Кофе").leftJustified(45) +
                          "        200       1");
  EXPECT_EQ(lines[6], QStringLiteral("Чай").leftJustified(45) + "        150       3   " +
                          QStringLiteral("Чай").leftJustified(45) + "        150       3");
  EXPECT_EQ(lines[8], QString(46, ' ') + "       860" + QString(8, ' ') + "   " + QString(46, ' ') + "       850" +
                          QString(8, ' '));
  // The rows' names take their bytes from the names encoded in one go (24
  // units: Кофе, Кофе, Сахар twice, Чай twice); the five lines around the
  // rows are encoded each.
  EXPECT_EQ(after.calls - before.calls, 1 + 5);
  EXPECT_EQ(after.units - before.units, 24 + lines[0].size() + lines[2].size() + lines[8].size());
  // Only the rows that differ.
  const web::TCompareResult d = ost.CompareOst(2, true, false, QString());
  ASSERT_EQ(d.rows.size(), 2u);
  EXPECT_EQ(d.rows[0].Name1, QStringLiteral("Кофе"));
  EXPECT_EQ(d.rows[1].Name2, QStringLiteral("Кофе"));
}

// The comparison's protocol: the lines of the request and of its reply, in
// their order, whether it is answered, refused or answered with no XML; the
// account's rows come either way, and the post writes its later lines to
// the protocol again.
TEST_F(HubShop, TheComparisonWritesTheRequestsLinesInOrderAndKeepsTheAccountsRows) {
  writeCards({{1001, QStringLiteral("Чай"), QString(), 150, {{2, 3}}}});
  Pk shop = ScopedKlients::card(2, QStringLiteral("Магазин"));
  shop.setOkkod01(QStringLiteral("М01"));
  ScopedKlients klients;
  klients.add(shop);
  const QByteArray good = cp::toCp1251(QStringLiteral(
      "<xml><row><last_time>2026-12-10 08:30:00</last_time><name>Чай</name><kol>2</kol><cen>150</cen></row></xml>"));
  struct Case {
    int status;
    QByteArray body;
    QStringList lines;
    size_t rows;
  } cases[] = {
      {200, good,
       {QStringLiteral("Данные успешно получены (4)."),
        QStringLiteral("Дата и время данных на сервере 10.12.2026 08:30:00")},
       1},
      {500, "", {web::ConnectionMessage()}, 1},
      {200, "<xml><row>", {web::RowReply::parse(QStringLiteral("<xml><row>")).error()}, 1},
  };
  for (const Case& c : cases) {
    LoopbackHttp hub({{c.status, c.body}, {500, ""}});
    serve(hub);
    web::ServicePost post;
    web::THubOst ost(post, into());
    protocol.clear();
    const web::TCompareResult r = ost.CompareOst(2, false, false, QString());
    EXPECT_EQ(protocol, c.lines) << c.status << " " << c.body.toStdString();
    ASSERT_EQ(r.rows.size(), c.rows);
    EXPECT_DOUBLE_EQ(r.rows[0].Kol2, 3);
    EXPECT_DOUBLE_EQ(r.rows[0].Kol1, c.lines.size() == 2 ? 2 : 0);
    protocol.clear();
    web::RowReply rows;
    EXPECT_FALSE(post.postRows(QStringLiteral("a.php"), web::ServiceForm(), rows));
    EXPECT_EQ(protocol, QStringList{web::ConnectionMessage()});
  }
}

// The request goes on a kept thread while the account's stock is read; one
// not woken by then (every core taken) leaves it to the caller, which makes
// it itself rather than wait, and where no thread starts at all the caller
// makes it first. Either way the rows and the lines are the same; the
// clock, asked for the reply's time while its rows are read, tells on which
// thread that was.
TEST_F(HubShop, TheRequestLeftByALateThreadIsMadeByTheCaller) {
  writeCards({{1001, QStringLiteral("Чай"), QString(), 150, {{2, 3}}}});
  Pk shop = ScopedKlients::card(2, QStringLiteral("Магазин"));
  shop.setOkkod01(QStringLiteral("М01"));
  ScopedKlients klients;
  klients.add(shop);
  struct ThreadsAsking : sys::ManualClock {
    using sys::ManualClock::ManualClock;
    mutable std::mutex m;
    mutable std::set<std::thread::id> threads;
    QDateTime now() const override {
      std::lock_guard lock(m);
      threads.insert(std::this_thread::get_id());
      return sys::ManualClock::now();
    }
  } clock(time.clock.now());
  sys::setClock(&clock);
  struct Back {
    sys::ManualClock& c;
    ~Back() { sys::setClock(&c); }
  } back{time.clock};
  for (const char* how : {"held", "no thread"}) {
    LoopbackHttp hub({{200, cp::toCp1251(QStringLiteral("<xml><row><last_time>2026-12-10 08:30:00</last_time>"
                                                        "<name>Чай</name><kol>2</kol><cen>150</cen></row></xml>"))}});
    serve(hub);
    web::ServicePost post;
    web::THubOst ost(post, into());
    protocol.clear();
    clock.threads.clear();
    web::TCompareResult r;
    if (std::string_view(how) == "held") {
      const sys::HeldWakeUps late;
      r = ost.CompareOst(2, false, false, QString());
    } else {
      const sys::NoThreadsStart none;
      r = ost.CompareOst(2, false, false, QString());
    }
    EXPECT_EQ(clock.threads, std::set<std::thread::id>{std::this_thread::get_id()}) << how;
    EXPECT_EQ(protocol, (QStringList{QStringLiteral("Данные успешно получены (4)."),
                                     QStringLiteral("Дата и время данных на сервере 10.12.2026 08:30:00")}))
        << how;
    ASSERT_EQ(r.rows.size(), 1u) << how;
    EXPECT_DOUBLE_EQ(r.rows[0].Kol1, 2) << how;
    EXPECT_DOUBLE_EQ(r.rows[0].Kol2, 3) << how;
    EXPECT_EQ(hub.seen().size(), 1u) << how;
  }
}

// The server's rows are read from its reply a piece of 1024 rows at a time
// on the parts asked for: each row as the reply gives it, in its order,
// whether the reply is read from its bytes or (an entity in it) by the XML
// parser; with three parts the two pieces past the first are read on kept
// threads, none with one part.
TEST_F(HubShop, TheServersRowsAreReadInPiecesOnThePartsAskedFor) {
  constexpr int kRows = 2600;  // three pieces, the last of 552 rows
  struct Case {
    int parts;
    bool entity;
    long long beside;
  } cases[] = {{1, false, 0}, {3, false, 1024 + 552}, {1, true, 0}, {3, true, 1024 + 552}};
  for (const Case& c : cases) {
    QString x = QStringLiteral("<xml>");
    for (int n = 0; n < kRows; ++n)
      x += QStringLiteral("<row><name> Товар %1%2 </name><kol>%3</kol><cen>%4.5</cen></row>")
               .arg(n)
               .arg(c.entity && n == 7 ? QStringLiteral(" &amp; К") : QString())
               .arg(n % 7)
               .arg(10 + n % 9);
    LoopbackHttp hub({{200, cp::toCp1251(x + QStringLiteral("</xml>"))}});
    serve(hub);
    web::ServicePost post;
    web::THubOst ost(post, into());
    protocol.clear();
    web::THubOst::setServerRowParts(c.parts);
    const long long before = web::THubOst::serverRowsMadeBeside();
    std::vector<web::TRecTL> rows;
    bool ok = false;
    {
      const sys::PartsKeepToTheirThreads onTheirThreads;  // no piece taken over by the caller
      ok = ost.LoadOstOfServer(QStringLiteral("М01"), false, rows);
    }
    web::THubOst::setServerRowParts(0);
    ASSERT_TRUE(ok) << c.parts << c.entity;
    EXPECT_EQ(web::THubOst::serverRowsMadeBeside() - before, c.beside) << c.parts << c.entity;
    EXPECT_EQ(protocol, QStringList{QStringLiteral("Данные успешно получены (4).")});
    ASSERT_EQ(rows.size(), size_t(kRows));
    for (int n = 0; n < kRows; ++n) {
      const web::TRecTL& r = rows[size_t(n)];
      const QString name = QStringLiteral("Товар %1").arg(n) + (c.entity && n == 7 ? QStringLiteral(" & К") : QString());
      ASSERT_EQ(r.Name1, name) << n;
      ASSERT_EQ(r.Kol1, double(n % 7)) << n;
      ASSERT_EQ(r.Cen1, 10 + n % 9 + 0.5) << n;
      ASSERT_TRUE(r.HasServer) << n;
    }
  }
}

// The comparison's rows in the order of their joined names as texts (UTF-16
// units: latin before Cyrillic, "е" before "ё", "№" after all), rows of one
// joined text in the order they were made (the server's first), a name that
// is the start of another before it, and names that share their start (here
// all of them, in the second case). The server's rows of one trimmed name and
// price are one, as are the account's; the report file is the report's
// lines. All expected by hand; the entity makes the reply go through the XML
// parser, the others are read straight from their bytes.
TEST_F(HubShop, TheComparisonOrdersRowsByTheirJoinedNamesAndKeepsTheFirstMadeFirst) {
  struct Reply {
    QString name;  // as the server writes it
    double kol, cen;
  };
  struct Want {
    QString name1, name2;
    double kol1, cen1, kol2, cen2;
  };
  struct Case {
    const char* what;
    std::vector<Reply> reply;
    std::vector<Card> cards;
    std::vector<Want> want;
  };
  const std::vector<Reply> mixed = {
      {QStringLiteral("Чай"), 2, 150},      {QStringLiteral("Мёд"), 1, 300},
      {QStringLiteral("Чай "), 1, 150},     {QStringLiteral("№5 мыло"), 1, 40},
      {QStringLiteral("Мед"), 2, 300},      {QStringLiteral(" Мёд\u00A0"), 4, 300},
      {QStringLiteral("Ча"), 1, 5},         {QStringLiteral("Чайник"), 1, 900},
      {QStringLiteral("Мёд"), 1, 310},      {QStringLiteral("A"), 1, 1},
      {QStringLiteral("Чай"), 1, 150}};
  const std::vector<Card> mixedCards = {{1001, QStringLiteral("Чай"), QString(), 150, {{2, 4}}},
                                        {1003, QStringLiteral("Чайник"), QString(), 950, {{2, 1}}},
                                        {1004, QStringLiteral("Ча"), QString(), 5, {{2, 2}}},
                                        {1005, QStringLiteral("Мед"), QString(), 300, {{2, 1}}},
                                        {1006, QStringLiteral("Кофе_"), QString(), 200, {{2, 1}}},
                                        {1007, QStringLiteral("Кофе"), QString(), 200, {{2, 2}}},
                                        {1008, QStringLiteral("___"), QString(), 7, {{2, 1}}},
                                        {1009, QStringLiteral("Соль"), QString(), 20, {{1, 4}}}};
  const std::vector<Want> mixedRows = {{QString(), QString(), 0, 0, 1, 7},
                                       {QStringLiteral("A"), QString(), 1, 1, 0, 0},
                                       {QString(), QStringLiteral("Кофе"), 0, 0, 3, 200},
                                       {QStringLiteral("Мед"), QStringLiteral("Мед"), 2, 300, 1, 300},
                                       {QStringLiteral("Мёд"), QString(), 5, 300, 0, 0},
                                       {QStringLiteral("Мёд"), QString(), 1, 310, 0, 0},
                                       {QStringLiteral("Ча"), QStringLiteral("Ча"), 1, 5, 2, 5},
                                       {QStringLiteral("Чай"), QStringLiteral("Чай"), 4, 150, 4, 150},
                                       {QStringLiteral("Чайник"), QString(), 1, 900, 0, 0},
                                       {QString(), QStringLiteral("Чайник"), 0, 0, 1, 950},
                                       {QStringLiteral("№5 мыло"), QString(), 1, 40, 0, 0}};
  std::vector<Reply> entity = mixed;
  entity.push_back({QStringLiteral("Чай &amp;amp; сахар"), 1, 10});
  std::vector<Want> entityRows = mixedRows;
  entityRows.insert(entityRows.begin() + 7, {QStringLiteral("Чай & сахар"), QString(), 1, 10, 0, 0});
  const std::vector<Case> cases = {
      {"mixed", mixed, mixedCards, mixedRows},
      {"entity", entity, mixedCards, entityRows},
      {"one start",
       {{QStringLiteral("Товар 10"), 1, 5},
        {QStringLiteral("Товар 9"), 1, 5},
        {QStringLiteral("Товар 1"), 1, 5},
        {QStringLiteral("Товар"), 1, 5},
        {QStringLiteral("Товар 1"), 2, 5},
        {QStringLiteral("Товар 1"), 1, 6},
        {QStringLiteral("Товар 3"), 1e20, 5}},  // a figure wider than its column
       {{1001, QStringLiteral("Товар 9"), QString(), 5, {{2, 2}}},
        {1002, QStringLiteral("Товар 2"), QString(), 5, {{2, 1}}}},
       {{QStringLiteral("Товар"), QString(), 1, 5, 0, 0},
        {QStringLiteral("Товар 1"), QString(), 3, 5, 0, 0},
        {QStringLiteral("Товар 1"), QString(), 1, 6, 0, 0},
        {QStringLiteral("Товар 10"), QString(), 1, 5, 0, 0},
        {QString(), QStringLiteral("Товар 2"), 0, 0, 1, 5},
        {QStringLiteral("Товар 3"), QString(), 1e20, 5, 0, 0},
        {QStringLiteral("Товар 9"), QStringLiteral("Товар 9"), 1, 5, 2, 5}}},
      {"none", {}, {{1001, QStringLiteral("Чай"), QString(), 150, {{1, 3}}}}, {}}};
  Pk shop = ScopedKlients::card(2, QStringLiteral("Магазин"));
  shop.setOkkod01(QStringLiteral(" М01 "));
  ScopedKlients klients;
  klients.add(shop);
  const QString report = web::THubOst::ReportFile(QStringLiteral("FormWorkHubServer"));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    writeCards(c.cards);
    QString xml = QStringLiteral("<xml>");
    for (const Reply& r : c.reply)
      xml += QStringLiteral("<row><name>%1</name><kol>%2</kol><cen>%3</cen></row>").arg(r.name).arg(r.kol).arg(r.cen);
    LoopbackHttp hub({{200, cp::toCp1251(xml + QStringLiteral("</xml>"))}});
    serve(hub);
    web::ServicePost post;
    web::THubOst ost(post, into());
    const web::TCompareResult r = ost.CompareOst(2, false, false, report);
    ASSERT_EQ(r.rows.size(), c.want.size());
    double server = 0, local = 0;
    for (size_t i = 0; i < c.want.size(); ++i) {
      const Want& w = c.want[i];
      const web::TRecTL& g = r.rows[i];
      EXPECT_EQ(g.Name1, w.name1) << i;
      EXPECT_EQ(g.Name2, w.name2) << i;
      EXPECT_EQ(g.Kol1, w.kol1) << i;
      EXPECT_EQ(g.Cen1, w.cen1) << i;
      EXPECT_EQ(g.Kol2, w.kol2) << i;
      EXPECT_EQ(g.Cen2, w.cen2) << i;
      EXPECT_EQ(g.HasServer, w.kol1 != 0) << i;  // each side's rows here hold some stock
      EXPECT_EQ(g.HasLocal, w.kol2 != 0) << i;
      server += w.kol1 * w.cen1;
      local += w.kol2 * w.cen2;
    }
    EXPECT_EQ(r.serverTotal, server);
    EXPECT_EQ(r.localTotal, local);
    QFile f(report);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), cp::toCp1251(QString(r.report).replace(QLatin1Char('\n'), QStringLiteral("\r\n")) +
                                        QStringLiteral("\r\n")));
    EXPECT_EQ(r.report.count(QLatin1Char('\n')), qsizetype(c.want.size()) + 4);
  }
}

// Each figure of a report row right-aligned in its width: whole ones as
// their digits, others with two decimals, and those past the exact range
// (huge, not a number, infinite) as their general text, wider than the
// column where they must be; names cut at 45.
TEST(HubOstReport, FiguresAndNamesFillTheirColumns) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  std::vector<web::TRecTL> rows(3);
  rows[0].Name1 = QStringLiteral("Чай");
  rows[0].Cen1 = 12.5;
  rows[0].Kol1 = -3;
  rows[1].Name1 = QString(50, QChar(u'Ж'));
  rows[1].Cen1 = 1e20;
  rows[1].Kol1 = 2.004;
  rows[1].Name2 = QStringLiteral("Соль");
  rows[1].Cen2 = 7;
  rows[1].Kol2 = nan;
  rows[2].Cen1 = 8999999999999999;
  rows[2].Kol1 = 1234567.891;
  rows[2].Name2 = QStringLiteral("Мёд");
  rows[2].Cen2 = inf;
  rows[2].Kol2 = 0.1;
  const QStringList lines =
      web::CompareReportLines(rows, 12.5, -1e20, QDateTime(QDate(2026, 12, 10), QTime(8, 30)));
  ASSERT_EQ(lines.size(), 8);
  EXPECT_EQ(lines[0], QStringLiteral("Сравнение ассортимента 10.12.2026 08:30:00"));
  EXPECT_EQ(lines[3], QStringLiteral("Чай").leftJustified(45) + "      12.50      -3   " + QString(45, ' ') +
                          "          0       0");
  EXPECT_EQ(lines[4], QString(45, QChar(u'Ж')) + " 100000000000000000000    2.00   " +
                          QStringLiteral("Соль").leftJustified(45) + "          7     NAN");
  EXPECT_EQ(lines[5], QString(45, ' ') + " 89999999999999991234567.89   " + QStringLiteral("Мёд").leftJustified(45) +
                          "        INF    0.10");
  EXPECT_EQ(lines[6], QString());
  EXPECT_EQ(lines[7], QString(46, ' ') + "     12.50" + QString(8, ' ') + "   " + QString(46, ' ') +
                          "-100000000000000000000" + QString(8, ' '));
}

// Whole figures at the edges of their columns: as many digits as the width
// fill it, one more runs past it and moves the rest of the row; zero of
// either sign is "0".
TEST(HubOstReport, WholeFiguresAtTheEdgesOfTheirColumns) {
  std::vector<web::TRecTL> rows(2);
  rows[0].Cen1 = 9999999999;
  rows[0].Kol1 = 99999999;
  rows[0].Cen2 = 0;
  rows[0].Kol2 = -0.0;
  rows[1].Cen1 = 10000000000;
  rows[1].Kol1 = 100000000;
  rows[1].Cen2 = 1;
  rows[1].Kol2 = 12345678;
  const QStringList lines = web::CompareReportLines(rows, 0, 0, QDateTime(QDate(2026, 12, 10), QTime(8, 30)));
  ASSERT_EQ(lines.size(), 7);
  EXPECT_EQ(lines[3], QString(45, ' ') + " 999999999999999999   " + QString(45, ' ') + "          0       0");
  EXPECT_EQ(lines[4], QString(45, ' ') + " 10000000000100000000   " + QString(45, ' ') + "          112345678");
}

// The report's file written row by row beside its text is the text's
// lines in Windows-1251, each ended by "\r\n", byte for byte, and the text
// is the report's lines: over names of every character the page has and
// some it has not (a pair of surrogates cut at the column's end), long and
// empty names, and figures on and off the digits' path (negative, parted,
// past their widths, past 2^32, not numbers).
TEST(HubOstReport, TheFileIsTheReportsLinesInThePageByteForByte) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  QString page;
  for (int b = 1; b < 256; ++b)
    if (b != '\n' && b != '\r') page += cp::fromCp1251(QByteArray(1, char(b)));
  std::vector<QString> names;
  for (qsizetype at = 0; at < page.size(); at += 45) names.push_back(page.mid(at, 45));
  names.push_back(page.left(60));  // cut at 45
  names.push_back(QString(44, QChar(u'ё')) + QString::fromUtf8("\xF0\x9F\x98\x80") + QStringLiteral("x"));
  names.push_back(QStringLiteral("Знак ✓ и € и №"));
  names.push_back(QString());
  const double figures[][4] = {{12, 4, 150, 3},
                               {9999999999, 99999999, 0, 0},
                               {4294967296, 1, 4294967295, 65536},
                               {10000000000, 1, 1, 100000000},
                               {-5, 2, 3, -0.0},
                               {12.5, 0.25, 1e20, nan},
                               {0, 0, 7, 1}};
  std::vector<web::TRecTL> rows;
  for (size_t i = 0; i < names.size() * 2; ++i) {
    web::TRecTL& r = rows.emplace_back();
    r.Name1 = names[i % names.size()];
    r.Name2 = names[(i * 3 + 1) % names.size()];
    const double* f = figures[i % std::size(figures)];
    r.Cen1 = f[0];
    r.Kol1 = f[1];
    r.Cen2 = f[2];
    r.Kol2 = f[3];
  }
  const QDateTime at(QDate(2026, 12, 10), QTime(8, 30));
  struct Case {
    const char* what;
    std::vector<web::TRecTL> rows;
    double server, local;
  } cases[] = {{"all", rows, 1234.5, -7}, {"none", {}, 0, 0}, {"one", {rows[0]}, 1e20, 0.1}};
  for (const Case& c : cases) {
    const QStringList lines = web::CompareReportLines(c.rows, c.server, c.local, at);
    QByteArray want;
    for (const QString& l : lines) want += cp::toCp1251(l) + "\r\n";
    QBuffer file;
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    const QString text = web::WriteCompareReport(c.rows, c.server, c.local, at, file);
    EXPECT_EQ(text, lines.join(QLatin1Char('\n'))) << c.what;
    EXPECT_EQ(file.data(), want) << c.what;
  }
}

// Of a row whose figures are all written by their digits only the names go
// through the page's encoder; any other row, and the lines around the rows,
// are encoded whole.
TEST(HubOstReport, OnlyTheNamesOfPlainRowsAreEncoded) {
  std::vector<web::TRecTL> rows(1000);
  for (size_t i = 0; i < rows.size(); ++i) {
    rows[i].Name1 = QStringLiteral("Товар");
    rows[i].Name2 = i % 2 == 0 ? QStringLiteral("Товар") : QString();
    rows[i].Cen1 = double(i);
    rows[i].Kol1 = 5;
    rows[i].Cen2 = 17;
    rows[i].Kol2 = i == 7 ? -1 : 2;  // one row off the digits' path
  }
  const QDateTime at(QDate(2026, 12, 10), QTime(8, 30));
  const QStringList lines = web::CompareReportLines(rows, 1, 2, at);
  QBuffer file;
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  const long long before = web::CompareReportEncodedSoFar().units;
  web::WriteCompareReport(rows, 1, 2, at, file);
  const long long around = lines[0].size() + lines[1].size() + lines[2].size() + lines[1003].size() + lines[1004].size();
  EXPECT_EQ(web::CompareReportEncodedSoFar().units - before, around + 999 * 5 + 500 * 5 + lines[3 + 7].size());
}

}  // namespace
}  // namespace lmw::test
