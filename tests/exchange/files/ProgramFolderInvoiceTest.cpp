// The invoice files on a data folder the program made itself (goods from
// 1001, the first card in stock, documents of yesterday and today, a
// second account): today's invoice to the buyer opened in the editor's core
// as its journal opens it and written out by the invoice's export menu
// (the DBF layouts, text, Torizel, DQV, EDI, Pelvar and Kanta files and the
// QR print), in both storage modes.
#include <gtest/gtest.h>

#include <QDir>
#include <QJsonArray>
#include <QProcess>

#include "base/text/CodePage.h"
#include "base/messages/FileDialog.h"
#include "common/office/DbfReadBack.h"
#include "support/TestUtil.h"
#include "docs/invoices/Nakl.h"
#include "docs/invoices/NaklFillOps.h"
#include "exchange/ProgramFolderEnv.h"
#include "exchange/files/invoice/InvoiceExports.h"
#include "exchange/files/invoice/InvoiceQr.h"
#include "exchange/files/ui/InvoiceFilesUi.h"
#include "exchange/statesys/ProgramFolderParties.h"
#include "platform/report/Report.h"
#include "store/CardFiles.h"
#include "store/FileTable.h"

namespace lmw::test {
namespace {

class ProgramFolderInvoice : public ProgramFolderExchange {
 protected:
  ScopedFileDialogRecorder dialogs;
  QString out;
  void SetUp() override {
    ProgramFolderExchange::SetUp();
    if (HasFatalFailure()) return;
    exchange::InstallInvoiceFileOps();
    out = tmp.path() + QStringLiteral("/out");
    QDir().mkpath(out);
  }
  void run(TNakl& nk, const char* op) {
    dialogs.rec.queueFile(out + QStringLiteral("/nil"));
    RunNaklExchangeOp(nk, QString::fromLatin1(op), false);
  }
  void check(bool sql);
};

// Today's invoice to the buyer in file mode, or in SQL mode on the folder
// moved into a new database (under the number the database gave it), its
// files read back by python3-dbfread, Python's csv module and ElementTree
// (fixtures/invread.py). By hand: 2 coffees at 200 and 3 teas at 100 of
// the 15th to the buyer 1002, 700 in all; no VAT rate on the lines, so no
// VAT in any file.
void ProgramFolderInvoice::check(bool sql) {
  // The firm's details as a user completes them, and the buyer's partner
  // codes the Pelvar and Kanta files take their names from ("code;branch").
  ASSERT_NE(EnterFirmAndBuyerDetails(), 0);
  {
    Pk c = ReadCard(fileTable().klient, 1002);
    c.setPrim3(QStringLiteral("KNT0001;0042"));
    ASSERT_TRUE(SaveKlRecord(2, c));
    InstallKlientDir();
    KlientDir().ClearReadFlags();
  }
  int32_t n = 2;
  if (sql) {
    const QJsonObject numbers = toDatabase();
    ASSERT_EQ(numbers.size(), 3);
    n = numbers[QStringLiteral("2024-03-15/1002")].toInt();
  }
  TNakl nk(QStringLiteral("FormNakl"));
  nk.CreateCore();
  nk.Find(3, n);
  ASSERT_EQ(nk.zn.n(), n);
  ASSERT_EQ(nk.StGBody().Count(), 2);
  const QString N = QString::number(n);
  const QString stem = QStringLiteral("40315.") + N.rightJustified(3, QLatin1Char('0'));
  auto sorted = [](QStringList l) {
    l.sort();
    return l;
  };
  auto records = [](const QJsonObject& t, std::initializer_list<const char*> names) {
    QStringList out;
    const QJsonArray f = t[QStringLiteral("fields")].toArray();
    for (const QJsonValue& r : t[QStringLiteral("records")].toArray()) {
      QStringList v;
      for (const char* name : names)
        for (int i = 0; i < f.size(); ++i)
          if (f[i].toArray()[0].toString() == QLatin1String(name)) v << r.toArray()[i].toString();
      out << v.join(QLatin1Char(' '));
    }
    return out;
  };

  // The first DBF layout: the buyer, the invoice's number and date, each
  // goods code with its price and quantity; the tax file at the lines' rate
  // 0, the sums 300 and 400 without VAT.
  run(nk, "ExportToDBF1");
  const QJsonObject ttn = ReadWithDbfread(out + QStringLiteral("/TTN") + stem, QString());
  EXPECT_EQ(sorted(records(ttn, {"OBJ_CODE", "TTN_NO", "TTN_DATE", "SUPPTNP_ID", "ZEN_PP", "KOL_SH"})),
            (QStringList{"1002 " + N + " 2024-03-15 1001 100.0 3.0", "1002 " + N + " 2024-03-15 1002 200.0 2.0"}));
  const QJsonObject nsf = ReadWithDbfread(out + QStringLiteral("/NSF") + stem, QString());
  EXPECT_EQ(sorted(records(nsf, {"SUPPTNP_ID", "KOL_SH", "SINCCLR", "NDSRATE", "SINCNDS"})),
            (QStringList{"1001 3.0 300.0 0.0 0.0", "1002 2.0 400.0 0.0 0.0"}));
  const QJsonObject sbc = ReadWithDbfread(out + QStringLiteral("/SBC") + stem, QString());
  EXPECT_EQ(sorted(records(sbc, {"SUPPTNP_ID"})), (QStringList{"1001", "1002"}));
  // The third layout at the lines' own rate 0 as well: the whole price net.
  run(nk, "ExportToDBF3");
  const QJsonObject nsf3 = ReadWithDbfread(out + QStringLiteral("/NSF") + stem, QString());
  EXPECT_EQ(sorted(records(nsf3, {"SUPPTNP_ID", "KOL_SH", "NDSRATE", "ZEN_PCH"})),
            (QStringList{"1001 3.0 0.0 100.0", "1002 2.0 0.0 200.0"}));
  // The DQV table: the goods names, quantities, prices and the rate.
  run(nk, "ExportToDQV");
  const QJsonObject dqv = ReadWithDbfread(out + QLatin1Char('/') + N + QStringLiteral(".dbf"), QString());
  EXPECT_EQ(sorted(records(dqv, {"NAME", "COUNT", "CEN", "PROC_NDS"})),
            (QStringList{QStringLiteral("Кофе 2.0 200.0 0.0"), QStringLiteral("Чай 3.0 100.0 0.0")}));

  // The Torizel file: a heading row and a row a line, read by Python's csv;
  // the firm's INN and name, the buyer's INN, name and address.
  const QString parties = QStringLiteral("3664000001|Фирма|7705000005|Покупатель|Москва, ул. Садовая, 5");
  run(nk, "ExportToTorizel");
  const QString inv = fixturePath(QStringLiteral("exchange/files/fixtures/invread.py"));
  auto rows = [&](const QString& file, const char* delim) {
    QStringList l;
    for (const QJsonValue& r :
         QJsonDocument::fromJson(runFixture({inv, QStringLiteral("csv"), file, QLatin1String(delim), QStringLiteral("cp1251")}))
             .array()) {
      QStringList v;
      for (const QJsonValue& c : r.toArray()) v << c.toString();
      l << v.join(QLatin1Char('|'));
    }
    return l;
  };
  const QStringList tsv = rows(out + QLatin1Char('/') + N + QStringLiteral(".tsv"), "TAB");
  ASSERT_EQ(tsv.size(), 3);
  EXPECT_TRUE(tsv[0].startsWith(QStringLiteral("numdoc|datadoc|"))) << tsv[0].toStdString();
  EXPECT_EQ(sorted(tsv.mid(1)),
            (QStringList{N + QStringLiteral("|15.03.24|") + parties + QStringLiteral("|Кофе|1002||2.000|200.00|0.00|0.00|400.00||"),
                         N + QStringLiteral("|15.03.24|") + parties + QStringLiteral("|Чай|1001||3.000|100.00|0.00|0.00|300.00||")}));
  // The text file: name, price, quantity, code.
  dialogs.rec.queueFile(out + QStringLiteral("/inv.txt"));
  RunNaklExchangeOp(nk, QStringLiteral("ExportToTxt"), false);
  QStringList txt;
  for (const QString& r : rows(out + QStringLiteral("/inv.txt"), ";")) txt << r.section(QLatin1Char('|'), 0, 4);
  EXPECT_EQ(sorted(txt), (QStringList{QStringLiteral("Кофе| |200.00|2.00|1002"), QStringLiteral("Чай| |100.00|3.00|1001")}));

  // The EDI document read by ElementTree: number, date, the lines and the
  // totals.
  run(nk, "ExportToEDI");
  const QString xml = out + QLatin1Char('/') + N + QStringLiteral(".xml");
  const QJsonObject e = QJsonDocument::fromJson(runFixture({inv, QStringLiteral("edi"), xml})).object();
  QStringList lines;
  for (const QJsonValue& v : e[QStringLiteral("lines")].toArray()) {
    const QJsonObject l = v.toObject();
    lines << l[QStringLiteral("SupplierItemCode")].toString().trimmed() + QLatin1Char(' ') +
                 l[QStringLiteral("ItemDescription")].toString() + QLatin1Char(' ') +
                 l[QStringLiteral("InvoiceQuantity")].toString() + QLatin1Char(' ') +
                 l[QStringLiteral("InvoiceUnitNetPrice")].toString() + QLatin1Char(' ') +
                 l[QStringLiteral("NetAmount")].toString();
  }
  EXPECT_EQ(sorted(lines), (QStringList{QStringLiteral("1001 Чай 3.000 100.00 300.00"),
                                        QStringLiteral("1002 Кофе 2.000 200.00 400.00")}));
  const QByteArray raw = readFile(xml);
  EXPECT_TRUE(raw.contains("<InvoiceNumber>" + N.toLatin1() + "</InvoiceNumber>"));
  EXPECT_TRUE(raw.contains("<InvoiceDate>2024-03-15</InvoiceDate>"));
  const QJsonObject sum = e[QStringLiteral("summary")].toObject();
  EXPECT_EQ(sum[QStringLiteral("TotalLines")].toString(), QStringLiteral("2"));
  EXPECT_DOUBLE_EQ(sum[QStringLiteral("TotalNetAmount")].toDouble(), 700);

  // The Pelvar file, named branch_code_number: a heading row of the
  // buyer's code, the number, the date and 700 in all, then a row a line
  // (its number, barcode, quantity, sum, expiry date, ..., rate 0).
  run(nk, "ExportToPelvar");
  const QStringList pel = rows(out + QStringLiteral("/0042_KNT0001_") + N + QStringLiteral(".txt"), ";");
  ASSERT_EQ(pel.size(), 3);
  EXPECT_EQ(pel[0], QStringLiteral("0|KNT0001|") + N + QStringLiteral("|15.03.24|700.00|") + N + QStringLiteral("|15.03.24|"));
  QStringList pelLines;
  for (const QString& r : pel.mid(1)) pelLines << r.section(QLatin1Char('|'), 1, 4) + QLatin1Char('|') + r.section(QLatin1Char('|'), 7);
  // No expiry date on the cards: the empty date 01.01.2000.
  EXPECT_EQ(sorted(pelLines),
            (QStringList{QStringLiteral("|2.000|400.00|01.01.00|0.00"), QStringLiteral("|3.000|300.00|01.01.00|0.00")}));

  // The Kanta packet, named after the buyer's code, read by ElementTree:
  // from the firm, number and date, the branch, and each line's code,
  // whole quantity and price without VAT.
  run(nk, "ExportToKanta");
  const QJsonObject k =
      QJsonDocument::fromJson(runFixture({inv, QStringLiteral("kanta"), out + QStringLiteral("/KNT0001_") + N + QStringLiteral(".xml")}))
          .object();
  EXPECT_EQ(k[QStringLiteral("attrs")].toArray()[3].toArray()[1].toString(), QStringLiteral("Фирма"));
  QStringList supply;
  for (const QJsonValue& v : k[QStringLiteral("supply")].toArray())
    supply << v.toArray()[0].toString() + QLatin1Char('=') + v.toArray()[1].toString();
  EXPECT_EQ(supply, (QStringList{"INVOICE_NUM=" + N, "FACTURA_NUM=" + N, QStringLiteral("INVOICE_DATE=15.03.2024"),
                                 QStringLiteral("DEP_ID=0042"), QStringLiteral("PAYDATE=15.03.2024")}));
  QStringList items;
  for (const QJsonValue& it : k[QStringLiteral("items")].toArray()) {
    QStringList f;
    for (const QJsonValue& v : it.toArray()) f << v.toArray()[1].toString();
    items << f.join(QLatin1Char(' '));
  }
  EXPECT_EQ(sorted(items), (QStringList{QStringLiteral("1001 Чай 3 100.0000 0 0.00 "), QStringLiteral("1002 Кофе 2 200.0000 0 0.00 ")}));

  // The QR print: the page the menu's operation prepares, its code read
  // back by zbarimg from the page as printed; the firm, its INN and KPP
  // and the two goods codes.
  const QString pdf = out + QStringLiteral("/qr.pdf");
  auto savedPreview = qrPreview();
  bool shown = false;
  qrPreview() = [&](report::Report& r) { shown = r.exportTo(report::ExportFormat::Pdf, pdf); };
  RunNaklExchangeOp(nk, QStringLiteral("ExportToQR"), false);
  qrPreview() = savedPreview;
  ASSERT_TRUE(shown);
  QProcess ppm;
  ppm.start(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("150"), QStringLiteral("-png"),
                                         QStringLiteral("-singlefile"), pdf, out + QStringLiteral("/qr")});
  ASSERT_TRUE(ppm.waitForFinished(60000));
  QProcess z;
  z.start(QStringLiteral("zbarimg"), {QStringLiteral("-q"), QStringLiteral("--raw"), QStringLiteral("-Sbinary"), out + QStringLiteral("/qr.png")});
  ASSERT_TRUE(z.waitForFinished(60000));
  const QString code = cp::fromCp1251(z.readAllStandardOutput()).trimmed();
  const QString head = QStringLiteral("prt1|") + N + QStringLiteral("|15.03.2024|ООО \"Фирма\"|3664000001|366401001|");
  EXPECT_TRUE(code == head + QStringLiteral("1001|1002|end") || code == head + QStringLiteral("1002|1001|end")) << code.toStdString();
}

TEST_F(ProgramFolderInvoice, TodaysInvoiceInEveryFile) { check(false); }
TEST_F(ProgramFolderInvoice, TodaysInvoiceInEveryFileFromTheDatabase) { check(true); }

}  // namespace
}  // namespace lmw::test
