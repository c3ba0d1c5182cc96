// The receipt window's exchange commands: the sheets handed to the
// spreadsheet programs, the shared price-tag list, the label window, the
// serial-number command and the e-document operator's submenus.
#include <QAction>
#include <QApplication>
#include <QFile>
#include <QJsonArray>
#include <QMenu>
#include <QTimer>

#include <QComboBox>
#include <QHeaderView>
#include <QPushButton>
#include <QTableWidget>
#include "DocsFixture.h"
#include "base/text/CodePage.h"
#include "base/Dates.h"
#include "base/messages/FileDialog.h"
#include "common/StGCollect.h"
#include "common/ui/grids/StGGrid.h"
#include "docs/receipts/Prh.h"
#include "docs/receipts/PrhSheets.h"
#include "docs/receipts/ui/FormPrh.h"
#include "docs/receipts/ui/FormPrhExchange.h"
#include "model/goods/BzElem.h"
#include "model/docs/NkElem.h"
#include "model/exchange/RecDocHub.h"
#include "platform/PyCheck.h"
#include "platform/office/Handover.h"
#include "print/tags/ui/FormPrintCen.h"
#include "print/tags/ui/LabelWindows.h"
#include "shell/ui/main/MainMenuBar.h"
#include "store/FileTable.h"

namespace lmw::test {

// Fixture around one receipt window with a filled header. A test appends lines with add, triggers
// a command through its action name and then looks at what came out: a workbook or document whose
// path the launcher journal kept, the shared tag file on disk, or a modal window caught by a
// timer. The header values set here come back in the sheet titles, so N 57 and 15.03.24 must
// change together with the expected texts.
class PrhExchangeWindow : public DocsFile {
 protected:
  TFormPrh* w = nullptr;
  // Keeps the paths the commands hand over for opening; lastFile reads the newest of them.
  office::ScopedJournalLauncher shownFiles;

  void SetUp() override {
    DocsFile::SetUp();
    source.add(1002, QStringLiteral("Поставщик"));
    w = new TFormPrh(nullptr);
    w->Prh().zp.setN(57);
    w->Prh().zp.setK_p(1002);
    w->Prh().zp.setD(15);
    w->Prh().zp.setM(3);
    w->Prh().zp.setG(24);
  }
  // The window goes before the base tear-down, so its destructor still runs in the environment
  // that the base set up.
  void TearDown() override {
    delete w;
    DocsFile::TearDown();
  }
  // Appends one line at the end, so lines keep the order of the calls. The name is filled with
  // underscores to 120 characters, and name6 gets a blank on both sides: 1001 becomes " 461001 ".
  // Some outputs trim these and others keep them, which the tests tell apart.
  void add(double nn, const QString& name, double kol, double cz, double cen = 0) {
    Prihod_2 t;
    t.setNn(nn);
    t.setName(name.leftJustified(120, QLatin1Char('_')));
    t.setKol(kol);
    t.setCz(cz);
    t.setCen(cen);
    t.setName6(QStringLiteral(" 46%1 ").arg(nn));
    TStGCollect& b = w->Prh().StGBody();
    b.AtInsert(b.Count(), std::make_unique<TNkElem>(TNkElem::Create02(t)));
  }
  // Looks the command up by object name. A missing one is recorded as a failure, but the null
  // pointer is still returned, so a caller must not go on to use it after that failure.
  QAction* action(const char* name) {
    auto* a = w->findChild<QAction*>(QString::fromLatin1(name));
    EXPECT_NE(a, nullptr) << name;
    return a;
  }
  // An empty journal gives an empty string, because back() on an empty list is undefined; the
  // suffix checks then fail with a readable message.
  QString lastFile() const {
    return shownFiles.journal.opened.isEmpty() ? QString() : shownFiles.journal.opened.back();
  }
};

TEST_F(PrhExchangeWindow, EveryCommandIsOnTheLinesOrGoodsMenu) {
  // The result is dropped on purpose: the lookup itself contains the check, and it names the
  // command that is absent.
  for (const char* n :
       {"MenuSnNum",       "MenuSerial",        "MenuSetSerial",       "MenuPrintSerial",   "MenuLineNum",
        "MenuSetLineNum",  "MenuSetLineNumNew", "MenuSetOneLineNum",   "MenuLoadOfExcel",   "MenuVideoEDI",
        "MenuLoadEDI",     "MenuVideoXML",      "MenuLoadXML",         "MenuLoadNotCenXML", "MenuVideoSBIS0",
        "MenuLoadSBIS0",   "MenuLoadOfPPC",     "MenuExpPPC",          "MenuExpPPC2",       "MenuExpExcel",
        "MenuExpExcelBar", "MenuExpCalc",       "MenuExpExcelDop",     "MenuInsCen",        "MenuInsCenAll",
        "MenuPrintCenAll", "MenuPrintBarCode",  "MenuPrintAllBarCode", "MenuLoadViro"})
    action(n);
  // One command of each grid stands for the attachment: PPC export belongs to the receipt lines,
  // the Viro load to the goods list.
  EXPECT_TRUE(w->StGBody->actions().contains(action("MenuExpPPC")));
  EXPECT_TRUE(w->StGBaza->actions().contains(action("MenuLoadViro")));
  EXPECT_EQ(action("MenuSnNum")->shortcut(), QKeySequence(Qt::Key_F11));
}

// Three lines cover a whole quantity, a zero one and a fractional one. Their sums are 12 x 10 =
// 120, 0 and 1.5 x 2 = 3, which gives the totals 13.50 and 123 expected below.
TEST_F(PrhExchangeWindow, TheInvoiceSheetAsAWorkbookAndAsACalcDocument) {
  add(1001, QStringLiteral("Молоко"), 12, 10);
  add(1002, QStringLiteral("Сыр"), 0, 5);
  add(1003, QStringLiteral("Чай"), 1.5, 2);
  action("MenuExpExcelBar")->trigger();
  const QString xlsx = lastFile();
  ASSERT_TRUE(xlsx.endsWith(QStringLiteral(".xlsx"))) << xlsx.toStdString();
  // Rows count from 1 here: titles in 1 and 3, headings in 4, the three lines in 5 to 7, an empty
  // row 8 and the totals in 9. Adding a line to the test moves the last two. A font's bold mark
  // may be None, hence the bool around it.
  const QJsonObject o = runPythonJson(QStringLiteral(R"(
import json, sys, openpyxl
ws = openpyxl.load_workbook(sys.argv[1]).active
v = lambda r, c: ws.cell(r, c).value
print(json.dumps({'a1': v(1, 1), 'a3': v(3, 1), 'heads': [v(4, c) for c in range(1, 7)],
  'bold4': all(ws.cell(4, c).font.b for c in range(1, 7)),
  'rows': [[v(r, c) for c in range(1, 7)] for r in range(5, 8)],
  'row8': [v(8, c) for c in range(1, 7)], 'total': [v(9, 2), v(9, 3), v(9, 5)],
  'boldTotal': [bool(ws.cell(9, c).font.b) for c in (2, 3, 5)], 'plain5': bool(ws.cell(5, 2).font.b),
  'wB': ws.column_dimensions['B'].width, 'wF': ws.column_dimensions['F'].width}))
)"),
                                      {xlsx})
                            .object();
  EXPECT_EQ(o["a1"].toString(), QStringLiteral("Накладная N 57 от 15.03.24"));
  EXPECT_EQ(o["a3"].toString(), QStringLiteral("Сдал Поставщик"));
  EXPECT_EQ(o["heads"].toArray(),
            QJsonArray({"NN", QStringLiteral("Наименование"), QStringLiteral("Кол-во"), QStringLiteral("Цена"),
                        QStringLiteral("Сумма"), QStringLiteral("Штрих-код")}));
  EXPECT_TRUE(o["bold4"].toBool());
  EXPECT_FALSE(o["plain5"].toBool());
  const QJsonArray rows = o["rows"].toArray();
  // The cells hold text, not numbers: a numeric 12 would arrive as a JSON number and not equal
  // "12". The name has lost its underscores and the barcode its blanks.
  EXPECT_EQ(rows[0].toArray(), QJsonArray({"1", QStringLiteral("Молоко"), "12", "10.00", "120.00", "461001"}));
  // A zero is written as a dash with a blank after it, in the quantity and likewise in the sum
  // that follows from it.
  EXPECT_EQ(rows[1].toArray()[2].toString(), QStringLiteral("- "));
  EXPECT_EQ(rows[1].toArray()[4].toString(), QStringLiteral("- "));
  EXPECT_EQ(rows[2].toArray()[2].toString(), QStringLiteral("1.50"));
  for (const QJsonValue c : o["row8"].toArray()) EXPECT_TRUE(c.isNull());
  EXPECT_EQ(o["total"].toArray(), QJsonArray({QStringLiteral("Итого"), "13.50", "123"}));
  for (const QJsonValue b : o["boldTotal"].toArray()) EXPECT_TRUE(b.toBool());
  // A loose bound, since exact widths are not the point: were B 40 wide, F would have to exceed
  // 19.
  EXPECT_GT(o["wF"].toDouble(), o["wB"].toDouble() / 2 - 1);

  action("MenuExpCalc")->trigger();
  const QString ods = lastFile();
  ASSERT_TRUE(ods.endsWith(QStringLiteral(".ods"))) << ods.toStdString();
  // ODF stores equal neighbouring cells and rows once with a repeat count, so they are spread out
  // again to make list positions match sheet positions. The limits of 8 cells and 3 rows keep a
  // long empty filler from swelling the result. Each cell becomes a pair of value type and text.
  const QJsonObject c = runOdfPythonJson(QStringLiteral(R"(
rows = []
for tr in doc.spreadsheet.getElementsByType(table.TableRow):
    cells = []
    for tc in tr.getElementsByType(table.TableCell):
        n = int(tc.getAttribute('numbercolumnsrepeated') or 1)
        cells += [[tc.getAttribute('valuetype'), teletype.extractText(tc)]] * min(n, 8)
    rr = int(tr.getAttribute('numberrowsrepeated') or 1)
    rows += [cells] * min(rr, 3)
print(json.dumps({'rows': rows}))
)"),
                                         {ods})
                            .object();
  // Positions count from 0 here, one less than in the workbook script: r[3] is the heading row and
  // r[8] the totals, so at least nine rows are needed before indexing.
  const QJsonArray r = c["rows"].toArray();
  ASSERT_GE(r.size(), 9);
  EXPECT_EQ(r[3].toArray()[1].toArray()[1].toString(), QStringLiteral("Наименование"));
  EXPECT_EQ(r[4].toArray()[2].toArray()[0].toString(), QStringLiteral("float"));  // 12 reads as a number
  EXPECT_EQ(r[8].toArray()[1].toArray()[1].toString(), QStringLiteral("Итого"));
  EXPECT_LT(r[4].toArray().size(), 7);  // no barcode column

  action("MenuExpExcelDop")->trigger();
  const QJsonObject d = runPythonJson(QStringLiteral(R"(
import json, sys, openpyxl
ws = openpyxl.load_workbook(sys.argv[1]).active
print(json.dumps({'a1': ws['A1'].value, 'b5': ws['B5'].value, 'c4': ws['C4'].value, 'c5': ws['C5'].value}))
)"),
                                      {lastFile()})
                            .object();
  EXPECT_EQ(d["a1"].toString(), QStringLiteral("К накладной N 57 от 15.03.24"));
  // This sheet keeps the name at its full stored width, 6 letters and 114 underscores, where the
  // invoice sheet trims it.
  EXPECT_EQ(d["b5"].toString(), QStringLiteral("Молоко") + QString(114, QLatin1Char('_')));
  EXPECT_EQ(d["c4"].toString(), QStringLiteral("Дата розлива"));
  // The column has its heading but no value in the lines.
  EXPECT_TRUE(d["c5"].isNull());
}

// Checks the tag file in two steps: single insertions append to what is there, while printing all
// tags first replaces the list with the lines of this receipt. The currency settings make the
// tag's price differ from the line's own, so a figure taken from the wrong one shows up.
TEST_F(PrhExchangeWindow, PriceTagsGoToTheSharedListAndPrintingKeepsOnlyThisReceipt) {
  Globals& g = globals();
  g.FlagUseVal = true;
  g.UseRub = false;
  g.CurKurs = 2.5;
  g.DigCen = 2;
  add(1001, QStringLiteral("Молоко"), 12, 10, 10.004);
  add(1002, QStringLiteral("Сыр"), 1, 5, 7);
  {
    TStGCollect& b = w->Prh().StGBody();
    // Only the first line gets these extras. Each has a different value, so that a swapped field
    // in the stored tag cannot go unnoticed.
    b.As<TNkElem>(0)->tl.setPnsp(10);
    b.As<TNkElem>(0)->tl.setSnac(2, 15);
    b.As<TNkElem>(0)->tl.setSnac2(1, 3);
    b.As<TNkElem>(0)->tl.setName2(QStringLiteral("сертификат"));
  }
  // Triggered twice for the same line: the list does not merge duplicates, so two equal records
  // are expected.
  action("MenuInsCen")->trigger();
  action("MenuInsCen")->trigger();
  const QString lcen = fileTable().lcen.path;
  // Splits the file into records of 654 bytes and picks fields by fixed offset. Strings begin with
  // a length byte. The six-byte reals hold the exponent in the first byte and a 39-bit fraction
  // under a sign bit: exponent byte 130 with a fraction of one half gives 1.5 x 2 = 3. A first
  // byte of 0 means zero. Any change in the record's layout must be repeated in these offsets.
  const QString reader = QStringLiteral(R"(
import json, sys, struct
data = open(sys.argv[1], 'rb').read()
def s(b, off, n): return b[off + 1: off + 1 + b[off]].decode('cp1251')
def r48(b):
    if b[0] == 0: return 0.0
    m = int.from_bytes(b[1:6], 'little')
    sign = -1 if m & (1 << 39) else 1
    m &= (1 << 39) - 1
    return sign * (1 + m / 2.0 ** 39) * 2.0 ** (b[0] - 129)
out = []
for k in range(len(data) // 654):
    b = data[k * 654:(k + 1) * 654]
    d = lambda off: struct.unpack_from('<d', b, off)[0]
    i = lambda off: struct.unpack_from('<i', b, off)[0]
    out.append({'name': s(b, 0, 120), 'nn': d(121), 'cen': d(129), 'mip': d(137), 'nal': d(145), 'maxsale': d(153),
                'zcen': d(161), 'gr': i(193), 'prim': s(b, 278, 150), 'bar': s(b, 531, 30),
                'acen2': [round(r48(b[604 + 6 * j:610 + 6 * j]), 4) for j in range(7)]})
print(json.dumps({'size': len(data), 'tags': out}))
)");
  QJsonObject o = runPythonJson(reader, {lcen}).object();
  // The script ignores an incomplete record at the end, so the byte count is compared as well.
  EXPECT_EQ(o["size"].toInt(), 2 * 654);
  QJsonArray tags = o["tags"].toArray();
  ASSERT_EQ(tags.size(), 2);
  EXPECT_EQ(tags[0], tags[1]);
  const QJsonObject t = tags[0].toObject();
  EXPECT_EQ(t["name"].toString(), QStringLiteral("Молоко") + QString(114, QLatin1Char('_')));
  EXPECT_EQ(t["nn"].toDouble(), 1001);
  // 10.004 x 2.5 = 25.01. The next figure is 10 % of the unconverted 10.004; taken from 25.01 it
  // would be 2.501. The purchase price further down also stays unconverted at 10.
  EXPECT_NEAR(t["cen"].toDouble(), 25.01, 1e-9);
  EXPECT_NEAR(t["nal"].toDouble(), 1.0004, 1e-4);  // from the line's own price
  EXPECT_NEAR(t["maxsale"].toDouble(), 15, 1e-4);
  EXPECT_EQ(t["zcen"].toDouble(), 10);
  EXPECT_EQ(t["gr"].toInt(), 0);
  EXPECT_EQ(t["prim"].toString(), QStringLiteral("сертификат"));
  // The value set under index 1 is stored first in the array, and the converted price comes back
  // in the last of the seven places.
  EXPECT_NEAR(t["acen2"].toArray()[0].toDouble(), 3, 1e-4);
  EXPECT_NEAR(t["acen2"].toArray()[6].toDouble(), 25.01, 1e-3);

  bool opened = false;
  // Must be queued before the trigger, which does not return while the modal window is open. The
  // timer fires inside that window's event loop and closes it; the flag proves that the right
  // window was there.
  QTimer::singleShot(0, [&] {
    if (auto* f = qobject_cast<print::TFormPrintCen*>(QApplication::activeModalWidget())) {
      opened = true;
      f->reject();
    }
  });
  action("MenuPrintCenAll")->trigger();
  EXPECT_TRUE(opened);
  tags = runPythonJson(reader, {lcen}).object()["tags"].toArray();
  // Had the command appended, there would be four records. Two alone would not prove a
  // replacement, so the second is also checked to be the other line's.
  ASSERT_EQ(tags.size(), 2);  // the two tags before are gone
  EXPECT_EQ(tags[1].toObject()["name"].toString().left(3), QStringLiteral("Сыр"));
  g.FlagUseVal = false;
}

TEST_F(PrhExchangeWindow, LabelsOfTheLinesAndNoWindowWithoutALine) {
  action("MenuPrintBarCode")->trigger();  // would block on a window if one opened
  add(1001, QStringLiteral("Молоко"), 12, 10, 11);
  add(1002, QStringLiteral("Сыр"), 3, 5, 7);
  // Copied out while the window is open, because the list belongs to the window and is read after
  // the command has returned.
  std::vector<TListCenElem> got;
  QTimer::singleShot(0, [&] {
    if (auto* f = dynamic_cast<print::TFormPrintBarCode*>(QApplication::activeModalWidget())) {
      got = f->ListCen;
      f->reject();
    }
  });
  action("MenuPrintAllBarCode")->trigger();
  ASSERT_EQ(got.size(), 2u);
  EXPECT_EQ(got[0].RecL.Name(), QStringLiteral("Молоко"));
  // The label carries the line's quantity in this field, 12, whereas a price tag had the 15 set on
  // the line. The barcode text below keeps its surrounding blanks.
  EXPECT_EQ(got[0].RecL.MaxSale(), 12);
  EXPECT_EQ(got[1].RecL.Prim(), QStringLiteral(" 461002 "));
}

// Two things that preparing the popup menu decides: whether the serial-number command is offered,
// and which entries the operator submenus hold. Both are checked by calling PrhCenPopup directly,
// without showing a menu.
TEST_F(PrhExchangeWindow, SerialNumbersNeedTheRegisterAndTheOperatorMenusAreBuiltOnce) {
  add(1001, QStringLiteral("Молоко"), 1, 1);
  globals().InfoSQLMode = false;
  PrhCenPopup(w);
  EXPECT_FALSE(action("MenuSnNum")->isVisible());
  EXPECT_FALSE(action("MenuSnNum")->isEnabled());
  // A disabled action does not emit its signal, so without this line the refusal inside the
  // command would never be reached.
  action("MenuSnNum")->setEnabled(true);  // the command itself refuses too
  action("MenuSnNum")->trigger();
  ASSERT_FALSE(boxes.rec.journal.isEmpty());
  EXPECT_EQ(boxes.rec.journal.back().text, QStringLiteral("В данной версии программы операция не поддерживается !"));

  auto* video = w->findChild<QMenu*>(QStringLiteral("MenuVideoSBIS"));
  ASSERT_NE(video, nullptr);
  EXPECT_FALSE(video->menuAction()->isVisible());  // no settings file
  QFile f(globals().DirCommon + QStringLiteral("/EDI.ini"));
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  // Windows-1251 with CR LF. Sections 3 and 7 each give one menu entry, and the gap between the
  // numbers matters for the checks on the entries' data.
  f.write(cp::toCp1251(QStringLiteral("[Config]\r\nFlagUse=1\r\n[3]\r\nName=Табак\r\n[7]\r\nName=Блоки\r\n")));
  f.close();
  // Called twice because the menu is prepared at every opening: entries added anew each time would
  // make more than the three expected.
  PrhCenPopup(w);
  PrhCenPopup(w);
  EXPECT_TRUE(video->menuAction()->isVisible());
  for (const char* m : {"MenuVideoSBIS", "MenuLoadSBIS"}) {
    const QList<QAction*> items = w->findChild<QMenu*>(QString::fromLatin1(m))->actions();
    ASSERT_EQ(items.size(), 3) << m;
    EXPECT_EQ(items[0]->text(), QStringLiteral("стандартная обработка"));
    EXPECT_EQ(items[1]->text(), QStringLiteral("Табак"));
    // The entry carries its section number, 3, not its place in the menu, 1.
    EXPECT_EQ(items[1]->data().toInt(), 3);
    EXPECT_EQ(items[2]->text(), QStringLiteral("Блоки"));
    EXPECT_EQ(items[2]->data().toInt(), 7);
  }
}

}  // namespace lmw::test

namespace lmw::test {

// Adds what the loading commands need: queued answers for the file dialog, a goods-number counter
// and a way to put cards into the goods list.
class PrhExchangeDialogs : public PrhExchangeWindow {
 protected:
  QString answer;
  ScopedFileDialogRecorder files;
  void SetUp() override {
    PrhExchangeWindow::SetUp();
    QFile c(globals().DirCommon + QStringLiteral("/l_nn.dat"));  // the goods-number counter
    c.open(QIODevice::WriteOnly);
    // The counter is four raw bytes in the machine's own order, not text. The file is closed by
    // its destructor when the set-up ends.
    const int32_t next = 50000;
    c.write(reinterpret_cast<const char*>(&next), 4);
  }
  void TearDown() override {
    // A preview is not modal and may outlive its test, so it is deleted while the receipt window
    // still exists. The list is a copy, which allows deleting during the loop.
    for (QWidget* t : QApplication::topLevelWidgets())
      if (dynamic_cast<TFormInfoDoc*>(t)) delete t;
    PrhExchangeWindow::TearDown();
  }
  // Appends a card to the goods list; name6 holds the barcode by which a document line finds it.
  void goods(double code, const QString& name6) {
    Baz b;
    b.setModel(code);
    b.setName(QStringLiteral("Карточка"));
    b.setName6(name6);
    TStGCollect& l = w->Prh().StGBaza();
    l.AtInsert(l.Count(), std::make_unique<TBzElem>(TBzElem::Create05(b, false, l.Count())));
  }
};

// The same file goes through both commands: the preview shows both lines and leaves the receipt
// alone, the load takes over the one line whose barcode matches a card.
TEST_F(PrhExchangeDialogs, TheEdiPreviewShowsTheLinesAndConfirmingLoadsThem) {
  answer = folder.base() + QStringLiteral("/edi.xml");
  // One answer is used up by each command, hence two.
  files.rec.queueFile(answer);  // shown, then loaded
  files.rec.queueFile(answer);
  QFile f(answer);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(
      cp::toCp1251(QStringLiteral("<?xml version=\"1.0\" encoding=\"windows-1251\"?><Файл><Документ><ТаблСчФакт>"
                                  "<СведТов НомСтр=\"10\" НаимТов=\"Десятая\" КолТов=\"1\" СтТовУчНал=\"5\"/>"
                                  "<СведТов НомСтр=\"2\" НаимТов=\"Вода\" КолТов=\"2\" СтТовУчНал=\"30\">"
                                  "<ИнфПолФХЖ2 Идентиф=\"штрихкод\" Значен=\"4600000000017\"/></СведТов>"
                                  "</ТаблСчФакт></Документ></Файл>")));
  f.close();
  goods(2001, QStringLiteral("4600000000017"));
  w->Prh().FEdit = true;
  action("MenuVideoEDI")->trigger();
  TFormInfoEDI* view = nullptr;
  // The preview is not modal, so activeModalWidget cannot find it and the top-level windows are
  // searched.
  for (QWidget* t : QApplication::topLevelWidgets())
    if (auto* i = dynamic_cast<TFormInfoEDI*>(t)) view = i;
  ASSERT_NE(view, nullptr);
  EXPECT_TRUE(view->isVisible());
  EXPECT_FALSE(view->isModal());
  EXPECT_FALSE(view->ButNextStep->isEnabled());
  EXPECT_EQ(view->windowTitle(), QStringLiteral("Информация о документе"));
  ASSERT_EQ(view->StGInfo->rowCount(), 2);
  EXPECT_EQ(view->StGInfo->item(0, 0)->text(), "2");  // by number
  EXPECT_EQ(view->StGInfo->item(1, 1)->text(), QStringLiteral("Десятая"));
  EXPECT_EQ(view->StGInfo->item(1, 4)->background().color(), QColor(0, 255, 255));
  EXPECT_NE(view->StGInfo->item(0, 4)->background().color(), QColor(0, 255, 255));
  EXPECT_EQ(view->StGInfo->columnWidth(1), 350);
  EXPECT_EQ(view->StGInfo->horizontalHeaderItem(5)->text(), QStringLiteral("Штрих-код блока"));
  EXPECT_EQ(w->Prh().StGBody().Count(), 0);

  QTimer::singleShot(0, [&] {
    // When loading, the window is modal and its button must be enabled, since click does nothing
    // on a disabled one.
    if (auto* d = dynamic_cast<TFormInfoEDI*>(QApplication::activeModalWidget())) d->ButNextStep->click();
  });
  action("MenuLoadEDI")->trigger();
  ASSERT_EQ(w->Prh().StGBody().Count(), 1);
  EXPECT_EQ(w->Prh().BodyItem(0)->tl.nn(), 2001);
  EXPECT_EQ(w->Prh().BodyItem(0)->tl.cz(), 15);
}

TEST_F(PrhExchangeDialogs, TheWorkbookColumnsComeFromTheDialog) {
  answer = folder.base() + QStringLiteral("/order.xlsx");
  files.rec.queueFile(answer);
  // The data sits on the second sheet, so a load that ignored the chosen sheet would find nothing.
  // "A1" is a cell's text here, not an address. The closing braces give the helper valid JSON to
  // parse.
  runPythonJson(QStringLiteral(R"(
import sys, openpyxl
wb = openpyxl.Workbook(); ws = wb.active; ws.title = 'Первый'
wb.create_sheet('Заказ').append(['A1', 'Молоко', 3])
wb.save(sys.argv[1])
print('{}')
)"),
                {answer});
  w->Prh().FEdit = true;
  QStringList sheets;
  QTimer::singleShot(0, [&] {
    auto* d = dynamic_cast<TFormEZDialPr*>(QApplication::activeModalWidget());
    if (!d) return;
    // The sheet names are collected before the choice is made, to compare their order with the
    // workbook's.
    for (int i = 0; i < d->ComBoxList->count(); ++i) sheets << d->ComBoxList->itemText(i);
    d->ComBoxList->setCurrentIndex(1);
    d->Columns[0]->setCurrentIndex(1);  // A
    d->Columns[1]->setCurrentIndex(2);  // B
    d->Columns[2]->setCurrentIndex(3);  // C
    d->reject();                        // closed without its button: the choices still count
  });
  action("MenuLoadOfExcel")->trigger();
  EXPECT_EQ(sheets, (QStringList{QStringLiteral("Первый"), QStringLiteral("Заказ")}));
  ASSERT_EQ(w->Prh().StGBody().Count(), 1);
  EXPECT_EQ(w->Prh().BodyItem(0)->tl.kol(), 3);
  EXPECT_EQ(w->Prh().BodyItem(0)->tl.name5(), QStringLiteral("A1"));
}

TEST_F(PrhExchangeDialogs, TheHubEntryOpensANewReceiptWithTheLines) {
  TStGCollect items;
  auto r = std::make_unique<TRecDocItemsHub>();
  r->nn = 77;
  r->name = QStringLiteral("Булка");
  r->kol = 2;
  r->czg = 9;
  // Ownership passes to the list, so the fields are filled in before this and r is empty after it.
  items.AtInsert(0, std::move(r));
  TFormPrh* p = OpenPrhFromHub(nullptr, 501, EncodeDateSafe(1, 3, 24), items);
  ASSERT_NE(p, nullptr);
  EXPECT_TRUE(p->Prh().FEdit);
  EXPECT_EQ(p->Prh().zp.dop_sf_n(), 501);
  ASSERT_EQ(p->StGBody->Count(), 1);
  EXPECT_EQ(p->Prh().BodyItem(0)->tl.kol(), 2);
  // This is a second window besides the fixture's own, and the tear-down does not know it.
  delete p;
}

}  // namespace lmw::test
