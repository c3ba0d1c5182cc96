// The SalesWorks export over sw.json in file mode: every table of "\OUT"
// read back by Python (the stored texts and python3-dbfread's values), the
// netting of a document's lines, the price control, the merchandisers, the
// opening and daily stock, the debts; the month's stock snapshot left as it
// was; a failing table ends the run with the lock released.
#include <gtest/gtest.h>

#include <sys/resource.h>

#include <algorithm>
#include <csignal>
#include <string_view>
#include <vector>

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include "SwTestEnv.h"
#include "common/office/DBF.h"
#include "exchange/salesforce/shared/SalesForceStorage.h"
#include "service/FastSnapshots.h"
#include "service/stockmoves/StockMoves.h"
#include "store/FileTable.h"
#include "store/lock/FlatStoreLock.h"
#include "support/FileSizeCap.h"
#include "support/TestUtil.h"

namespace lmw {
namespace {

using namespace sfa;
using Rows = QList<QStringList>;

const QString kStamp = QStringLiteral("20240315 10:20");

// The fields of each table as SalesWorks reads them: name, type, size,
// decimals.
const std::map<QString, QStringList> kFields = {
    {"PARCOMP.DBF",
     {"PCOMP_CODE C 25 0", "PC_NAME C 50 0", "PC_ADDR C 80 0", "PC_ZKPO C 20 0", "PC_TAX_NUM C 20 0",
      "PC_VAT_NUM C 10 0", "PC_B_NAME C 80 0", "PC_B_MFO C 20 0", "PC_B_ACC C 30 0", "DTLM C 14 0", "STATUS N 11 0",
      "PC_DIRECT C 50 0", "PC_PHONE C 20 0", "PC_FAX C 20 0", "PC_EMAIL C 50 0", "PC_ACCOUNT C 50 0",
      "PC_ACC_PH C 20 0", "PC_MMANAG C 50 0", "PC_MM_PH C 20 0", "PC_PMANAG C 50 0"}},
    {"LOCLPROD.DBF",
     {"LOCALCODE C 20 0", "CODE C 20 0", "NAME C 50 0", "SHORTNAME C 50 0", "WEIGHT N 9 3", "PACK_QTY N 14 3",
      "ISMIX L 1 0", "STATUS N 11 0", "DTLM C 14 0"}},
    {"LPRODDET.DBF",
     {"LOCALCODE C 20 0", "COMPCODE C 20 0", "COMPQTY N 14 3", "PERCENTAGE N 5 2", "STATUS N 11 0", "DTLM C 14 0"}},
    {"PRLIST.DBF",
     {"PAYFORM_ID N 11 0", "CODE C 20 0", "LOCALCODE C 20 0", "PRICE N 15 8", "DTLM C 14 0", "STATUS N 11 0"}},
    {"OLPFORM.DBF", {"OL_CODE C 25 0", "PAYFORM_ID N 11 0", "DTLM C 14 0", "STATUS N 11 0"}},
    {"INISTOCK.DBF",
     {"WAREH_CODE C 20 0", "PRODCODE C 20 0", "LOCALCODE C 20 0", "LOT_ID C 20 0", "STOCK N 14 3", "DTLM C 14 0",
      "STATUS N 11 0"}},
    {"OLDEBDET.DBF",
     {"OL_CODE C 25 0", "DATE D 8 0", "COMMENT C 50 0", "DEBT N 16 2", "DEBTYPCODE C 20 0", "DTLM C 14 0",
      "STATUS N 11 2", "INVOICE_NO C 58 0", "QTY N 12 3", "D_OVERDUE N 16 2", "DOCUMENT C 58 0", "MERCH_ID N 11 0"}},
    {"SALOUTH.DBF",
     {"MERCH_ID C 11 0", "DATE D 8 0", "OL_CODE C 25 0", "ORDER_NO C 100 0", "INVOICE_NO C 58 0", "STATUS N 11 0",
      "DATETO D 8 0", "PARAM1 N 11 0", "VATCALCMOD N 11 0", "PRINTCHECK L 1 0", "PRINTORDER L 1 0", "DTLM C 14 0",
      "PRNCHKONLY L 1 0", "DOC_TYPE N 2 0", "WAREH_CODE C 20 0"}},
    {"SALOUTLD.DBF",
     {"VAT N 5 2", "LOCALCODE C 20 0", "PRICE N 15 8", "QTY N 14 3", "INVOICE_NO C 58 0", "LOT_ID C 20 0",
      "DTLM C 14 0", "STATUS N 11 0", "ORDER_NO N 20 0", "ACCPRICE N 15 8"}},
    {"SALINH.DBF",
     {"DATE D 8 0", "INVOICE_NO C 58 0", "STATUS N 11 0", "VATCALCMOD N 11 0", "DTLM C 14 0", "DOC_TYPE N 2 0",
      "WAREH_CODE C 20 0", "CUSTDOC_NO C 58 0"}},
    {"SALINLD.DBF",
     {"VAT N 5 2", "LOCALCODE C 20 0", "PRICE N 15 8", "QTY N 14 3", "INVOICE_NO C 58 0", "LOT_ID C 20 0",
      "DTLM C 14 0", "STATUS N 11 0"}},
    {"ARSTOCK.DBF",
     {"WAREH_CODE C 20 0", "LOCALCODE C 20 0", "LOT_ID C 20 0", "STOCK N 14 3", "DATE D 8 0", "DTLM C 14 0"}},
};

QStringList fieldsOf(const QJsonObject& t, const char* key) {
  QStringList out;
  for (const QJsonValue& f : t.value(QLatin1String(key)).toArray()) {
    const QJsonArray a = f.toArray();
    out << a[0].toString() + QLatin1Char(' ') + a[1].toString() + QLatin1Char(' ') + QString::number(a[2].toInt()) +
               QLatin1Char(' ') + QString::number(a[3].toInt());
  }
  return out;
}

Rows column(const Rows& rows, std::initializer_list<int> cols) {
  Rows out;
  for (const QStringList& r : rows) {
    QStringList x;
    for (int c : cols) x << r.value(c);
    out << x;
  }
  return out;
}

TEST(SwExport, EveryTableReadByDbfread) {
  test::SwEnv e;
  ASSERT_EQ(salesForceStorage().side(), StoreSide::File);
  SwExport(e.s).ExportAll();
  EXPECT_EQ(flatStoreLockDepth(), 0);
  const QStringList tables = {"LOCLPROD.DBF", "LPRODDET.DBF", "PRLIST.DBF",  "OLPFORM.DBF",  "INISTOCK.DBF",
                              "OLDEBTS.DBF",  "OLDEBDET.DBF", "SALOUTH.DBF", "SALOUTLD.DBF", "SALINH.DBF",
                              "SALINLD.DBF",  "ARSTOCK.DBF",  "PARCOMP.DBF", "OUTLETS.DBF"};
  EXPECT_EQ(QDir(e.s.OutBox()).entryList(QDir::Files).size(), tables.size());
  for (const QString& name : tables) {
    SCOPED_TRACE(name.toStdString());
    const QJsonObject t = test::readDbf(e.outFile(name));
    EXPECT_EQ(t.value("version").toInt(), 3);
    EXPECT_EQ(t.value("lang").toInt(), 201);  // Windows-1251
    EXPECT_EQ(t.value("dbfread_lang").toInt(), 201);
    EXPECT_TRUE(t.value("eof").toBool());
    EXPECT_EQ(fieldsOf(t, "fields"), fieldsOf(t, "dbfread_fields"));
    EXPECT_EQ(t.value("values").toArray().size(), t.value("rows").toArray().size());
    if (kFields.count(name)) {
      EXPECT_EQ(fieldsOf(t, "fields"), kFields.at(name));
    }
  }
  // dbfread's values: numbers, dates, logicals as a peer takes them.
  const QJsonArray stock = test::readDbf(e.outFile("INISTOCK.DBF")).value("values").toArray();
  ASSERT_EQ(stock.size(), 4);
  EXPECT_EQ(stock[1].toArray()[2].toString(), QStringLiteral("1002"));
  EXPECT_DOUBLE_EQ(stock[1].toArray()[4].toDouble(), 7.0);
  const QJsonArray heads = test::readDbf(e.outFile("SALOUTH.DBF")).value("values").toArray();
  ASSERT_FALSE(heads.isEmpty());
  EXPECT_EQ(heads[0].toArray()[1].toString(), QStringLiteral("2024-03-01"));
  EXPECT_EQ(heads[0].toArray()[9].toBool(true), false);
  EXPECT_EQ(heads[0].toArray()[13].toInt(), 2);
  EXPECT_EQ(fieldsOf(test::readDbf(e.outFile("OUTLETS.DBF")), "fields").size(), 41);
  EXPECT_EQ(fieldsOf(test::readDbf(e.outFile("OLDEBTS.DBF")), "fields").size(), 27);

  // Goods by their codes' text (10010 before 1002), 999 left out; an older batch fills the
  // producer code and VAT rate the newest lacks; names lose trailing
  // blanks and underscores.
  EXPECT_EQ(test::dbfRows(e.outFile("LOCLPROD.DBF")),
            Rows({{"10010", "K-10", "Кофе", "Кофе", "0.000", "0.000", "F", "2", kStamp},
                  {"1002", "A-2", "Чай черный", "Чай черный", "0.000", "0.000", "F", "2", kStamp},
                  {"2001", "OLD-5", "Чай зеленый", "Чай зеленый", "0.250", "20.000", "F", "2", kStamp},
                  {"2002", "S-3", "Сахар", "Сахар", "0.000", "0.000", "F", "2", kStamp}}));
  EXPECT_TRUE(test::dbfRows(e.outFile("LPRODDET.DBF")).isEmpty());
  // The main list without VAT (VAT 0 keeps the price); the price file in two
  // slots twice, a code outside the goods with its price as it stands.
  EXPECT_EQ(column(test::dbfRows(e.outFile("PRLIST.DBF")), {0, 1, 2, 3}),
            Rows({{"2800000", "K-10", "10010", "50.00000000"},
                  {"2800000", "A-2", "1002", "10.00000000"},
                  {"2800000", "OLD-5", "2001", "10.90909091"},
                  {"2800000", "S-3", "2002", "27.27272727"},
                  {"11", "A-2", "1002", "20.00000000"},
                  {"11", "", "5555", "7.00000000"},
                  {"12", "A-2", "1002", "20.00000000"},
                  {"12", "", "5555", "7.00000000"}}));
  // The clients of the ticked groups only (the invoices' clients come later).
  EXPECT_EQ(column(test::dbfRows(e.outFile("OLPFORM.DBF")), {0, 1, 2, 3}),
            Rows({{"1001", "2800000", kStamp, "2"},
                  {"1001", "11", kStamp, "2"},
                  {"1001", "12", kStamp, "2"},
                  {"1002", "2800000", kStamp, "2"},
                  {"1002", "11", kStamp, "2"},
                  {"1002", "12", kStamp, "2"}}));
  // 3 + 4 on the account; -2 and 0.001 are not taken.
  EXPECT_EQ(column(test::dbfRows(e.outFile("INISTOCK.DBF")), {0, 1, 2, 3, 4}),
            Rows({{"VRN-1", "0", "10010", "0", "0.000"},
                  {"VRN-1", "0", "1002", "0", "7.000"},
                  {"VRN-1", "0", "2001", "0", "0.000"},
                  {"VRN-1", "0", "2002", "0", "13.000"}}));
  // 1001: 50 less its own payment of 10 (another payer's is not booked), 10,
  // 90; a fully paid invoice and one six months old to the day fall out;
  // 1002 owes 1.00 twice: no debt.
  const Rows debts = test::dbfRows(e.outFile("OLDEBTS.DBF"));
  ASSERT_EQ(debts.size(), 1);
  EXPECT_EQ(debts[0].mid(0, 5), QStringList({"1001", "140.00", "20000101", "T", "0.00"}));
  EXPECT_EQ(debts[0].mid(25), QStringList({kStamp, "2"}));
  EXPECT_EQ(test::dbfRows(e.outFile("OLDEBDET.DBF")),
            Rows({{"1001", "20240301", "накл. N 10", "40.00", "8", kStamp, "2.00", "RN-20240301-10", "", "0.00", "10",
                   "0"},
                  {"1001", "20240315", "накл. N 12", "10.00", "8", kStamp, "2.00", "RN-20240315-12", "", "0.00", "12",
                   "0"},
                  {"1001", "20240307", "накл. N 14", "90.00", "8", kStamp, "2.00", "RN-20240307-14", "", "0.00", "14",
                   "0"}}));

  // Sales: +5 and -2 at one price net to 3; +5 at 10 and -5 at 12 give a
  // sale and a return header; the end date and an unposted invoice stay
  // out; file mode writes type 2 whatever the note.
  EXPECT_EQ(test::dbfRows(e.outFile("SALOUTH.DBF")),
            Rows({{"501", "20240301", "1001", "", "RN-20240301-2-10", "2", "20240301", "1", "1", "F", "F", kStamp, "F",
                   "2", "VRN-1"},
                  {"777", "20240305", "1002", "", "RN-20240305-2-11", "2", "20240305", "1", "1", "F", "F", kStamp, "F",
                   "2", "VRN-1"},
                  {"777", "20240305", "1002", "", "RN-20240305-4-11", "2", "20240305", "1", "1", "F", "F", kStamp, "F",
                   "4", "VRN-1"},
                  {"2800010", "20240306", "1003", "", "RN-20240306-2-13", "2", "20240306", "1", "1", "F", "F", kStamp,
                   "F", "2", "VRN-1"},
                  {"501", "20240307", "1001", "", "RN-20240307-2-14", "2", "20240307", "1", "1", "F", "F", kStamp, "F",
                   "2", "VRN-1"}}));
  EXPECT_EQ(test::dbfRows(e.outFile("SALOUTLD.DBF")),
            Rows({{"20.00", "1002", "10.00000000", "3.000", "RN-20240301-2-10", "0", kStamp, "2", "", "7.00000000"},
                  {"10.00", "2002", "10.00000000", "2.000", "RN-20240301-2-10", "0", kStamp, "2", "", "8.00000000"},
                  {"20.00", "1002", "10.00000000", "5.000", "RN-20240305-2-11", "0", kStamp, "2", "", "7.00000000"},
                  {"20.00", "1002", "12.00000000", "-5.000", "RN-20240305-4-11", "0", kStamp, "2", "", "7.00000000"},
                  {"10.00", "2002", "90.00000000", "1.000", "RN-20240306-2-13", "0", kStamp, "2", "", "100.00000000"},
                  {"0.00", "10010", "90.00000000", "1.000", "RN-20240307-2-14", "0", kStamp, "2", "",
                   "100.00000000"}}));
  EXPECT_EQ(test::dbfRows(e.outFile("SALINH.DBF")),
            Rows({{"20240304", "PN-20240304-1-30", "2", "1", kStamp, "1", "VRN-1", ""},
                  {"20240304", "PN-20240304-4-30", "2", "1", kStamp, "4", "VRN-1", ""}}));
  EXPECT_EQ(test::dbfRows(e.outFile("SALINLD.DBF")),
            Rows({{"10.00", "2002", "8.00000000", "5.000", "PN-20240304-1-30", "0", kStamp, "2"},
                  {"20.00", "1002", "7.00000000", "-1.000", "PN-20240304-4-30", "0", kStamp, "2"}}));
  // Fourteen days of every goods item moved or held at the start: 2002 holds
  // 10 on two accounts, sells 2 on day 0, receives 5 on day 3, sells 1 on day 5.
  const Rows ar = test::dbfRows(e.outFile("ARSTOCK.DBF"));
  ASSERT_EQ(ar.size(), 3 * 14);
  auto stockOf = [&](int first) {
    QStringList v;
    for (int j = 0; j < 14; ++j) v << ar[first + j][3];
    return v;
  };
  EXPECT_EQ(column(ar.mid(0, 1), {0, 1, 2, 4, 5}), Rows({{"VRN-1", "10010", "0", "20240301", kStamp}}));
  EXPECT_EQ(ar[13][4], QStringLiteral("20240314"));
  EXPECT_EQ(stockOf(0).mid(6, 2), QStringList({"0.000", "-1.000"}));
  EXPECT_EQ(ar[14][1], QStringLiteral("1002"));
  EXPECT_EQ(stockOf(14), QStringList({"0.000", "-3.000", "-3.000", "-3.000", "-4.000", "-4.000", "-4.000", "-4.000",
                                      "-4.000", "-4.000", "-4.000", "-4.000", "-4.000", "-4.000"}));
  EXPECT_EQ(ar[28][1], QStringLiteral("2002"));
  EXPECT_EQ(stockOf(28), QStringList({"10.000", "8.000", "8.000", "8.000", "13.000", "13.000", "12.000", "12.000",
                                      "12.000", "12.000", "12.000", "12.000", "12.000", "12.000"}));
  // The payers and outlets: the ticked groups' clients with a name and the
  // invoices' clients; each outlet's merchandiser: its own line, its
  // group's, the default.
  EXPECT_EQ(column(test::dbfRows(e.outFile("PARCOMP.DBF")), {0, 1, 2, 9, 10}),
            Rows({{"1001", "ИВАНОВ", "", kStamp, "2"}, {"1002", "ПЕТРОВ", "", kStamp, "2"},
                  {"1003", "СИДОРОВ", "", kStamp, "2"}}));
  const Rows outlets = test::dbfRows(e.outFile("OUTLETS.DBF"));
  ASSERT_EQ(outlets.size(), 3);
  EXPECT_EQ(outlets[0].mid(0, 11), QStringList({"0", "1001", "0", "0", "ИВАНОВ", "ИВАНОВ", "-", "ул. Ленина, 1",
                                                "ул. Ленина, 1", "-", "-"}));
  EXPECT_EQ(outlets[0].mid(17, 4), QStringList({"00:00", "00:00", "00:00", "00:00"}));
  EXPECT_EQ(column(outlets, {28, 29, 32, 33, 37, 38, 39}),
            Rows({{kStamp, "501", "2", "1001", "", "", "0"},
                  {kStamp, "777", "2", "1002", "", "", "0"},
                  {kStamp, "2800010", "2", "1003", "", "", "0"}}));
}

TEST(SwExport, PriceControlGroupsAndTheDefaultMerchandiser) {
  test::SwEnv e;
  e.s.ControlCen = true;
  e.s.EdControlCen = QStringLiteral(" 1001;1004 ");  // 1001 is excepted
  e.s.DefMerchID = QStringLiteral("  ");
  e.s.FlagMainPrice = false;
  e.s.NameDopPrice = {};
  SwExport(e.s).ExportAll();
  const Rows lines = test::dbfRows(e.outFile("SALOUTLD.DBF"));
  ASSERT_EQ(lines.size(), 6);
  EXPECT_EQ(lines[4].mid(1, 2), QStringList({"2002", "100.00000000"}));  // 1003: 90 below 100 becomes 100
  EXPECT_EQ(lines[5].mid(1, 2), QStringList({"10010", "90.00000000"}));  // 1001 excepted
  EXPECT_EQ(test::dbfRows(e.outFile("SALOUTH.DBF"))[3][0], QStringLiteral("0"));  // no default: "0"
  EXPECT_TRUE(test::dbfRows(e.outFile("PRLIST.DBF")).isEmpty());
  EXPECT_TRUE(test::dbfRows(e.outFile("OLPFORM.DBF")).isEmpty());

  // Goods group 3 only: the other goods and their lines leave every table;
  // an invoice without a line left writes no header.
  test::SwEnv g;
  g.s.SetGr.set(3);
  SwExport(g.s).ExportAll();
  EXPECT_EQ(column(test::dbfRows(g.outFile("LOCLPROD.DBF")), {0}), Rows({{"2002"}}));
  EXPECT_EQ(column(test::dbfRows(g.outFile("SALOUTH.DBF")), {4}),
            Rows({{"RN-20240301-2-10"}, {"RN-20240306-2-13"}}));
  EXPECT_EQ(column(test::dbfRows(g.outFile("ARSTOCK.DBF")), {1}).size(), 14);
  // The clients of every invoice of the period still come as outlets.
  EXPECT_EQ(test::dbfRows(g.outFile("OUTLETS.DBF")).size(), 3);
}

// A run's choice of groups, accounts and price control.
struct OracleCase {
  int sh;
  std::vector<int> clientGroups, goodsGroups;
  bool control, main;
  const char* except;
  const char* defMerch;
};

// Every table of a run over the store of json against the fixture's own
// reading of it (salesworks.py).
void expectTheOraclesTables(const OracleCase& c, const QString& json) {
  test::SwEnv e(json);
  SwState& s = e.s;
  s.Sh = c.sh;
  s.SetGrK.clear();
  QJsonArray grk, gr, priceSlots;
  for (int g : c.clientGroups) {
    s.SetGrK += QString::number(g) + QLatin1Char(';');
    grk.append(g);
  }
  for (int g : c.goodsGroups) {
    s.SetGr.set(size_t(g));
    gr.append(g);
  }
  s.ControlCen = c.control;
  s.EdControlCen = QString::fromLatin1(c.except);
  s.FlagMainPrice = c.main;
  s.DefMerchID = QString::fromLatin1(c.defMerch);
  for (int i = 0; i < kSwPriceSlots; ++i) priceSlots.append(QJsonArray{s.DopPrice[size_t(i)], s.NameDopPrice[size_t(i)]});
  SCOPED_TRACE(s.SetGrK.toStdString());
  SwExport(s).ExportAll();
  const QJsonObject run{{"sh", c.sh},           {"set_gr", gr},         {"set_grk", grk},
                        {"begin", "2024-03-01"}, {"end", "2024-03-15"},   {"now", "2024-03-15T10:20:30"},
                        {"def_merch", s.DefMerchID}, {"wareh", "VRN-1"}, {"main_id", "2800000"},
                        {"main", c.main},        {"control", c.control}, {"except", s.EdControlCen},
                        {"slots", priceSlots},        {"conf", QString::fromUtf8(test::kSwConf)},
                        {"conf2", QString::fromUtf8(test::kSwConf2)}};
  const QJsonObject want =
      QJsonDocument::fromJson(test::runFixture({test::reportFixture(QStringLiteral("salesworks.py")), json,
                                                QString::fromUtf8(QJsonDocument(run).toJson(QJsonDocument::Compact))}))
          .object();
  ASSERT_EQ(want.size(), 14);
  for (auto it = want.begin(); it != want.end(); ++it) {
    Rows rows;
    for (const QJsonValue& r : it.value().toArray()) {
      QStringList row;
      for (const QJsonValue& v : r.toArray()) row << v.toString();
      rows << row;
    }
    EXPECT_EQ(test::dbfRows(e.outFile(it.key())), rows) << it.key().toStdString();
  }
}

// sw.json as change leaves it, written into dir.
template <class Change>
QString changedSwJson(const QTemporaryDir& dir, Change change) {
  QFile f(test::swJson());
  if (!f.open(QIODevice::ReadOnly)) return {};
  QJsonObject d = QJsonDocument::fromJson(f.readAll()).object();
  change(d);
  const QString json = dir.filePath(QStringLiteral("sw.json"));
  QFile out(json);
  if (!out.open(QIODevice::WriteOnly)) return {};
  out.write(QJsonDocument(d).toJson());
  return json;
}

// Every table against the fixture's own reading of the store
// (salesworks.py), for two choices of groups, accounts and price control.
TEST(SwExport, EveryTableEqualsTheOracle) {
  const OracleCase cases[] = {{1, {101, 102}, {}, false, true, "", "2800010"},
                              {2, {102}, {1, 3}, true, false, "1002", ""}};
  for (const OracleCase& c : cases) expectTheOraclesTables(c, test::swJson());
}

// Goods codes of five and six digits beside the four-digit ones: the goods,
// price, stock and daily stock tables list them in the order of the codes'
// texts (10010 between 1002 and 2001), with an opening stock on two
// accounts and in two batches of one name summed into one code.
TEST(SwExport, CodesOfOtherLengthsComeInTheOrderOfTheirTexts) {
  QTemporaryDir dir;
  const QString json = changedSwJson(dir, [](QJsonObject& d) {
    QJsonArray stock = d.value(QStringLiteral("stock")).toArray(),
               opening = d.value(QStringLiteral("opening")).toArray(),
               invoices = d.value(QStringLiteral("invoices")).toArray();
    auto card = [](int model, const char* name, const char* name5, QJsonObject kol) {
      return QJsonObject{{"model", model},
                         {"s", 1},
                         {"p_c", 30},
                         {"pnds", 20},
                         {"name", QString::fromUtf8(name)},
                         {"name5", QString::fromUtf8(name5)},
                         {"mip", 2},
                         {"mip2", 0.5},
                         {"kol", kol}};
    };
    stock.append(card(10010, "Кофе зерновой_ ", " K-9 ", {{"1", 4}}));
    stock.append(card(999999, "Какао", "", {{"1", 1.25}}));
    stock.append(card(100, "Пакет", "", {{"1", 7}}));
    opening.append(QJsonObject{{"model", 10010}, {"s", 1}, {"z_c", 8}, {"kol", QJsonObject{{"1", 2}, {"2", 3}}}});
    opening.append(QJsonObject{{"model", 10010}, {"s", 1}, {"z_c", 9}, {"kol", QJsonObject{{"1", 0.1}, {"2", 0.2}}}});
    QJsonObject first = invoices[0].toObject();
    QJsonArray lines = first.value(QStringLiteral("lines")).toArray();
    lines.append(QJsonObject{{"nn", 10010}, {"s", 1}, {"kol", 1.5}, {"czg", 40}, {"cz", 30}, {"pnds", 20}});
    lines.append(QJsonObject{{"nn", 999999}, {"s", 1}, {"kol", 1}, {"czg", 50}, {"cz", 30}, {"pnds", 20}});
    first.insert(QStringLiteral("lines"), lines);
    invoices[0] = first;
    d.insert(QStringLiteral("stock"), stock);
    d.insert(QStringLiteral("opening"), opening);
    d.insert(QStringLiteral("invoices"), invoices);
  });
  ASSERT_FALSE(json.isEmpty());
  expectTheOraclesTables({1, {101, 102}, {}, false, true, "", "2800010"}, json);
}

// The opening stock of a code sums its positions in the order of their
// names' Windows-1251 bytes (the first 80 characters), then of their
// accounts, then of their keys. Each code here holds 2^44, -2^44 and 2^-10:
// in that order the small one stays, added to 2^44 first it is lost, so
// that the sum tells whether the small one's position came last.
TEST(SwExport, TheOpeningStockOfACodeIsSummedInTheOrderOfNamesAccountsAndKeys) {
  const double big = 17592186044416.0, small = 0.0009765625;
  struct Pos {
    const char* name;
    int h;
    double cz;
    double kol1;
  };
  const QString same80 = QString(80, QChar(0x042F));  // "Я" x 80
  struct Case {
    int code;
    std::vector<Pos> pos;  // the small one last
  } cases[] = {
      // "№" (0xB9) before "А" (0xC0), though its character's number is higher.
      {3001, {{"№ 2", 1, 10, big}, {"№ 1", 2, 10, -big}, {"Арбуз", 3, 10, small}}},
      // A name before those it begins.
      {3002, {{"Чай", 1, 10, big}, {"Чай", 2, 10, -big}, {"Чайник", 3, 10, small}}},
      // Capital letters before small ones, Latin before Cyrillic.
      {3003, {{"Tea", 3, 10, big}, {"ЧАЙ", 2, 10, -big}, {"Чай", 1, 10, small}}},
      // One name: by account.
      {3004, {{"Кофе", 2, 10, big}, {"Кофе", 1, 10, -big}, {"Кофе", 3, 10, small}}},
      // One name and account: by key, where "10.00000" comes before "5.00000".
      {3005, {{"Кофе", 1, 20, big}, {"Кофе", 1, 10, -big}, {"Кофе", 1, 5, small}}},
      // Names alike in their first 80 characters are one name: by key,
      // not by the letters after them.
      {3006, {{"Б", 1, 20, big}, {"В", 1, 10, -big}, {"А", 1, 5, small}}},
  };
  QTemporaryDir dir;
  const QString json = changedSwJson(dir, [&](QJsonObject& d) {
    QJsonArray invoices = d.value(QStringLiteral("invoices")).toArray();
    int n = 900;
    for (const Case& c : cases)
      // The small one's document first: the order of the documents is not the sum's.
      for (auto p = c.pos.rbegin(); p != c.pos.rend(); ++p) {
        QString name = QString::fromUtf8(p->name);
        if (c.code == 3006) name = same80 + name;
        // At no sale price: no debt of these documents.
        const QJsonObject line{{"nn", c.code}, {"s", 1},    {"kol", -p->kol1}, {"czg", 0},
                               {"cz", p->cz},  {"cen", 25}, {"name", name}};
        invoices.append(QJsonObject{
            {"n", ++n}, {"d", 10}, {"m", 2}, {"g", 24}, {"h", p->h}, {"kod", 1001}, {"lines", QJsonArray{line}}});
      }
    d.insert(QStringLiteral("invoices"), invoices);
  });
  ASSERT_FALSE(json.isEmpty());
  test::SwEnv e(json);
  SwExport(e.s).ExportAll();
  for (const Case& c : cases) {
    double sum = 0;
    for (const Pos& p : c.pos) sum += p.kol1;
    ASSERT_EQ(sum, small);
    const double* got = nullptr;
    for (const auto& [code, kol] : e.s.ListInitB)
      if (code == c.code) got = &kol;
    ASSERT_NE(got, nullptr) << c.code;
    EXPECT_EQ(*got, small) << c.code;
  }
}

// The goods list in the order of the codes' texts, as a sort of the texts
// themselves gives it, each item found by its code after: codes that begin
// others, trailing zeros, ten digits, and lists with a negative code or one
// of eleven digits among them.
TEST(SwExport, TheGoodsListStandsInTheOrderOfTheCodesTexts) {
  const std::vector<std::vector<qint64>> cases = {
      {2, 10, 100, 1001, 10010, 1002, 0, 9999999999, 999, 1, 1000000000, 100000, 20, 19},
      {1001, -5, 1002, -12, 0, 7},
      {1001, 10000000000, 1000000000, 123},
      {42},
  };
  for (const std::vector<qint64>& codes : cases) {
    SwGoodsList l;
    for (qint64 c : codes) l.add(c).first->Name = QByteArray::number(c * 3);
    l.putInOrder();
    QStringList want, got;
    for (qint64 c : codes) want << QString::number(c);
    std::sort(want.begin(), want.end());
    for (const SwGoods& g : l) got << QString::number(g.Code);
    EXPECT_EQ(got, want);
    for (qint64 c : codes) {
      const SwGoods* g = l.find(c);
      ASSERT_NE(g, nullptr) << c;
      EXPECT_EQ(g->Name, QByteArray::number(c * 3)) << c;
    }
  }
}

// Names the list keeps in its own blocks stay their bytes through the
// list's ordering, past the end of a block, and in a second filling of the
// list that reuses the blocks; an empty name and one longer than a block.
TEST(SwExport, TheGoodsListKeepsItsNamesBytesAcrossBlocksAndRuns) {
  auto nameOf = [](qint64 c, int round) {
    if (c == 7) return QByteArray();
    if (c == 8) return QByteArray(300000, char(0xC0 + round));
    return QByteArray(int(150 + c % 100), char('a' + (c + round) % 26)) + QByteArray::number(c);
  };
  SwGoodsList l;
  for (int round = 0; round < 2; ++round) {
    l.clear();
    for (qint64 c = 1; c <= 4000; ++c) {
      const QByteArray n = nameOf(c, round);
      l.add(c).first->Name = l.keepText(std::string_view(n.constData(), size_t(n.size())));
    }
    l.putInOrder();
    ASSERT_EQ(l.size(), 4000u);
    for (qint64 c = 1; c <= 4000; ++c) {
      const SwGoods* g = l.find(c);
      ASSERT_NE(g, nullptr) << c;
      EXPECT_EQ(g->Name, nameOf(c, round)) << round << " " << c;
    }
  }
}

// A second run of one window's state rebuilds its lists: the same tables.
// A period past fourteen days exports the later documents but leaves the
// daily stock of the first fortnight as it was.
TEST(SwExport, ASecondRunAndALongerPeriod) {
  test::SwEnv e;
  SwExport(e.s).ExportAll();
  const Rows debts = test::dbfRows(e.outFile("OLDEBDET.DBF")), stock = test::dbfRows(e.outFile("ARSTOCK.DBF"));
  SwExport(e.s).ExportAll();
  EXPECT_EQ(test::dbfRows(e.outFile("OLDEBDET.DBF")), debts);
  EXPECT_EQ(test::dbfRows(e.outFile("ARSTOCK.DBF")), stock);
  e.s.DatEnd = fromQDate(QDate(2024, 3, 31));
  SwExport(e.s).ExportAll();
  EXPECT_TRUE(column(test::dbfRows(e.outFile("SALOUTH.DBF")), {4}).contains(QStringList({"RN-20240315-2-12"})));
  EXPECT_EQ(test::dbfRows(e.outFile("ARSTOCK.DBF")), stock);  // day 14 is past the table's last day
}

// The opening stock of a mid-month start is built apart: the month's
// snapshot pair and the cut-off date that the reports read stay byte for
// byte as they were.
TEST(SwExport, TheMonthsSnapshotPairStaysAsItWas) {
  test::SwEnv e;
  {
    TDadezRun run;
    run.Work(0, fromQDate(QDate(2024, 3, 1)));
  }
  const QString one = FastFileName(1, fromQDate(QDate(2024, 3, 1))), two = FastFileName(2, fromQDate(QDate(2024, 3, 1)));
  const QByteArray b1 = test::readFile(one), b2 = test::readFile(two), fix = test::readFile(FastDateFixName());
  ASSERT_FALSE(b1.isEmpty());
  ASSERT_FALSE(fix.isEmpty());
  e.s.DatBegin = fromQDate(QDate(2024, 3, 5));  // after the sale of day 1 and the receipt of day 4
  SwExport(e.s).ExportAll();
  EXPECT_EQ(test::readFile(one), b1);
  EXPECT_EQ(test::readFile(two), b2);
  EXPECT_EQ(test::readFile(FastDateFixName()), fix);
  EXPECT_EQ(QDir(QFileInfo(one).path()).entryList(QDir::Files).size(), 3);
  const Rows ar = test::dbfRows(e.outFile("ARSTOCK.DBF"));
  ASSERT_FALSE(ar.isEmpty());
  EXPECT_EQ(ar.back()[1], QStringLiteral("2002"));
  EXPECT_EQ(ar[ar.size() - 14][3], QStringLiteral("13.000"));  // 10 - 2 + 5 on 05.03
  EXPECT_EQ(ar[ar.size() - 14][4], QStringLiteral("20240305"));
}

// A table that cannot be written ends the run: the tables before it stay,
// the lock is released.
TEST(SwExport, AFailedTableReleasesTheLock) {
  test::SwEnv e;
  QDir().mkpath(e.outFile("OLDEBTS.DBF"));  // a folder in the table's place
  EXPECT_ANY_THROW(SwExport(e.s).ExportAll());
  EXPECT_EQ(flatStoreLockDepth(), 0);
  EXPECT_TRUE(QFileInfo::exists(e.outFile("INISTOCK.DBF")));
  EXPECT_FALSE(QFileInfo::exists(e.outFile("SALOUTH.DBF")));
  EXPECT_TRUE(e.s.ListMove.empty());
}

using SwFileSizeCap = test::FileSizeCap;

// A table whose bytes the disk refuses while the next ones are made fails
// the run with the table's own error: the tables before it stand whole,
// none after it is made, the lock is released.
TEST(SwExport, ATableWhoseBytesAreRefusedFailsTheRun) {
  const QStringList order = {"LOCLPROD.DBF", "LPRODDET.DBF", "PRLIST.DBF",  "OLPFORM.DBF", "INISTOCK.DBF",
                             "OLDEBTS.DBF",  "OLDEBDET.DBF", "SALOUTH.DBF", "SALOUTLD.DBF", "SALINH.DBF",
                             "SALINLD.DBF",  "ARSTOCK.DBF",  "PARCOMP.DBF", "OUTLETS.DBF"};
  test::SwEnv e;
  SwExport(e.s).ExportAll();
  // The header's date of change aside, the bytes of each table.
  auto bytesOf = [&](const QString& t) {
    QByteArray b = test::readFile(e.outFile(t));
    if (b.size() >= 4) b[1] = b[2] = b[3] = 0;
    return b;
  };
  std::vector<QByteArray> whole;
  for (const QString& t : order) whole.push_back(bytesOf(t));
  // Room for every table but the daily stock's and those larger: the first
  // of them in the order fails.
  const qsizetype room = whole[size_t(order.indexOf("ARSTOCK.DBF"))].size() - 1;
  size_t failed = 0;
  while (whole[failed].size() <= room) ++failed;
  ASSERT_GT(failed, 0u);
  ASSERT_LT(failed + 1, whole.size());
  ASSERT_TRUE(QDir(e.s.OutBox()).removeRecursively());
  QString message;
  {
    SwFileSizeCap cap{rlim_t(room)};
    try {
      SwExport(e.s).ExportAll();
    } catch (const dbf::ED& x) {
      message = x.text();
    }
  }
  EXPECT_EQ(message, QStringLiteral("Append: Ошибка сохранения записи")) << order[qsizetype(failed)].toStdString();
  EXPECT_EQ(flatStoreLockDepth(), 0);
  EXPECT_TRUE(e.s.ListMove.empty());
  for (size_t i = 0; i < failed; ++i) EXPECT_EQ(bytesOf(order[qsizetype(i)]), whole[i]) << order[qsizetype(i)].toStdString();
  for (size_t i = failed + 1; i < whole.size(); ++i)
    EXPECT_FALSE(QFileInfo::exists(e.outFile(order[qsizetype(i)]))) << order[qsizetype(i)].toStdString();
}

// The opening stock is gathered apart from the tables: a store file it
// cannot read fails the run with its error and without the daily stock,
// the lock released; the next run, the file back, makes the tables of a run
// that never failed.
TEST(SwExport, AnOpeningStockThatCannotBeReadFailsTheRunAndTheNextStands) {
  test::SwEnv e;
  SwExport(e.s).ExportAll();
  const Rows stock = test::dbfRows(e.outFile("ARSTOCK.DBF")), sales = test::dbfRows(e.outFile("SALOUTLD.DBF"));
  ASSERT_FALSE(stock.isEmpty());
  const QString opening = fileTable().initbaza.path;
  ASSERT_TRUE(QFile::rename(opening, opening + ".away"));
  ASSERT_TRUE(QDir(e.s.OutBox()).removeRecursively());
  EXPECT_ANY_THROW(SwExport(e.s).ExportAll());
  EXPECT_EQ(flatStoreLockDepth(), 0);
  EXPECT_TRUE(e.s.ListMove.empty());
  EXPECT_FALSE(QFileInfo::exists(e.outFile("ARSTOCK.DBF")));
  ASSERT_TRUE(QFile::rename(opening + ".away", opening));
  SwExport(e.s).ExportAll();
  EXPECT_EQ(test::dbfRows(e.outFile("ARSTOCK.DBF")), stock);
  EXPECT_EQ(test::dbfRows(e.outFile("SALOUTLD.DBF")), sales);
}

TEST(SwExport, MerchandiserFilesAndLookups) {
  const auto merch = AgentMerchList(QString::fromUtf8(test::kSwConf) + QStringLiteral("505;101;0;второй 101\n"));
  EXPECT_EQ(merch.size(), 3u);  // group 100 and account -1 are left out
  SwState s;
  s.DefMerchID = QStringLiteral("2800010");
  s.ListMerch = merch;
  s.ListMerch2 = SwMerchList2(QStringLiteral("777;1002\n\n 778 ; 1003 \n"));
  EXPECT_EQ(s.MerchandiserOfClient(1001, 101), QStringLiteral("501"));  // two lines of 101: the first code
  EXPECT_EQ(s.MerchandiserOfClient(1002, 102), QStringLiteral("777"));  // its own line wins
  EXPECT_EQ(s.MerchandiserOfClient(1003, 103), QStringLiteral("778"));
  EXPECT_EQ(s.MerchandiserOfClient(1009, 109), QStringLiteral("2800010"));
  EXPECT_EQ(SwInvoiceNumber(QStringLiteral("RN-20240305-123")), QStringLiteral("123"));
  EXPECT_EQ(SwInvoiceNumber(QStringLiteral("RN-123")), QString());
  EXPECT_EQ(SwTableDate(QStringLiteral("05.03.24")), QDate(2024, 3, 5));
  EXPECT_FALSE(SwTableDate(QString()).isValid());
  SwArhMove m;
  m.Ost = 10;
  m.M[0] = -2;
  m.M[3] = 5;
  m.M[14] = 100;  // later days never reach the fortnight
  EXPECT_EQ(m.GetKol(-1), 10);
  EXPECT_EQ(m.GetKol(2), 8);
  EXPECT_EQ(m.GetKol(13), 13);
  EXPECT_EQ(m.GetKol(20), 13);
}

}  // namespace
}  // namespace lmw
