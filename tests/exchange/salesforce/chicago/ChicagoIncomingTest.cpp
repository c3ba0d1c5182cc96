// The peer's preorders and cash receipts: a file written by Python (two
// preorders of one buyer, a repeat, one whose first version is an earlier
// document, three cash receipts with one repeat) turned into order and
// payment files of the handheld format; the registries, the file log, the
// confirmations and their log as Python reads them; the readers' texts.
#include <gtest/gtest.h>

#include <QFile>
#include <QJsonArray>

#include "ChicagoEnv.h"
#include "exchange/salesforce/chicago/ChicagoFileLog.h"
#include "exchange/salesforce/chicago/ChicagoXmlLines.h"
#include "store/lock/FlatStoreLock.h"
#include "base/text/CodePage.h"
#include "base/dates/DateTime.h"
#include "base/text/DataSetXml.h"

namespace lmw {
namespace {

using namespace test;
using salesforce::ChicagoExchange;

// The order, payment and log files come from the exchange folder, while the registries lie in
// DirCommon, so the script is given both. If Python fails, runPython records a failure and the
// object here is empty.
QJsonObject inspect(const ChicagoEnv& e) {
  return pythonJson({chicagoPy(), QStringLiteral("inspect"), e.dest, globals().DirCommon});
}

// A value that is no array gives an empty list, and an element that is no string gives an empty
// text, so a missing key shows up as a failed comparison and not as a crash.
QStringList strings(const QJsonValue& v) {
  QStringList out;
  for (const QJsonValue& s : v.toArray()) out << s.toString();
  return out;
}

// One peer file is taken through both passes, preorders first and cash receipts second, and
// everything they leave on disk is then checked at once. The passes share the registry of codes,
// the confirmations and the memo, so the expected figures below depend on both having run, in this
// order.
TEST(ChicagoIncoming, PreordersAndCashReceiptsBecomeOrderAndPaymentFiles) {
  ChicagoEnv e;
  runPython({chicagoPy(), QStringLiteral("peer"), e.dest});
  ChicagoExchange x = e.exchange();
  int next = 0;
  // Fixed draws in place of chance: 0, 37, 74 and so on. Neighbouring draws differ, so two orders
  // of one buyer get two file names without a redraw.
  x.random = [&next] { return next++ * 37 % 10000; };
  const QStringList listed = x.LoadNewInfo();
  ASSERT_EQ(listed, QStringList({QStringLiteral("documents20240314090000")}));  // lowercase, "false" only
  x.LoadPreorders(listed[0]);
  // Copied before the next pass, because LoadCashOrders fills the same ListUID with its own codes
  // and the preorders' codes would be gone.
  const QStringList preorders = x.ListUID;
  x.LoadCashOrders(listed[0]);
  // The list keeps each document read, in file order and with its repeats: A-1 stands twice
  // although only its first copy becomes an order.
  EXPECT_EQ(preorders, QStringList({"A-1", "B-1", "A-1", "D-1"}));
  EXPECT_EQ(x.ListUID, QStringList({"C-1", "C-2", "C-1"}));
  EXPECT_TRUE(e.boxes.rec.journal.isEmpty());

  const QJsonObject r = inspect(e);
  // Two orders of one buyer under two names; the repeat and the later
  // version of B-1 set aside.
  const QJsonObject zz = r["zz"].toObject();
  // Of A-1, B-1, A-1, D-1 the first two become orders. The second A-1 repeats a code, and D-1
  // names B-1 as its first version, so those two go to zz_double. The size is asserted because the
  // code below takes the front and back keys.
  ASSERT_EQ(zz.size(), 2);
  EXPECT_EQ(r["zz_double"].toObject().size(), 2);
  for (const QString& name : zz.keys()) {
    EXPECT_TRUE(name.startsWith(QStringLiteral("1001_")) && name.endsWith(QStringLiteral(".zz"))) << name.toStdString();
    EXPECT_EQ(xmllint(e.at(QStringLiteral("zz/") + name)), QString());
  }
  const QJsonObject first = zz[zz.keys().front()].toObject();
  const QJsonObject info = first["info"].toArray()[0].toObject();
  // The keys are sorted by file name and so do not tell which document a file holds. The code in
  // DopInfo08 picks out A-1's order.
  const bool isA = info["DopInfo08"].toString() == QLatin1String("A-1");
  const QJsonObject a = isA ? first : zz[zz.keys().back()].toObject();
  const QJsonObject ai = a["info"].toArray()[0].toObject();
  EXPECT_EQ(ai["DopInfo02"].toString(), QStringLiteral("1001"));  // the buyer
  EXPECT_EQ(ai["DopInfo10"].toString(), QStringLiteral("1"));     // the account
  EXPECT_EQ(ai["DopInfo04"].toString(), QStringLiteral("1"));     // firm 101
  EXPECT_EQ(ai["DopInfo06"].toString(), QStringLiteral("2"));     // bw 0
  EXPECT_EQ(ai["DateD"].toString(), QStringLiteral("16.03.24"));
  // The hour has no leading zero, unlike the day and month.
  EXPECT_EQ(ai["DopInfo03"].toString(), QStringLiteral("15.03.24 9:30:00"));
  EXPECT_EQ(ai["Prim"].toString(), QStringLiteral("к обеду"));
  const QJsonArray baza = a["baza"].toArray();
  ASSERT_EQ(baza.size(), 2);
  // The comma is read as the decimal sign, and the amount is written with a point and two
  // decimals.
  EXPECT_EQ(baza[0].toObject()["Kol"].toString(), QStringLiteral("2.50"));  // "2,5"
  EXPECT_EQ(baza[0].toObject()["Cen"].toString(), QStringLiteral("12.00"));
  EXPECT_EQ(baza[1].toObject()["Code"].toString(), QStringLiteral("19"));
  // The price carries over from item to item within a document: goods 19 came without one and get
  // the 12.00 of goods 17.
  EXPECT_EQ(baza[1].toObject()["Cen"].toString(), QStringLiteral("12.00"));  // left out: the one before
  EXPECT_EQ(baza[1].toObject()["Name"].toString(), QStringLiteral("Товар с кодом 19"));
  // One payment file without the repeat; a dotted date reads as 0.
  const QJsonObject money = r["money"].toObject();
  ASSERT_EQ(money.keys(), QStringList({QStringLiteral("documents20240314090000_dolg.zz")}));
  const QJsonArray dolg = money.begin()->toArray();
  // C-1, C-2, C-1 were read, and the second C-1 is left out, which leaves two rows.
  ASSERT_EQ(dolg.size(), 2);
  EXPECT_EQ(dolg[0].toObject()["MoneySum"].toString(), QStringLiteral("150.50"));
  EXPECT_EQ(dolg[0].toObject()["DocNom"].toString(), QStringLiteral("105"));
  EXPECT_EQ(dolg[0].toObject()["CodeOrg"].toString(), QStringLiteral("2"));
  EXPECT_EQ(dolg[0].toObject()["DocDate"].toString(), QStringLiteral("15.03.24 10:00:00"));
  // Date 0 is 30.12.1899, and with a two-digit year it prints as 30.12.99.
  EXPECT_EQ(dolg[1].toObject()["DocDate"].toString(), QStringLiteral("30.12.99"));
  // The registries, sorted.
  EXPECT_EQ(strings(r["FDblCh.dat"]), QStringList({"A-1", "B-1", "C-1", "C-2", "D-1"}));
  // Each row is buyer=date=code, the date being the order's DateD (16.03.24 for A-1). D-1 is
  // entered although it was set aside, the repeated A-1 only once, and the cash receipts not at
  // all.
  EXPECT_EQ(strings(r["FDblChPlus.dat"]),
            QStringList({"1001=2024-03-16=A-1", "1001=2024-03-17=B-1", "1001=2024-03-18=D-1"}));
  // The file's entry taken, lowercased; the other lines as they were.
  const QStringList log = strings(r["filelog"]);
  // The mark has turned from false to true, which is what keeps the file out of the next listing.
  EXPECT_TRUE(log.contains(QStringLiteral("            <documents20240314090000 status=\"true\" />")));
  EXPECT_TRUE(log.contains(QStringLiteral("          <Chicago>")));
  // A confirmation a pass, every document with its "RN" code.
  const QJsonArray conf = r["confirmations"].toArray();
  // One came from LoadPreorders and one from LoadCashOrders.
  ASSERT_EQ(conf.size(), 2);
  const QJsonArray docs = conf[0].toObject()["docs"].toArray();
  // Repeats are confirmed too: four preorders were read and four are listed, though only two
  // became orders. D-1, the last, was set aside and still has its row.
  ASSERT_EQ(docs.size(), 4);
  EXPECT_EQ(docs[3].toObject()["chicagocode"].toString(), QStringLiteral("D-1"));
  EXPECT_EQ(docs[3].toObject()["outercode"].toString(), QStringLiteral("RND-1"));
  EXPECT_EQ(docs[3].toObject()["pdadocnum"].toString(), QStringLiteral("D7"));
  EXPECT_EQ(conf[1].toObject()["docs"].toArray()[1].toObject()["pdadocnum"].toString(), QStringLiteral("D7"));
  EXPECT_EQ(conf[1].toObject()["docs"].toArray()[1].toObject()["crdate"].toString(), QStringLiteral("2024-03-15 09:00:00"));
  EXPECT_EQ(r["confirmationslog"].toArray().size(), 2);
  for (const QString f : {"filelog.xml", "confirmationslog.xml"}) EXPECT_EQ(xmllint(e.at(f)), QString());
  // The memo, newest line first: the repeats named.
  EXPECT_TRUE(x.MemoInf.contains(QStringLiteral("Повторный документ из \"ST-Чикаго\" - A-1 / ")));
  // The list is searched for a whole line, so the text must match to its end. After the slash
  // stands the code of the first version: B-1 for D-1, and nothing for A-1 and C-1, whose lines
  // therefore end in a blank.
  EXPECT_TRUE(x.MemoInf.contains(QStringLiteral("Повторный документ из \"ST-Чикаго\" - D-1 / B-1")));
  EXPECT_TRUE(x.MemoInf.contains(QStringLiteral("Повторный документ из \"ST-Чикаго\" - C-1 / ")));
  // With the newest line first, the last one belongs to the first document read.
  EXPECT_EQ(x.MemoInf.back(), QStringLiteral("Код документа в \"ST-Чикаго\" - A-1"));
  // Listed again: nothing is new.
  EXPECT_TRUE(x.LoadNewInfo().isEmpty());
}

// The order and payment files are handheld data sets: the program's own
// data-set reader (the one the invoice's handheld order load uses) takes
// their rows by field name.
TEST(ChicagoIncoming, TheHandheldReaderTakesTheOrderAndPaymentFiles) {
  ChicagoEnv e;
  runPython({chicagoPy(), QStringLiteral("peer"), e.dest});
  ChicagoExchange x = e.exchange();
  // The first draw is 42 and A-1 is the first order of the file, which gives the name 1001_42.zz
  // looked for below.
  int n = 42;
  x.random = [&n] { return n++; };
  // The passes take the file's name directly, so no LoadNewInfo is needed before them.
  x.LoadPreorders(QStringLiteral("documents20240314090000"));
  x.LoadCashOrders(QStringLiteral("documents20240314090000"));
  const QString order = e.at(QStringLiteral("zz/1001_42.zz"));
  ASSERT_TRUE(QFile::exists(order));
  const QString csv = e.folder.tmp.path() + QStringLiteral("/order.csv");
  // The same csv path serves all three reads, so each result has to be checked before the next
  // call. The rows come in Windows-1251, with a semicolon after every field, the last one
  // included.
  XmlDataSetToCsv(csv, order, QStringLiteral("Info"), {"DopInfo02", "DopInfo10", "DopInfo08", "DateD"}, false);
  EXPECT_EQ(cp::fromCp1251(readFile(csv)).trimmed(), QStringLiteral("1001;1;A-1;16.03.24;"));
  XmlDataSetToCsv(csv, order, QStringLiteral("Baza"), {"Code", "Kol", "Cen"}, false);
  EXPECT_EQ(cp::fromCp1251(readFile(csv)).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts),
            QStringList({"17;2.50;12.00;", "19;1.00;12.00;"}));
  XmlDataSetToCsv(csv, e.at(QStringLiteral("zz_money/documents20240314090000_dolg.zz")), QStringLiteral("Dolg"),
                  {"CodeKl", "DocNom", "MoneySum", "CodeOrg"}, false);
  EXPECT_EQ(cp::fromCp1251(readFile(csv)).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts),
            QStringList({"1002;105;150.50;2;", "1002;103;20.00;2;"}));
}

// The peer's file with the given preorder blocks.
void peerFile(const ChicagoEnv& e, const QString& name, const QStringList& blocks) {
  QDir().mkpath(e.at(QStringLiteral("vururar")));
  writeFile(e.at(QStringLiteral("vururar/") + name + QStringLiteral(".xml")),
            (QStringLiteral("<preorders>\r\n") + blocks.join(QString()) + QStringLiteral("</preorders>\r\n")).toUtf8());
  // A pass throws when this log is missing, so it is laid down along with the peer's file. The
  // file log is not written here, and the preorder pass does without it.
  writeFile(e.at(QStringLiteral("confirmationslog.xml")), "<confirmationslog>\r\n  <confirmations/>\r\n</confirmationslog>\r\n");
}

// Each element stands on a line of its own, as the line readers expect. Quantity, price and date
// are left out, so tests with these blocks see the values used for missing fields. Both codes are
// filled in by one arg call, so a percent sign in the first cannot be taken for the second's
// place.
QString preorder(const QString& inner, const QString& first) {
  return QStringLiteral("<preorder>\r\n<innercode>%1</innercode>\r\n<innercodefirstversion>%2</innercodefirstversion>\r\n"
                        "<counteragentcode>1002</counteragentcode>\r\n<body>\r\n<item>\r\n<SKUcode>17</SKUcode>\r\n"
                        "</item>\r\n</body>\r\n</preorder>\r\n")
      .arg(inner, first);
}

TEST(ChicagoIncoming, DocumentsWithoutCodesAreNeverRepeats) {
  ChicagoEnv e;
  // Two documents have no code at all and the third has a code but no first version. Were an empty
  // text treated as a code, the second would repeat the first.
  peerFile(e, QStringLiteral("f1"), {preorder({}, {}), preorder({}, {}), preorder(QStringLiteral("X-1"), {})});
  ChicagoExchange x = e.exchange();
  x.LoadPreorders(QStringLiteral("f1"));
  const QJsonObject r = inspect(e);
  EXPECT_EQ(r["zz"].toObject().size(), 3);
  EXPECT_EQ(r["zz_double"].toObject().size(), 0);
  // Empty codes are not entered either, or a later document without a code would meet one in the
  // registry.
  EXPECT_EQ(strings(r["FDblCh.dat"]), QStringList({"X-1"}));
  // The confirmation still lists every document read.
  EXPECT_EQ(r["confirmations"].toArray()[0].toObject()["docs"].toArray().size(), 3);
}

TEST(ChicagoIncoming, CodesDifferingInLetterCaseAreOneCode) {
  ChicagoEnv e;
  // The codes differ only in the case of a Cyrillic letter, so a comparison that folds Latin
  // letters alone would miss the repeat. The registry keeps the spelling that came first.
  peerFile(e, QStringLiteral("f5"), {preorder(QStringLiteral("ж-1"), {}), preorder(QStringLiteral("Ж-1"), {})});
  ChicagoExchange x = e.exchange();
  x.LoadPreorders(QStringLiteral("f5"));
  const QJsonObject r = inspect(e);
  EXPECT_EQ(r["zz"].toObject().size(), 1);
  EXPECT_EQ(r["zz_double"].toObject().size(), 1);
  EXPECT_EQ(strings(r["FDblCh.dat"]), QStringList({QStringLiteral("ж-1")}));  // Windows-1251 text
}

TEST(ChicagoIncoming, AnOrderFileNameInUseDrawsAnotherNumber) {
  ChicagoEnv e;
  peerFile(e, QStringLiteral("f2"), {preorder(QStringLiteral("Y-1"), {})});
  QDir().mkpath(e.at(QStringLiteral("zz")));
  writeFile(e.at(QStringLiteral("zz/1002_7.zz")), "waiting order");
  ChicagoExchange x = e.exchange();
  int calls = 0;
  // The first draw hits the name already on disk, and every later one gives 8, which is free. The
  // waiting order must keep its bytes, since overwriting it would lose an order not yet taken.
  x.random = [&calls] { return calls++ == 0 ? 7 : 8; };
  x.LoadPreorders(QStringLiteral("f2"));
  EXPECT_EQ(readFile(e.at(QStringLiteral("zz/1002_7.zz"))), QByteArray("waiting order"));
  EXPECT_TRUE(QFile::exists(e.at(QStringLiteral("zz/1002_8.zz"))));
}

TEST(ChicagoIncoming, AMissingFileGivesNothingAndAMissingConfirmationsLogStopsThePass) {
  ChicagoEnv e;
  ChicagoExchange x = e.exchange();
  // There is no confirmations log yet either, so a missing peer file must end the pass before that
  // log is needed.
  x.LoadPreorders(QStringLiteral("nothing"));
  EXPECT_FALSE(QFile::exists(e.at(QStringLiteral("confirmation"))));
  peerFile(e, QStringLiteral("f3"), {preorder(QStringLiteral("Z-1"), {})});
  // peerFile has just written the log, so it is removed again to leave a readable preorder with
  // nowhere to record its confirmation.
  QFile::remove(e.at(QStringLiteral("confirmationslog.xml")));
  EXPECT_ANY_THROW(x.LoadPreorders(QStringLiteral("f3")));
  EXPECT_EQ(flatStoreLockDepth(), 0);
}

TEST(ChicagoIncoming, ARegistryThatCannotBeReadOrWrittenIsToldAndThePassGoesOn) {
  ChicagoEnv e;
  peerFile(e, QStringLiteral("f4"), {preorder(QStringLiteral("W-1"), {})});
  // A folder of that name exists but cannot be opened as a file, so both reading and saving fail.
  QDir().mkpath(globals().DirCommon + QStringLiteral("/FDblCh.dat"));  // a folder in the registry's place
  ChicagoExchange x = e.exchange();
  x.LoadPreorders(QStringLiteral("f4"));
  QStringList texts;
  for (const MsgRequest& r : e.boxes.rec.journal) {
    EXPECT_EQ(r.caption, QStringLiteral("Системная ошибка."));
    EXPECT_EQ(r.icon, MsgIcon::Error);
    texts << r.text;
  }
  // The first text comes from loading the registry, the second from saving it and names the code
  // that could not be entered.
  EXPECT_EQ(texts, QStringList({QStringLiteral("Ошибка при загрузке файла FDblCh.dat /1/"),
                                QStringLiteral("Ошибка при сохранении файла FDblCh.dat /1/ W-1")}));
  EXPECT_EQ(QDir(e.at(QStringLiteral("zz"))).entryList(QDir::Files).size(), 1);
  // The second registry is still written. The preorder has no date, so date 0 appears as
  // 1899-12-30.
  EXPECT_EQ(readFile(globals().DirCommon + QStringLiteral("/FDblChPlus.dat")), QByteArray("1002=1899-12-30=W-1\r\n"));
  // Emptied so that the journal holds only what the second pass says. The file has no cash
  // receipts, so nothing is saved and only the loading error appears.
  e.boxes.rec.clear();
  x.LoadCashOrders(QStringLiteral("f4"));
  ASSERT_EQ(e.boxes.rec.journal.size(), 1);
  EXPECT_EQ(e.boxes.rec.journal[0].text, QStringLiteral("Ошибка при згрузке файла FDblCh.dat /2/"));
}

TEST(ChicagoFileLog, NamesThatAreNoPlainFileNamesAreNotListed) {
  ChicagoEnv e;
  // The first name holds slashes and would lead out of the folder once joined to a path. The last
  // entry is marked false and has a plain name, but it stands after the closing lines of the list.
  writeFile(e.at(QStringLiteral("filelog.xml")),
            "<fileslog>\r\n<chicago>\r\n<documents/../../../x1234 status=\"false\" />\r\n"
            "<documents20240101000000 status=\"false\" />\r\n</chicago>\r\n</vururar>\r\n"
            "<documents20240202000000 status=\"false\" />\r\n</fileslog>\r\n");
  EXPECT_EQ(salesforce::NewLogEntries(e.at(QStringLiteral("filelog.xml"))),
            QStringList({QStringLiteral("documents20240101000000")}));
}

TEST(ChicagoFileLog, EntriesGoLastIntoTheirListAndTakenMarksChangeTheFirstFalse) {
  ChicagoEnv e;
  const QString log = e.at(QStringLiteral("filelog.xml"));
  salesforce::EnsureFileLog(log, 1);
  EXPECT_EQ(readFile(log), QByteArray("    <fileslog>\r\n        <vururar>\r\n        </vururar>\r\n        <client>\r\n"
                                      "        </client>\r\n    </fileslog>\r\n"));
  // Two entries one after the other show that a new one goes before the closing client line and
  // after those already there.
  salesforce::AppendLogEntry(log, QStringLiteral("client"), salesforce::LogEntryLine("documents", "1"), 2, false);
  salesforce::AppendLogEntry(log, QStringLiteral("client"), salesforce::LogEntryLine("documents", "2"), 2, false);
  const QString text = QString::fromUtf8(readFile(log));
  // The blank after the number makes the search match the whole name.
  EXPECT_LT(text.indexOf(QStringLiteral("documents1 ")), text.indexOf(QStringLiteral("documents2 ")));
  EXPECT_EQ(xmllint(log), QString());
  writeFile(log, "<a>\r\n<X name=\"Doc5\" s=\"false\" t=\"false\"/>\r\n<y name=\"doc5\" s=\"false\"/>\r\n</a>\r\n");
  // The name is matched in any letter case. Each matching line is lowercased and its first false
  // becomes true: the first line keeps t="false", and the second line is changed as well.
  salesforce::MarkLogEntryTaken(log, QStringLiteral("DOC5"));
  EXPECT_EQ(readFile(log), QByteArray("<a>\r\n<x name=\"doc5\" s=\"true\" t=\"false\"/>\r\n<y name=\"doc5\" s=\"true\"/>\r\n</a>\r\n"));
}

TEST(ChicagoLines, TheReadersTakeOneLineElementsAndTheirTexts) {
  using namespace salesforce;
  // The value runs from the end of the opening tag to the first closing tag of any name, hence
  // "<b>x" for the nested line. A tag not closed on its line gives an empty name. Blanks inside
  // the element stay, and text after it is dropped.
  struct Case {
    const char* line;
    const char* name;
    const char* value;
  } cases[] = {{"   <quantity>2,5</quantity>", "quantity", "2,5"},
               {"<a><b>x</b></a>", "a", "<b>x"},
               {"<innercode>", "", ""},
               {"<comment></comment>", "comment", ""},
               {"<SKUcode> 17 </SKUcode> tail", "SKUcode", " 17 "}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    EXPECT_EQ(GetTagName(QString::fromUtf8(c.line)), QString::fromUtf8(c.name));
    // Without a name there is no element, so the value is not asked for.
    if (*c.name) {
      EXPECT_EQ(GetTagValue(QString::fromUtf8(c.line)), QString::fromUtf8(c.value));
    }
  }
  EXPECT_EQ(StrToFloatVururar(QStringLiteral("2,5")), 2.5);
  // Text that is no number gives 0 and does not throw, be it two commas or letters.
  EXPECT_EQ(StrToFloatVururar(QStringLiteral("1,2,3")), 0);
  EXPECT_EQ(StrToFloatVururar(QStringLiteral("abc")), 0);
  EXPECT_EQ(StrToDateVururar(QStringLiteral("2024-03-15 10:00:00")),
            fromQDateTime(QDateTime(QDate(2024, 3, 15), QTime(10, 0))));
  // A date without a time means midnight.
  EXPECT_EQ(StrToDateVururar(QStringLiteral("2024-03-15")), fromQDate(QDate(2024, 3, 15)));
  EXPECT_EQ(StrToDateVururar(QStringLiteral("15.03.2024 10:00:00")), 0);
  // The form is right but February has no 30th day, so this gives 0 like a date in the wrong form.
  EXPECT_EQ(StrToDateVururar(QStringLiteral("2024-02-30 10:00:00")), 0);
  // A line is cut to 255 characters, and its line end is not part of the result.
  EXPECT_EQ(ReadXmlLine(QByteArray(300, 'a') + "\r\n").size(), 255);
  EXPECT_EQ(ReadXmlLine(QString::fromUtf8("Чай € ok\r\n").toUtf8()), QString::fromUtf8("Чай € ok"));
  XmlLineWriter w;
  // The last argument is the level, at four blanks each: 1 gives four, 2 gives eight, 0 none.
  w.WriteTagOpen(QStringLiteral("a"), 1);
  w.WriteTagValue(QStringLiteral("b"), QStringLiteral("Чай"), 2);
  w.WriteTagValueEscaped(QStringLiteral("c"), QStringLiteral("A&B<C>"), 0);
  w.WriteTagClose(QStringLiteral("a"), 1);
  EXPECT_EQ(w.bytes(), QString::fromUtf8("    <a>\r\n        <b>Чай</b>\r\n<c>A&amp;B&lt;C&gt;</c>\r\n    </a>\r\n").toUtf8());
}

}  // namespace
}  // namespace lmw
