// The buyer's order sheet loaded into a new invoice on a data folder the
// program made itself: the workbook as a buyer's spreadsheet program writes
// it (openpyxl), the shortage the fill leaves in the four shortage
// protocols, and the unfulfilled-order reports over each, against the
// reference over the protocols read back (fixture/orderfolder.py) and
// figures worked by hand; and a handheld's text order and the mini
// edition's order file filling new invoices of the folder's goods.
#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <functional>
#include <map>

#include "base/text/CodePage.h"
#include "base/messages/FileDialog.h"
#include "docs/DocFill.h"
#include "exchange/ProgramFolderEnv.h"
#include "exchange/files/invoice/InvoiceImports.h"
#include "platform/PyCheck.h"
#include "reports/stock/orders/RepDif.h"

namespace lmw::test {
namespace {

using ProgramFolderInvoiceFill = ProgramFolderExchange;

TEST_F(ProgramFolderInvoiceFill, AnOrderSheetsShortageReachesTheUnfulfilledOrders) {
  // The buyer asks for 30 teas and 5 coffees.
  const QString book = tmp.path() + QStringLiteral("/заказ.xlsx");
  runPythonJson(QStringLiteral("import sys, openpyxl\nwb = openpyxl.Workbook(); ws = wb.active; ws.title = 'Заказ'\n"
                               "ws.append(['Код', 'Наименование', 'Кол-во'])\n"
                               "ws.append([1001, 'Чай', 30]); ws.append([1002, 'Кофе', 5])\n"
                               "wb.save(sys.argv[1]); print('{}')\n"),
                {book});
  TNakl nk(QStringLiteral("FormNakl"));
  nk.CreateCore();
  nk.FRedNew = true;
  nk.RedNew();
  nk.zn.setKod(1002);
  nk.ZagSheetExit();
  // The columns as the dialog hands them back; the shortage question
  // answered "what is in stock".
  EZChoice& c = ezChoice();
  c = EZChoice();
  c.SheetNo = 1, c.FirstDataRow = 2, c.ColCode = 1, c.ColName = 2, c.ColZ = 3;
  int asked = 0;
  docFillHooks().askShortage = [&](const QString&, double, double, double) {
    ++asked;
    return -1.0;
  };
  ScopedFileDialogRecorder files;
  files.rec.queueFile(book);
  // No dialog window: another test of this process may have installed the
  // windows' one, which would wait for an operator.
  const auto dialog = ezDialog();
  ezDialog() = {};
  SetOfExcelKind(nk, TExcelKey::Code, false);
  ezDialog() = dialog;
  docFillHooks() = DocFillHooks();
  c = EZChoice();
  // By hand: the main warehouse holds 7 teas (20 received, 5 + 3 sold to
  // the buyer, 1 to the one-time buyer, 4 moved), so 23 are short; the
  // coffees fill.
  EXPECT_EQ(asked, 1);
  const QString path = tmp.path() + QStringLiteral("/orders.json");
  writeFile(path, runFixture({reportFixture(QStringLiteral("orderfolder.py")), globals().DirBase}));
  const QJsonObject desc = QJsonDocument::fromJson(readFile(path)).object();
  TParamRec& p = CurParamRec();
  p.db = 1, p.mb = 3, p.gb = 24;
  p.de = 31, p.me = 3, p.ge = 24;
  p.k = -1, p.h = -1;
  for (int kind : {1, 2, 3, 4}) {
    SCOPED_TRACE(kind);
    const QJsonArray prot = desc["protocols"].toObject()[QString::number(kind)].toArray();
    ASSERT_EQ(prot.size(), 1);
    EXPECT_EQ(prot[0]["nn"].toDouble(), 1001);
    EXPECT_EQ(prot[0]["kol"].toDouble(), 23);
    EXPECT_EQ(QStringLiteral("%1.%2.%3").arg(prot[0]["d"].toInt()).arg(prot[0]["m"].toInt()).arg(prot[0]["g"].toInt()),
              QStringLiteral("15.3.24"));
    // The kind's own file in the reference's description.
    QJsonObject one = desc;
    one["shortages"] = prot;
    const QString onePath = tmp.path() + QStringLiteral("/kind%1.json").arg(kind);
    writeFile(onePath, QJsonDocument(one).toJson(QJsonDocument::Compact));
    reports::TRepDif r(kind);
    r.Work();
    const QByteArray got = readFile(globals().DirTemp + QLatin1Char('/') + r.PrintFN);
    const QStringList lines = cp::fromCp1251(got).split(QStringLiteral("\r\n"));
    QJsonArray heads;
    if (kind == 3)
      for (int i = 3; i < lines.size() && !lines[i].isEmpty(); ++i) heads << lines[i];
    const QJsonObject cond{{"kind", kind},          {"b", QJsonArray{1, 3, 24}}, {"e", QJsonArray{31, 3, 24}},
                           {"stamp", lines.value(0)}, {"sh", -1},                {"not_sh", false},
                           {"kl", -1},              {"heads", heads},
                           {"names", QJsonObject{{"0", "Основной склад"}, {"1001", "Разовый клиент"}, {"1002", "Покупатель"}}}};
    const QByteArray want = runFixture({reportFixture(QStringLiteral("reference.py")), QStringLiteral("repdif"), onePath,
                                        QString::fromUtf8(QJsonDocument(cond).toJson(QJsonDocument::Compact))});
    EXPECT_EQ(cp::fromCp1251(got).toStdString(), cp::fromCp1251(want).toStdString());
  }
  // By hand, per kind: (2) and (3) carry the sheet line's own prices,
  // none on a sheet without prices, so no lost profit; (3) names the buyer
  // and the main warehouse; (4) the supplier of the batch the tea was taken
  // from, the one a new card of the goods list gets (1002).
  const QJsonObject prot = desc["protocols"].toObject();
  EXPECT_EQ(prot["2"].toArray()[0].toObject()["zcen"].toDouble(), 0);
  EXPECT_EQ(prot["2"].toArray()[0].toObject()["rcen"].toDouble(), 0);
  EXPECT_EQ(prot["3"].toArray()[0].toObject()["kl"].toInt(), 1002);
  EXPECT_EQ(prot["3"].toArray()[0].toObject()["sh"].toInt(), 0);
  EXPECT_EQ(prot["4"].toArray()[0].toObject()["pst"].toInt(), 1002);
  reports::TRepDif lost(2);
  lost.Work();
  const QStringList text = cp::fromCp1251(readFile(globals().DirTemp + QLatin1Char('/') + lost.PrintFN)).split(QStringLiteral("\r\n"));
  EXPECT_EQ(text.filter(QStringLiteral("Упущенная прибыль")).value(0).simplified().toStdString(), "Упущенная прибыль : - / -");
}

// A handheld's text order and the mini edition's order file loaded into
// new invoices to the buyer, saved and posted as the editor does, the stock
// read back apart from the program (production.py). By hand: the handheld
// asks 10 teas at 95 and 2 coffees at 190; the main warehouse holds 7 teas,
// the question on the shortage answered "keep what there is": 7 teas and 2
// coffees at the order's prices, 1045 in all. The mini edition then asks 3
// coffees at 150 and gets them at the card's price of 200. Left: no tea, 13
// coffees.
TEST_F(ProgramFolderInvoiceFill, AHandheldAndAMiniEditionOrderFillTheFirstCard) {
  const QString txt = tmp.path() + QStringLiteral("/ppc.txt");
  writeFile(txt, cp::toCp1251(QStringLiteral("Чай;x;95;10;1001;0;\r\nКофе;x;190;2;1002;0;\r\n")));
  const QString mini = tmp.path() + QStringLiteral("/mini.xml");
  writeFile(mini, QStringLiteral("<Zakaz>\n<Baza>\n<Name>Кофе</Name>\n<Code>1002</Code>\n<Cen>150</Cen>\n<Kol>3</Kol>\n</Baza>\n</Zakaz>\n")
                      .toUtf8());
  QStringList asked;
  docFillHooks().askShortage = [&](const QString& name, double code, double need, double shortBy) {
    asked << QStringLiteral("%1 %2 %3 %4").arg(name.trimmed()).arg(code).arg(need).arg(shortBy);
    return -1.0;  // keep what there is
  };
  ScopedFileDialogRecorder files;
  const auto fill = [&](const std::function<void(TNakl&)>& load, int lines, double sum) {
    TNakl nk(QStringLiteral("FormNakl"));
    nk.CreateCore();
    nk.FRedNew = true;
    nk.RedNew();
    nk.zn.setKod(1002);
    nk.ZagSheetExit();
    load(nk);
    nk.BazaSheetExit();
    ASSERT_EQ(nk.StGBody().Count(), lines);
    EXPECT_DOUBLE_EQ(nk.Summa_czg(), sum);
    nk.SaveClick();
    ASSERT_TRUE(nk.zn.f2());
    nk.WorkClick();
    ASSERT_TRUE(nk.zn.f1());
  };
  files.rec.queueFile(txt);
  boxes.rec.queueAnswer(MsgResult::Yes);  // "Заказ ppc.txt найден. Продолжить заполнение ?"
  ASSERT_NO_FATAL_FAILURE(fill([](TNakl& nk) { SetOfTxtFile(nk); }, 2, 7 * 95 + 2 * 190));
  EXPECT_EQ(asked, QStringList{QStringLiteral("Чай 1001 10 3")});
  ASSERT_NO_FATAL_FAILURE(fill([&](TNakl& nk) { SetOfMiniZ(nk, mini); }, 1, 3 * 200));
  docFillHooks() = DocFillHooks();
  const QJsonObject prod =
      QJsonDocument::fromJson(runFixture({reportFixture(QStringLiteral("production.py")), globals().DirBase})).object();
  std::map<double, double> main;
  for (const QJsonValue& v : prod["stock"].toArray())
    if (v["rec"].toInt() > 0) main[v["model"].toDouble()] += v["kol"]["0"].toDouble();
  EXPECT_EQ(main, (std::map<double, double>{{1001, 0}, {1002, 13}}));
}

}  // namespace
}  // namespace lmw::test
