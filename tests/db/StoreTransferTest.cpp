// The transfer of a file-mode store's money, stock and documents into a new
// database, checked against what the store holds.
#include <gtest/gtest.h>

#include <QDir>
#include <QRegularExpression>

#include "support/SqlFixture.h"
#include "base/text/CodePage.h"
#include "base/dates/DateTime.h"
#include "base/records/Real48.h"
#include "model/journals/ElemWorkTA.h"
#include "model/journals/RecordsJournal.h"
#include "model/reports/RepItogList.h"
#include "db/NamedLists.h"
#include "db/SqlWork.h"
#include "db/upkeep/StoreTransfer.h"
#include "store/FileTable.h"
#include "store/lock/FlatStoreLock.h"
#include "store/NamedLists.h"
#include "store/records/RecordFields.h"
#include "store/records/RecordsClient.h"
#include "store/records/RecordsDocs.h"
#include "store/records/RecordsGoods.h"
#include "store/records/RecordsMoney.h"
#include "support/StoreFixture.h"
#include "store/TypedFile.h"

using namespace lmw;

namespace {

// Writes the records as a whole new file: rewrite() comes before the appends, so a second call for
// a path replaces what was there.
template <class R>
void writeAll(const QString& path, const std::vector<R>& rs) {
  TypedFile<R> t(path);
  t.rewrite();
  for (const R& r : rs) t.append(r);
}
template <class R>
void writeAll(const StoreFile& f, const std::vector<R>& rs) {
  writeAll(f.path, rs);
}

TAccountRec money(int32_t n, double sum) {
  TAccountRec r;
  r.setN(n);
  r.setSum(sum);
  return r;
}
// The second argument is the position of the card's first cell in the cells file. With 11 cells to
// a card, the cards of these tests use 0, 11 and 22.
Baz storeTransferCard(double model, int32_t uk) {
  Baz b;
  b.setModel(model);
  b.setUk(uk);
  return b;
}
Prihod_2 storeTransferLine(double nn, double kol, double cen) {
  Prihod_2 l;
  l.setNn(nn);
  l.setKol(kol);
  l.setCen(cen);
  // Both prices get the same value, so the totals by either one can be worked out from a single
  // number.
  l.setCz(cen);
  return l;
}
template <class H>
H head(int32_t n, int32_t bp, int32_t ep) {
  H h;
  h.setN(n);
  h.setBp(bp);
  h.setEp(ep);
  h.setD(5);
  h.setM(3);
  h.setG(24);
  return h;
}

// Writes small store files, runs one or more transfers of TStoreTransfer into the fixture's
// database and queries the tables. The files go to the paths in fileTable(), and the transfer
// reports into memo, which tests search for error lines. Many transfers run twice, since a rerun
// must replace its rows and not double them.
class StoreTransfer : public test::SqlFixture {
 protected:
  test::StoreFolder folder{10};
  QStringList memo;
  void SetUp() override {
    SqlFixture::SetUp();
    // Must match the 10 given to folder: with accounts 0 to 10 a card takes 11 cells, and the
    // positions in writeStock count on that.
    globals().KSMax = 10;
  }
  // Cells of three cards: account 1 and 3 with stock, account 2 with only
  // a reserve.
  void writeStock(const StoreFile& cards, const StoreFile& cells) {
    writeAll(cards, std::vector<Baz>{storeTransferCard(500, 0), storeTransferCard(1000, 11), storeTransferCard(2000, 22)});
    // Three cards of 11 cells. The cell for account n of a card lies at base + n, and those not
    // set below stay at zero.
    std::vector<Kcc> ks(33);
    for (int base : {0, 11, 22}) {
      ks[base + 1].setKol(4);
      // A reserve without a quantity: a transfer that looked at the quantity alone would lose this
      // cell.
      ks[base + 2].setR_kol(2);
      ks[base + 3].setKol(-1);
    }
    writeAll(cells, ks);
  }
};

TEST_F(StoreTransfer, MoneyRecordsWithANumberAreTransferredOnce) {
  // Numbers 0 and -3 mark records without a valid number, so the first and the last remain: 100.5
  // + 50 = 150.5. The query multiplies by 10 so that the cast to an integer keeps the half, hence
  // 1505.
  writeAll(fileTable().balans, std::vector<TAccountRec>{money(1, 100.5), money(0, 7), money(-3, 9), money(2, 50)});
  TStoreTransfer t(*dm, memo);
  t.MoveBalans();
  t.MoveBalans();  // a rerun replaces the area
  EXPECT_EQ(scalar("SELECT COUNT(*) FROM BALANS"), "2");
  EXPECT_EQ(scalar("SELECT CAST(SUM(BALANS_SUM) * 10 AS INTEGER) FROM BALANS"), "1505");
  EXPECT_EQ(memo.first(), "Старт ...");
  EXPECT_EQ(memo.last(), "Завершено.");
}

TEST_F(StoreTransfer, StockKeepsReservedOnlyCellsAndSkipsServiceCards) {
  writeStock(fileTable().baza, fileTable().b_kcc);
  writeStock(fileTable().initbaza, fileTable().initb_kc);
  TStoreTransfer t(*dm, memo);
  t.MoveBaza();
  EXPECT_EQ(memo.filter("Ошибок").size(), 0) << memo.join('\n').toStdString();
  // Of codes 500, 1000 and 2000 just the last reaches BAZA, but the opening stock below takes all
  // three.
  EXPECT_EQ(scalar("SELECT COUNT(*) FROM BAZA"), "1");
  EXPECT_EQ(scalar("SELECT CAST(BAZA_MODEL AS INTEGER) FROM BAZA"), "2000");
  // Accounts 1..3 and the zero row of account 0 the insert trigger makes.
  EXPECT_EQ(scalar("SELECT COUNT(*) FROM KCC"), "4");
  EXPECT_EQ(scalar("SELECT CAST(KCC_R_KOL AS INTEGER) FROM KCC WHERE KCC_H = 2"), "2");
  t.MoveInitBaza();
  EXPECT_EQ(scalar("SELECT COUNT(*) FROM INIT_BAZA"), "3");
  // Three cards with three filled cells each. No zero row for account 0 is added here, unlike in
  // KCC.
  EXPECT_EQ(scalar("SELECT COUNT(*) FROM INIT_KCC"), "9");
}

// A new folder's opening stock file starts with a head record of code 0:
// the opening stock in the database holds the cards after it, not the head.
TEST_F(StoreTransfer, TheOpeningStockLeavesTheFilesHeadRecordOut) {
  writeAll(fileTable().initbaza, std::vector<Baz>{storeTransferCard(0, 0), storeTransferCard(1001, 11)});
  std::vector<Kcc> ks(22);
  // Cell 1 of the card that starts at 11; it becomes the one row expected in INIT_KCC.
  ks[12].setKol(5);
  writeAll(fileTable().initb_kc, ks);
  TStoreTransfer t(*dm, memo);
  t.MoveInitBaza();
  EXPECT_EQ(memo.filter("Ошибок").size(), 0) << memo.join('\n').toStdString();
  EXPECT_EQ(scalar("SELECT COUNT(*) FROM INIT_BAZA"), "1");
  EXPECT_EQ(scalar("SELECT CAST(INIT_BAZA_MODEL AS INTEGER) FROM INIT_BAZA"), "1001");
  EXPECT_EQ(scalar("SELECT COUNT(*) FROM INIT_KCC"), "1");
}

TEST_F(StoreTransfer, TwoCardsWithOneBatchKeyBecomeOneBatchWithBothStocks) {
  Baz other = storeTransferCard(2000, 22);
  other.setSek(4);  // another section: a batch of its own
  Baz later = storeTransferCard(2000, 11);
  later.setName(QStringLiteral("Новое имя"));
  // The first two cards share a key but have their own cells, at 0 and 11. The third differs by
  // section and starts at 22.
  writeAll(fileTable().baza, std::vector<Baz>{storeTransferCard(2000, 0), later, other});
  std::vector<Kcc> ks(33);
  ks[1].setKol(4);
  ks[2].setR_kol(2);
  ks[11 + 1].setKol(3);
  ks[11 + 5].setKol(-1);
  ks[22 + 1].setKol(7);
  writeAll(fileTable().b_kcc, ks);
  TStoreTransfer t(*dm, memo);
  t.MoveBaza();
  EXPECT_EQ(memo.filter("Ошибок").size(), 0) << memo.join('\n').toStdString();
  EXPECT_EQ(scalar("SELECT COUNT(*) FROM BAZA"), "2");
  EXPECT_EQ(scalar("SELECT LIST(KCC_H || '=' || CAST(KCC_KOL AS INTEGER) || '/' || CAST(KCC_R_KOL AS INTEGER), ' ') "
                   "FROM (SELECT k.* FROM KCC k JOIN BAZA b ON b.BAZA_ID = k.KCC_ID WHERE b.BAZA_SEK = 0 "
                   "ORDER BY k.KCC_H)"),
            "0=0/0 1=7/0 2=0/2 5=-1/0");
  EXPECT_EQ(scalar("SELECT SUM(k.KCC_KOL) FROM KCC k JOIN BAZA b ON b.BAZA_ID = k.KCC_ID WHERE b.BAZA_SEK = 4"),
            "7.000000");
  EXPECT_EQ(scalar("SELECT BAZA_NAME FROM BAZA WHERE BAZA_SEK = 0"), "Новое имя");  // the later card's data
}

TEST_F(StoreTransfer, DocumentsArriveWithTheirLinesAndTotals) {
  const FileTable& ft = fileTable();
  // Receipt 5 with two lines, an empty slot, receipt 6 without lines.
  writeAll(ft.pz_a, std::vector<Prihod_1>{head<Prihod_1>(5, -1, 1), head<Prihod_1>(0, 1, 2), head<Prihod_1>(6, 2, 2)});
  // The third line belongs to the empty slot, so it must not arrive; receipt 5 is expected with
  // two lines.
  writeAll(ft.pt_a, std::vector<Prihod_2>{storeTransferLine(2000, 2, 10), storeTransferLine(2001, 3, 1), storeTransferLine(2002, 9, 9)});
  // These files are written although empty, because a missing file ends the load with an error, as
  // the next test shows.
  writeAll(ft.az_a, std::vector<Prihod_1>{});
  writeAll(ft.at_a, std::vector<Prihod_2>{});
  writeAll(ft.vz_a, std::vector<Vdok_1>{head<Vdok_1>(3, -1, 0)});
  writeAll(ft.vt_a, std::vector<Prihod_2>{storeTransferLine(2000, 1, 10)});
  Naklad_1 inv = head<Naklad_1>(8, -1, 0);
  inv.setCode_tt(77);
  writeAll(ft.nz_a, std::vector<Naklad_1>{inv});
  writeAll(ft.nt_a, std::vector<Prihod_2>{storeTransferLine(2000, 4, 2.5)});
  TStoreTransfer t(*dm, memo);
  t.MoveDoc();
  EXPECT_EQ(memo.filter("Ошибок").size(), 0) << memo.join('\n').toStdString();
  EXPECT_EQ(t.indexState(), "Индексы включены");
  // Read from the system table and for the whole database, so an index left off on some other
  // table would be found as well.
  EXPECT_EQ(scalar("SELECT COUNT(*) FROM RDB$INDICES WHERE RDB$INDEX_INACTIVE = 1"), "0");
  EXPECT_EQ(scalar("SELECT LIST(PZ_N) FROM (SELECT PZ_N FROM PZ ORDER BY PZ_N)"), "5,6");
  EXPECT_EQ(scalar("SELECT COUNT(*) FROM PT t JOIN PZ z ON z.PZ_ID = t.ID WHERE z.PZ_N = 5"), "2");
  EXPECT_EQ(scalar("SELECT COUNT(*) FROM VT"), "1");
  EXPECT_EQ(scalar("SELECT COUNT(*) FROM NT"), "1");
  // The totals come with the headers; the separate fill writes them again.
  EXPECT_EQ(scalar("SELECT CAST(DOCS_CEN AS INTEGER) FROM PZ WHERE PZ_N = 5"), "23");
  EXPECT_EQ(scalar("SELECT CAST(DOCS_CZ AS INTEGER) FROM NZ WHERE NZ_N = 8"), "10");
  EXPECT_EQ(scalar("SELECT CAST(DOCS_CEN AS INTEGER) FROM VZ WHERE VZ_N = 3"), "10");
  t.SetDocSums();
  t.MoveNklTT();
  // Still 23: the fill sets the total and does not add to it.
  EXPECT_EQ(scalar("SELECT CAST(DOCS_CEN AS INTEGER) FROM PZ WHERE PZ_N = 5"), "23");
  EXPECT_EQ(scalar("SELECT CAST(DOCS_CZ AS INTEGER) FROM NZ WHERE NZ_N = 8"), "10");
  EXPECT_EQ(scalar("SELECT NZ_CODE_TT FROM NZ WHERE NZ_N = 8"), "77");
}

TEST_F(StoreTransfer, AFailedDocumentLoadSwitchesTheIndicesBackOn) {
  // The lines file is missing: the load ends with the store's error.
  writeAll(fileTable().pz_a, std::vector<Prihod_1>{head<Prihod_1>(5, -1, 0)});
  TStoreTransfer t(*dm, memo);
  // The error reaches the caller, but the indices must be on again by then, or the database would
  // be left working without them.
  EXPECT_ANY_THROW(t.MoveDoc());
  EXPECT_EQ(t.indexState(), "Индексы включены");
  EXPECT_EQ(scalar("SELECT COUNT(*) FROM RDB$INDICES WHERE RDB$INDEX_INACTIVE = 1"), "0");
}

TEST_F(StoreTransfer, ClientsGoByKindAndTheNextCodeFollowsTheLargest) {
  std::vector<Pk> own(103), kl(1004);
  for (int i = 0; i < 103; ++i) own[i].setKod(i);
  // Codes run with the position, except that -1 marks a free slot: 101 and 1000 to 1003 stay in
  // use.
  for (int i = 0; i < 1004; ++i) kl[i].setKod(i < 101 || (i > 101 && i < 1000) ? -1 : i);
  kl[1000].setKod(1000);  // the reserved record is not transferred
  // The code differs from the position on purpose: the counter must follow the largest code, not
  // the number of records.
  kl[1003].setKod(1500);
  writeAll(fileTable().bz_pk, own);
  writeAll(fileTable().klient, kl);
  TStoreTransfer t(*dm, memo);
  t.MoveKlient();
  EXPECT_EQ(memo.filter("Ошиб").size(), 0) << memo.join('\n').toStdString();
  EXPECT_EQ(scalar("SELECT COUNT(*) FROM KLIENT WHERE KLIENT_TYPE_ID = 1"), "101");
  EXPECT_EQ(scalar("SELECT COUNT(*) FROM KLIENT WHERE KLIENT_TYPE_ID = 4"), "2");
  // The four kinds add up to 101 + 2 + 1 + 3 = 107 rows: all 103 own records and the four clients
  // left without the reserved one.
  EXPECT_EQ(scalar("SELECT COUNT(*) FROM KLIENT WHERE KLIENT_TYPE_ID = 3"), "1");
  EXPECT_EQ(scalar("SELECT LIST(KLIENT_KOD) FROM KLIENT WHERE KLIENT_TYPE_ID = 2"), "1001,1002,1500");
  // GEN_ID with 1 advances the counter and returns the new value, so it stood at 1500.
  EXPECT_EQ(scalar("SELECT GEN_ID(K2_GEN, 1) FROM RDB$DATABASE"), "1501");
  EXPECT_EQ(memo.last(), "Завершено.");
}

TEST_F(StoreTransfer, OpeningDebtsComeFromTheCommonAndTheNumberedFiles) {
  TInitOst d;
  d.setKod(1001);
  d.setSumOstR(10);
  // Two equal records on purpose: both must arrive, with no merging by client.
  writeAll(fileTable().initost, std::vector<TInitOst>{d, d});
  const QDir dat = QFileInfo(fileTable().initost.path).dir();
  // The number in the file's name becomes the organisation code, 3; the common file goes under
  // 1000.
  writeAll(QString(dat.filePath("initost3.dat")), std::vector<TInitOst>{d});
  TStoreTransfer t(*dm, memo);
  t.MoveInitDolg();
  EXPECT_EQ(scalar("SELECT COUNT(*) FROM INIT_DOLG WHERE INIT_DOLG_ORG_ID = 1000"), "2");
  EXPECT_EQ(scalar("SELECT COUNT(*) FROM INIT_DOLG WHERE INIT_DOLG_ORG_ID = 3"), "1");
  EXPECT_TRUE(memo.contains("   Общий долг."));
  EXPECT_TRUE(memo.contains("   Долг - 3"));
}

TEST_F(StoreTransfer, ArchiveSubfoldersWithBothFilesAreTransferred) {
  for (const char* sub : {"2023", "2024", "empty"}) QDir().mkpath(folder.base() + "/pr_arhiv/" + sub);
  writeAll(QString(folder.base() + "/pr_arhiv/2023/pz_a.dat"), std::vector<Prihod_1>{head<Prihod_1>(1, -1, 0)});
  writeAll(QString(folder.base() + "/pr_arhiv/2023/pt_a.dat"), std::vector<Prihod_2>{storeTransferLine(2000, 1, 1)});
  // Both years have a document numbered 1. Each must keep its own lines, which the totals 1 and 2
  // confirm.
  Prihod_1 other = head<Prihod_1>(1, -1, 1);
  other.setD(6);
  writeAll(QString(folder.base() + "/pr_arhiv/2024/pz_a.dat"), std::vector<Prihod_1>{other});
  writeAll(QString(folder.base() + "/pr_arhiv/2024/pt_a.dat"), std::vector<Prihod_2>{storeTransferLine(2000, 1, 1), storeTransferLine(2001, 1, 1)});
  // A header file without its lines file: the folder is passed over, so document 9 is not counted
  // below.
  writeAll(QString(folder.base() + "/pr_arhiv/empty/pz_a.dat"), std::vector<Prihod_1>{head<Prihod_1>(9, -1, 0)});
  TStoreTransfer t(*dm, memo);
  t.MoveArhDoc();
  EXPECT_EQ(scalar("SELECT COUNT(*) FROM PZ_ARH"), "2");
  EXPECT_EQ(scalar("SELECT COUNT(*) FROM PT_ARH"), "3");
  EXPECT_EQ(scalar("SELECT LIST(CAST(DOCS_CEN AS INTEGER), ',') FROM (SELECT DOCS_CEN FROM PZ_ARH ORDER BY DOCS_CEN)"),
            "1,2");
  EXPECT_EQ(memo.last(), "Завершено.");
}

TEST_F(StoreTransfer, CountersContinueTheStores) {
  writeAll(fileTable().l_nn, std::vector<StoreInt32>{StoreInt32::of(4321)});
  TStoreTransfer t(*dm, memo);
  t.MoveLastNN();
  // The counter goes one past the stored 4321. GEN_ID with 0 reads it without advancing it.
  EXPECT_EQ(scalar("SELECT GEN_ID(L_NN_GEN, 0) FROM RDB$DATABASE"), "4322");
}

TEST_F(StoreTransfer, TheFullControlFindsNoDifferenceAfterTheTransfers) {
  const FileTable& ft = fileTable();
  writeAll(ft.balans, std::vector<TAccountRec>{money(1, 100.5), money(0, 7)});
  writeAll(ft.balansft, std::vector<TAccountRec>{money(3, 2.25)});
  writeStock(ft.baza, ft.b_kcc);
  writeAll(ft.pz_a, std::vector<Prihod_1>{head<Prihod_1>(5, -1, 1), head<Prihod_1>(0, 1, 2)});
  writeAll(ft.pt_a, std::vector<Prihod_2>{storeTransferLine(2000, 2, 10), storeTransferLine(2001, 3, 1), storeTransferLine(2002, 9, 9)});
  // An empty file looks the same for any record type, so the receipts' types serve for the other
  // documents too.
  for (const StoreFile* f : {&ft.az_a, &ft.vz_a, &ft.nz_a}) writeAll(*f, std::vector<Prihod_1>{});
  for (const StoreFile* f : {&ft.at_a, &ft.vt_a, &ft.nt_a}) writeAll(*f, std::vector<Prihod_2>{});
  TStoreTransfer t(*dm, memo);
  t.MoveBalans();
  t.MoveBalansFt();
  t.MoveBaza();
  t.MoveDoc();
  // The totals are among the compared figures, so they are filled before the control runs.
  t.SetDocSums();
  TSqlWork w(*dm, [](const QString&, bool) { return true; });
  w.TotalControl(true);
  const QStringList& m = w.Memo;
  EXPECT_EQ(m.first(), "Старт ...");
  EXPECT_EQ(m.last(), "Завершено.");
  EXPECT_TRUE(m.contains("=== Приходные накдадные."));
  int lines = 0;
  for (const QString& l : m) {
    const QStringList parts = l.split("  ||  ");
    // Comparison lines have three parts, the last being the difference; headings and other text
    // split differently and are skipped.
    if (parts.size() != 3) continue;
    ++lines;
    const QString diff = parts[2].trimmed();
    if (l.startsWith("Количество ячеек    "))
      // The database keeps the zero row of account 0 and the reserve-only cell.
      EXPECT_EQ(diff, "-2") << l.toStdString();
    else
      EXPECT_TRUE(diff == "0" || diff == "-") << l.toStdString();
  }
  // Without this count the loop would also pass if no line had matched the separator.
  EXPECT_EQ(lines, 4 + 16 + 4);
  w.TotalControl(false);
  // With false the section on receipts is left out, and its absence shows that Memo was started
  // afresh.
  EXPECT_FALSE(w.Memo.contains("=== Приходные накдадные."));
}

TEST_F(StoreTransfer, ListsKeepTheirNamesAndGroupsTheirClusters) {
  const FileTable& ft = fileTable();
  for (const StoreFile* f : {&ft.provname, &ft.actname, &ft.sekname, &ft.sizename, &ft.clrname, &ft.carname, &ft.mgname,
                             &ft.cellname, &ft.nabname, &ft.ttname, &ft.netname, &ft.art2, &ft.art3, &ft.channame,
                             &ft.team, &ft.grname2, &ft.grname3, &ft.grname})
    CreateGrupNameFile(f->path, [](int i) { return i == 2 ? QString("Д'Артаньян") : QString(); });
  // The long-name file is made from the groups, so the groups file has to exist and be loaded
  // first.
  TGrupNameList groups;
  LoadGrupNameFile(ft.grname.path, groups);
  CreateGrupNameLongFile(ft.grnamel.path, groups);
  std::vector<StoreInt32> clusters(200, StoreInt32::of(0));
  // The file counts from 0 and the groups from 1, so position 1 is group 2.
  clusters[1] = StoreInt32::of(5);  // group 2 in cluster 5
  writeAll(ft.cluster, clusters);
  TStoreTransfer t(*dm, memo);
  t.MoveLists();
  t.MoveLists();  // a rerun replaces the rows
  EXPECT_EQ(memo.last(), "Завершено.") << memo.join('\n').toStdString();
  // The 18 files written above give 200 rows each, also after the second run.
  EXPECT_EQ(scalar("SELECT COUNT(*) FROM LIST"), QString::number(18 * 200));
  EXPECT_EQ(scalar("SELECT COUNT(*) FROM LIST WHERE LIST_TYPE_ID = 13"), "0");
  EXPECT_EQ(scalar("SELECT LIST_NAME FROM LIST WHERE LIST_TYPE_ID = 7 AND LIST_KOD = 2"), "Д'Артаньян");
  EXPECT_EQ(scalar("SELECT LIST_FLAGA FROM LIST WHERE LIST_TYPE_ID = 7 AND LIST_KOD = 1"), "1");
  EXPECT_EQ(scalar("SELECT LIST_FLAGA FROM LIST WHERE LIST_TYPE_ID = 7 AND LIST_KOD = 3"), "0");
  EXPECT_EQ(scalar("SELECT LIST_PARENT_KOD FROM LIST WHERE LIST_TYPE_ID = 19 AND LIST_KOD = 2"), "5");
  EXPECT_EQ(scalar("SELECT LIST_NAME FROM LIST WHERE LIST_TYPE_ID = 19 AND LIST_KOD = 2"), "Д'Артаньян");
  // Read back through dm as well, so the name is checked on the way out and not just in the table.
  EXPECT_EQ(dm->ListLoad(7, false)[2].Name(), "Д'Артаньян");
}

TEST_F(StoreTransfer, ModelListingsShowBothSidesCellByCell) {
  writeStock(fileTable().baza, fileTable().b_kcc);
  TStoreTransfer t(*dm, memo);
  t.MoveBaza();
  TSqlWork w(*dm, [](const QString&, bool) { return true; });
  w.ShowModelCompare(2000);
  const QStringList store = w.Memo.filter(QRegularExpression("^F\\* "));
  const QStringList base = w.Memo.filter(QRegularExpression("^DB\\*"));
  // Two lines on each side, although the card has three filled cells and the database also keeps
  // the zero row of account 0. Both listings must leave out the same ones.
  ASSERT_EQ(store.size(), 2) << w.Memo.join('\n').toStdString();
  ASSERT_EQ(base.size(), 2) << w.Memo.join('\n').toStdString();
  // Account, place and quantity agree column by column.
  for (int i = 0; i < 2; ++i) {
    // The first three characters name the side, "F* " or "DB*", and are skipped.
    EXPECT_EQ(store[i].mid(3, 15), base[i].mid(3, 15));
    EXPECT_EQ(store[i].right(12), base[i].right(12));
  }
  w.ShowAllModelsCompare();
  // One model is listed, because cards 500 and 1000 of the same store are not among the
  // transferred ones.
  EXPECT_EQ(w.Memo[1], "1");
  EXPECT_EQ(w.Memo.filter(QRegularExpression("^F\\* ")).size(), 2);
  EXPECT_EQ(w.Memo.filter(QRegularExpression("^DB\\*")).size(), 2);
  EXPECT_EQ(w.Memo.last(), "Завершено.");
  EXPECT_FALSE(flatStoreLockHeld());
}

}  // namespace

namespace {

TTrustRec trust(int32_t n, const QDate& d) {
  TTrustRec r;
  r.setN(n);
  r.setDat(fromQDate(d));
  r.setNamePlat("Поставщик");
  return r;
}

// Writes the bytes as given, without text mode, so the line ends and code page in the test are
// exactly those in the file.
void writeText(const QString& path, const QByteArray& text) {
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(text);
}

TEST_F(StoreTransfer, PowersOfAttorneyFromAprilTwentyThirteenKeepTheirNumbers) {
  const FileTable& ft = fileTable();
  // 31 March 2013 is just too early and 1 April is the first day taken. Number -1 is dropped in
  // spite of its late date, so 3 and 40 remain.
  writeAll(ft.trust, std::vector<TTrustRec>{trust(7, {2013, 3, 31}), trust(40, {2013, 4, 1}), trust(-1, {2020, 1, 1}),
                                            trust(3, {2020, 1, 1})});
  writeAll(ft.valid, std::vector<TTrustRec>{trust(1, {2013, 4, 1}), trust(2, {2012, 1, 1})});
  TStoreTransfer t(*dm, memo);
  t.MoveTrust();
  EXPECT_EQ(memo.first(), "Старт ... FTRUST");
  EXPECT_EQ(memo.last(), "Завершено.") << memo.join('\n').toStdString();
  EXPECT_EQ(scalar("SELECT LIST(N, ',') FROM (SELECT N FROM FTRUST ORDER BY N)"), "3,40");
  // The trigger numbers new ones again, past the largest transferred.
  EXPECT_EQ(scalar("SELECT RDB$TRIGGER_INACTIVE FROM RDB$TRIGGERS WHERE RDB$TRIGGER_NAME = 'FTRUST_NEW'"), "0");
  // The largest number is 40 and the counter stands one past it, so a number handed out later
  // cannot collide with a transferred one.
  EXPECT_EQ(scalar("SELECT GEN_ID(FTRUST_GEN, 0) FROM RDB$DATABASE"), "41");
  t.MoveValid();
  t.MoveValid();  // a rerun replaces the reconciliations
  EXPECT_EQ(scalar("SELECT COUNT(*) FROM FVALID"), "1");
}

TEST_F(StoreTransfer, JournalsArriveWithTheirNumbersAndPlans) {
  const FileTable& ft = fileTable();
  TRecReject a, b;
  // Number 0 is valid here, unlike in the money records: both rows are expected.
  a.setInd(0);
  a.setName("Брак");
  b.setInd(12);
  writeAll(ft.mreject, std::vector<TRecReject>{a, b});
  TRecPrStep kept, deleted;
  kept.setInd(5);
  kept.setPrim("План");
  deleted.setFlagDel(true);
  writeAll(ft.prstep, std::vector<TRecPrStep>{kept, deleted});
  TRecEditCount e, bad;
  e.setDocNom(9);
  e.setEditD(fromQDate({2024, 2, 3}));
  bad.setDocNom(10);
  bad.setEditD(1e12);  // no date has this moment
  writeAll(ft.fprotedc, std::vector<TRecEditCount>{e, bad});
  TRecPath p, gone;
  p.setInd(1);
  gone.setInd(-1);
  writeAll(ft.patharh2, std::vector<TRecPath>{p, gone});

  TStoreTransfer t(*dm, memo);
  t.MoveReject();
  EXPECT_EQ(scalar("SELECT COUNT(*) FROM REJECT"), "2");
  EXPECT_EQ(scalar("SELECT GEN_ID(REJECT_GEN, 0) FROM RDB$DATABASE"), "13");
  t.MovePrStep();
  EXPECT_EQ(scalar("SELECT COUNT(*) FROM PRSTEP"), "1");
  EXPECT_EQ(scalar("SELECT PRIM FROM PRSTEP"), "План");
  // The memo begins with PRSTEP although MoveReject ran before, so each of these transfers starts
  // its own report.
  EXPECT_EQ(memo.first(), "Старт ... PRSTEP");
  t.MoveProtEdC();
  EXPECT_EQ(scalar("SELECT COUNT(*) FROM FPROTEDC"), "2");
  EXPECT_EQ(scalar("SELECT EXTRACT(YEAR FROM EDITD) FROM FPROTEDC WHERE DOCNOM = 9"), "2024");
  // The record is kept and its impossible moment becomes the zero date, which lies in 1899, so one
  // bad value does not cost the row.
  EXPECT_EQ(scalar("SELECT EXTRACT(YEAR FROM EDITD) FROM FPROTEDC WHERE DOCNOM = 10"), "1899");
  EXPECT_EQ(scalar("SELECT GR FROM FPROTEDC WHERE DOCNOM = 9"), "1");
  t.MovePathArh();
  EXPECT_EQ(scalar("SELECT COUNT(*) FROM PATHARH"), "1");
  EXPECT_EQ(memo.last(), "Завершено.") << memo.join('\n').toStdString();
  EXPECT_FALSE(memo.join('\n').contains("Ошибок")) << memo.join('\n').toStdString();
}

TEST_F(StoreTransfer, GrossPlansReplaceTheTableUnderBothCodes) {
  const FileTable& ft = fileTable();
  auto plan = [](const QString& key, double sum) {
    // A record is 262 bytes: one for the key's length, 255 for the key and 6 for a Real48, which
    // therefore starts at byte 256.
    QByteArray raw(262, '\0');
    // Converted before its length is taken, since the length byte counts bytes of the code page.
    const QByteArray k = cp::toCp1251(key);
    raw[0] = char(k.size());
    raw.replace(1, k.size(), k);
    doubleToReal48(sum, reinterpret_cast<unsigned char*>(raw.data()) + 256);
    return raw;
  };
  writeText(ft.planfakt.path, plan("1001#5", 100) + plan("1002#5", 2.5));
  writeText(ft.plfaknac.path, plan("1001#5", 7));
  TStoreTransfer t(*dm, memo);
  t.MovePlanFakt();
  // The second run must leave 3 rows, not 6, and a memo with one report.
  t.MovePlanFakt();
  EXPECT_EQ(memo, QStringList({"Старт ... PLFAK - 1", "Старт ... PLFAK - 2", "Завершено."}));
  EXPECT_EQ(scalar("SELECT COUNT(*) FROM PLFAK"), "3");
  // CODE tells which file a plan came from, 1 or 2, so key 1001#5 can stand in the table twice.
  EXPECT_EQ(scalar("SELECT CAST(PLANSUM * 10 AS INTEGER) FROM PLFAK WHERE STCODE = '1002#5' AND CODE = 1"), "25");
  EXPECT_EQ(scalar("SELECT CAST(PLANSUM AS INTEGER) FROM PLFAK WHERE STCODE = '1001#5' AND CODE = 2"), "7");
}

TEST_F(StoreTransfer, TrustedPersonsVehiclesAndDirectionsSkipBadEntries) {
  const FileTable& ft = fileTable();
  // An entry takes eight lines and ends with "###". Entry 6 has a wrong end mark and the next has
  // no number for a code; both are skipped, and 7 after them is still read correctly.
  writeText(ft.filedl.path, cp::toCp1251("5\r\nИванов И.И.\r\nводитель\r\n4501\r\nОВД\r\n01.01.2020\r\nD5\r\n###\r\n"
                                         "6\r\nПетров\r\n\r\n\r\n\r\n\r\n\r\n##\r\n"
                                         "x\r\nБез кода\r\n\r\n\r\n\r\n\r\n\r\n###\r\n"
                                         "7\r\nСидоров\r\n\r\n\r\n\r\n\r\n\r\n###\r\n"));
  // Here an entry is three lines long. The second breaks off after its code and is not counted.
  writeText(ft.filedl2.path, cp::toCp1251("8\r\nКладовщик\r\n###\r\n9\r\n"));
  // The fraction is written with a comma, and the row must still be accepted.
  writeText(ft.car.path, cp::toCp1251("Газель;1,5;2;3;\r\n"));
  writeText(ft.trend.path, cp::toCp1251("Север;1;2;3;\r\nЮг;4;5;6;\r\n"));
  TStoreTransfer t(*dm, memo);
  t.MoveDL();
  EXPECT_EQ(memo, QStringList({"Старт ... FileDL", "Старт ... FileDL2", "Старт ... FCar", "Старт ... FTrend",
                               "Завершено."}));
  EXPECT_EQ(scalar("SELECT LIST(CODE, ',') FROM (SELECT CODE FROM FILEDL ORDER BY CODE)"), "5,7");
  EXPECT_EQ(scalar("SELECT DOPCODE FROM FILEDL WHERE CODE = 5"), "D5");
  EXPECT_EQ(scalar("SELECT COUNT(*) FROM FILEDL2"), "1");
  EXPECT_EQ(scalar("SELECT COUNT(*) FROM CAR"), "1");
  EXPECT_EQ(scalar("SELECT COUNT(*) FROM TREND"), "2");
}

}  // namespace
