// The invoice's goods list filled from files through its "Импорт" items:
// Excel sheets written by openpyxl and xlwt with the order-parameters dialog
// and its stored positions, the barcode line file written and read back, the
// Вентрис CSV, handheld text orders, mini-edition orders; and the receipt's
// column dialog.
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <functional>
#include <memory>

#include "InvoiceFixture.h"
#include "MenuRowWindow.h"
#include "base/text/CodePage.h"
#include "docs/invoices/NaklFillOps.h"
#include "docs/invoices/ui/FormNakl.h"
#include "docs/receipts/ui/FormPrh.h"
#include "docs/ui/DocDialogsUi.h"
#include "docs/ui/DocsWindows.h"
#include "exchange/files/invoice/InvoiceFill.h"
#include "exchange/files/invoice/InvoiceImports.h"
#include "exchange/files/ui/FormEZDial.h"
#include "exchange/files/ui/InvoiceFilesUi.h"
#include "platform/PyCheck.h"
#include "shell/WindowRegistry.h"
#include "shell/menu/MainMenuTable.h"
#include "db/dm/Options.h"
#include "store/FileTable.h"

namespace lmw::test {

namespace {

// Runs f on the modal dialog of type D once it is shown (looked for on
// each turn of the event loop, a few thousand turns at most).
template <class D>
void onModal(std::function<void(D&)> f) {
  // The call only arms a timer and returns, so it has to come before the action that opens the
  // dialog: a modal dialog blocks its caller, and the timer then fires inside the dialog's own
  // event loop.
  auto* t = new QTimer;
  // The count is shared with the slot because it must outlive this function and be changed from a
  // lambda that is not mutable.
  auto turns = std::make_shared<int>(0);
  QObject::connect(t, &QTimer::timeout, [t, f, turns] {
    // A modal window of another type just counts as a turn, so watchers for two different dialogs
    // can be armed together and each waits for its own.
    if (auto* d = dynamic_cast<D*>(QApplication::activeModalWidget())) {
      // Stopped before f runs: f may click a button that starts another event loop, where a live
      // timer would call f again.
      t->stop();
      t->deleteLater();
      f(*d);
    } else if (++*turns > 5000) {
      // Gives up without calling f, so a dialog that does not appear leaves no timer behind for
      // later tests.
      t->stop();
      t->deleteLater();
    }
  });
  t->start(1);
}

// The shortage question answered by its button (and a typed quantity).
void answerShortage(const QString& button, const QString& typed = QString()) {
  // The quantity is typed before the click, because the click is what ends the question.
  onModal<TFormQZ>([button, typed](TFormQZ& q) {
    if (!typed.isEmpty()) q.EdNewKol->setText(typed);
    // The button is found by its visible text. If no text matches, nothing is clicked and the
    // question stays open.
    for (QPushButton* p : q.findChildren<QPushButton*>())
      if (p->text() == button) p->click();
  });
}

}  // namespace

// Drives the real invoice window. A test puts batches into the window's own goods list with
// stock(), queues the file and the message box answers, arms the dialog watchers and then triggers
// a menu item with item(). The handler runs to its end inside that call, so everything it will ask
// for must be prepared before it; the results are read from the batches afterwards.
class InvoiceImport : public InvoiceEnv {
 protected:
  TFormNakl* w = nullptr;
  void SetUp() override {
    InvoiceEnv::SetUp();
    registerDocsWindows(shell::windowRegistry());
    exchange::InstallInvoiceFileOps();
    // The choice lives outside the window and the fixture, so it is cleared to keep one test's
    // sheet and columns from reaching the next.
    ezChoice() = EZChoice();
    // No shortage question blocks a test unless it answers the real one.
    docFillHooks().askShortage = [](const QString&, double, double, double) { return -1.0; };
    // Saved before the window is opened, so TearDown has a handler to put back even when the
    // assertion below stops SetUp.
    savedKey = fillAskKeyShortage();
    fillAskKeyShortage() = [](const QString&, const QString&, double, double) { return -1.0; };
    w = windowOfMenuRow<TFormNakl>("MenuNaklad");
    ASSERT_NE(w, nullptr) << "the menu row opens no invoice window";
    // Drops whatever the window loaded, so the batches added by stock() are the whole list.
    w->Nakl().StGBaza().FreeAll();
  }
  void TearDown() override {
    // The window goes first, while the environment it was opened in still stands; if SetUp failed
    // before creating it, deleting null does nothing.
    delete w;
    fillAskKeyShortage() = savedKey;
    InvoiceEnv::TearDown();
  }
  std::function<double(const QString&, const QString&, double, double)> savedKey;
  // The invoice of the window, which is the one the menu items fill; the nk of InvoiceEnv is a
  // different object.
  TNakl& n() { return w->Nakl(); }
  // Like batch() of InvoiceEnv, but for the window's list. The list takes ownership, so the
  // reference holds until FreeAll. Z_c is half of P_c, which lets a test see which of the two
  // prices was taken.
  TBzElem& stock(double code, double kl, double pc = 10) {
    auto e = std::make_unique<TBzElem>();
    e->b.setModel(code);
    e->b.setKl(kl);
    e->b.setP_c(pc);
    e->b.setZ_c(pc / 2);
    e->b.setName(QStringLiteral("Товар ") + QString::number(code));
    e->b.setPs(1001);
    TBzElem* p = e.get();
    n().StGBaza().AtInsert(n().StGBaza().Count(), std::move(e));
    return *p;
  }
  // Triggering the action runs its handler synchronously, as a user's click would. A wrong name is
  // reported as a failure instead of passing silently with nothing filled.
  void item(const char* name) {
    QMenu* m = w->PMSale->findChild<QMenu*>(QStringLiteral("MenuImport"));
    ASSERT_NE(m, nullptr);
    for (QAction* a : m->actions())
      if (a->objectName() == QLatin1String(name)) {
        a->trigger();
        return;
      }
    ADD_FAILURE() << "no item " << name;
  }
  // A workbook of rows (code, name, quantity, price) under a header, by
  // openpyxl (".xlsx") or xlwt (".xls").
  QString workbook(const QString& name, const QString& rows) {
    const QString path = out + QLatin1Char('/') + name;
    const bool xls = name.endsWith(QStringLiteral(".xls"));
    // The rows go on the second sheet and the first stays empty, so an import that ignores the
    // chosen sheet finds nothing. The rows are JSON: a quoted value becomes a text cell, a number
    // a numeric cell and null an empty cell.
    runPythonJson((xls ? QStringLiteral("import sys, json, xlwt\nwb = xlwt.Workbook(); s0 = wb.add_sheet('Первый'); "
                                        "ws = wb.add_sheet('Заказ')\n"
                                        "for r, row in enumerate([['Код','Наименование','Кол-во','Цена']] + json.loads(sys.argv[2])):\n"
                                        "    for c, v in enumerate(row):\n"
                                        "        if v is not None: ws.write(r, c, v)\n"
                                        "wb.save(sys.argv[1]); print('{}')\n")
                       : QStringLiteral("import sys, json, openpyxl\nwb = openpyxl.Workbook(); wb.active.title = 'Первый'\n"
                                        "ws = wb.create_sheet('Заказ'); ws.append(['Код','Наименование','Кол-во','Цена'])\n"
                                        "for row in json.loads(sys.argv[2]): ws.append(row)\n"
                                        "wb.save(sys.argv[1]); print('{}')\n")),
                  {path, rows});
    return path;
  }
  // The dialog answered: sheet 2, columns A, B, C, D, first row 2.
  void chooseColumns(QStringList* seen = nullptr, std::vector<int>* shown = nullptr) {
    // This only arms the watcher. seen and shown are written later, while item() runs, so the
    // variables behind them must live until then.
    onModal<exchange::TFormEZDial>([seen, shown](exchange::TFormEZDial& d) {
      if (seen) *seen = {d.windowTitle(), d.Label3->text(), d.ComBoxCen->isEnabled() ? QStringLiteral("цены") : QString()};
      invoiceShot(&d, "FormEZDial");
      // Read before the boxes are changed below, so these are the positions the dialog opened
      // with; -1 is a box with nothing selected.
      if (shown)
        *shown = {d.ComBoxS->currentIndex(), d.ComBoxCode->currentIndex(), d.ComBoxZ->currentIndex(),
                  d.ComBoxCen->currentIndex(), d.ComBoxName->currentIndex(), d.ComBoxFirst->currentIndex()};
      // Box indexes count from 0, while ezChoice() counts sheets, rows and columns from 1: index 1
      // here is stored as sheet 2.
      d.ComBoxS->setCurrentIndex(1);
      d.ComBoxCode->setCurrentIndex(0);
      d.ComBoxName->setCurrentIndex(1);
      d.ComBoxZ->setCurrentIndex(2);
      d.ComBoxCen->setCurrentIndex(3);
      d.ComBoxFirst->setCurrentIndex(1);
      d.ButRun->click();
    });
  }
  // The protocol file consists of records of 177 bytes. A file that does not exist has size 0 and
  // so counts as no records.
  qint64 protocolRecords() const { return QFileInfo(fileTable().fprotdif.path).size() / 177; }
};
INSTANTIATE_TEST_SUITE_P(Modes, InvoiceImport, ::testing::Values(false, true), modeName);

TEST_P(InvoiceImport, ExcelOrderByCodeFromBothWorkbookKinds) {
  for (const QString& name : {QStringLiteral("order.xlsx"), QStringLiteral("order.xls")}) {
    n().StGBaza().FreeAll();
    // The two rows of 1002 add up to 12, the first quantity being text with a decimal comma. 1.5
    // comes from the first batch, then 10.5 takes its last 3.5 and 7 from the second.
    TBzElem& a = stock(1002, 5);
    TBzElem& b = stock(1002, 10);
    TBzElem& c = stock(1003, 10);
    // An empty code cell ends the rows: 1003 below it is never read.
    const QString path = workbook(name, QStringLiteral("[[1002, \"Чай\", \"1,5\", 7], [1002, \"Чай\", 10.5, 7],"
                                                       " [null, \"пусто\", 1, 1], [1003, \"Кофе\", 1, 1]]"));
    files.rec.queueFile(path);
    QStringList seen;
    chooseColumns(&seen);
    item("MenuImportEFile");
    // The last entry is empty because the price column is disabled for an item that imports
    // without prices.
    EXPECT_EQ(seen, (QStringList{QStringLiteral("Параметры заказа"), QStringLiteral("Колонка кодов"), QString()}));
    EXPECT_EQ(a.KolSel, 5) << name.toStdString();
    EXPECT_EQ(b.KolSel, 7) << name.toStdString();
    EXPECT_EQ(c.KolSel, 0) << name.toStdString();
    EXPECT_EQ(a.CenSel, 10);  // without prices: the price kind's price
    // The mark 100 goes to the batch that was used up; the other still has 3 left.
    EXPECT_EQ(a.b.sn(), 100);
    EXPECT_EQ(b.b.sn(), 0);
    EXPECT_EQ(ezChoice().SheetNo, 2);
    EXPECT_EQ(ezChoice().FirstDataRow, 2);
  }
}

TEST_P(InvoiceImport, ExcelShortageAskedAndRecorded) {
  // 15 in stock against an order of 20, so both runs below are 5 short and raise the question.
  TBzElem& a = stock(1002, 5);
  TBzElem& b = stock(1002, 10);
  const QString path = workbook(QStringLiteral("big.xlsx"), QStringLiteral("[[1002, \"Чай\", 20, 7]]"));
  files.rec.queueFile(path);
  chooseColumns();
  // The shortage question follows the dialog: 4 typed.
  docFillHooks().askShortage = AskKolShortage;
  answerShortage(QStringLiteral("Выбрать указанное кол-во"), QStringLiteral("4"));
  // Records are compared with this starting count, so what the protocol already holds does not
  // matter.
  const qint64 before = protocolRecords();
  item("MenuImportEFileCen");
  EXPECT_EQ(a.KolSel, 4);
  EXPECT_EQ(b.KolSel, 0);
  EXPECT_EQ(a.CenSel, 7);  // with prices: the sheet's price
  // A typed quantity that could be met leaves no shortage to record.
  EXPECT_EQ(protocolRecords(), before);
  // "Не выбирать": the whole 20 recorded once.
  a.KolSel = 0;
  files.rec.queueFile(path);
  // Nothing is chosen this time; the dialog comes up with the sheet and columns of the first run.
  onModal<exchange::TFormEZDial>([](exchange::TFormEZDial& d) { d.ButRun->click(); });
  answerShortage(QStringLiteral("Не выбирать"));
  item("MenuImportEFile");
  EXPECT_EQ(a.KolSel, 0);
  EXPECT_EQ(protocolRecords(), before + 1);
  // The order-difference record of the same shortage, in the store's
  // protocol (file mode) or the database's.
  if (!sql()) {
    EXPECT_EQ(QFileInfo(fileTable().fprdifc.path).size(), 189);
  }
}

TEST_P(InvoiceImport, DialogPositionsComeBackFromTheDatabaseOptions) {
  stock(1002, 5);
  const QString path = workbook(QStringLiteral("o.xlsx"), QStringLiteral("[[1002, \"Чай\", 1, 7]]"));
  files.rec.queueFile(path);
  std::vector<int> first;
  chooseColumns(nullptr, &first);
  // The two runs use different items, one by barcode without prices and one by the second barcode
  // with prices, to show that they share one set of positions.
  item("MenuImportEFileBarCode");
  // A first run shows the columns empty and the first row "1".
  EXPECT_EQ(first, (std::vector<int>{0, -1, -1, -1, -1, 0}));
  files.rec.queueFile(path);
  std::vector<int> again;
  QStringList seen;
  chooseColumns(&seen, &again);
  item("MenuImportEFileSaleCodeCen");
  // The order is sheet, key, quantity, price, name, first row, as chooseColumns() collects them.
  // The price column 3 was kept although the first item has no prices.
  EXPECT_EQ(again, (std::vector<int>{1, 0, 2, 3, 1, 1}));
  EXPECT_EQ(seen[1], QStringLiteral("Колонка штрих-кодов (упак.2)"));
  EXPECT_EQ(seen[2], QStringLiteral("цены"));
  // Where they are kept: options.ini of the shared folder, or the database.
  if (!sql()) {
    const QByteArray ini = readFile(globals().DirCommon + QStringLiteral("/options.ini"));
    EXPECT_TRUE(ini.contains("[FormEZDial]")) << ini.toStdString();
    // The stored value is the index of the box, 2, not the column number 3.
    EXPECT_TRUE(ini.contains("ComBoxZ=2"));
  } else {
    // The default -5 is no possible index, so a missing key cannot be mistaken for a stored
    // position or for an empty box.
    EXPECT_EQ(DataModOptions().OptIniReadInteger(QStringLiteral("FormEZDial"), QStringLiteral("ComBoxZ"), -5), 2);
  }
}

TEST_P(InvoiceImport, ExcelRowsThatDoNotParse) {
  // Every row has a different defect. By code without prices "12a" is dropped, the code with
  // spaces is trimmed and kept, and 1002 is kept: 2 lines. With prices the other two fail as well,
  // on an empty text and an empty cell: 0 lines. A barcode may be any text, so all 3 remain.
  const QString path = workbook(QStringLiteral("bad.xlsx"),
                                QStringLiteral("[[\"12a\", \"буквы\", 1, 1], [\" 46001 \", \"код с пробелами\", 2, \"\"],"
                                               " [1002, \"без цены\", 1, null]]"));
  struct Case {
    TExcelKey key;
    bool prices;
    size_t lines;
  } cases[] = {{TExcelKey::Code, false, 2}, {TExcelKey::Code, true, 0}, {TExcelKey::BarCode, false, 3}};
  // Filled by hand and passed straight to the reader, without the dialog; the numbers count from
  // 1.
  EZChoice c;
  c.SheetNo = 2;
  c.FirstDataRow = 2;
  c.ColCode = 1;
  c.ColName = 2;
  c.ColZ = 3;
  c.ColCen = 4;
  for (const Case& k : cases) {
    const std::vector<TNkElem> l = ReadExcelOrder(path, c, k.key, k.prices);
    EXPECT_EQ(l.size(), k.lines) << int(k.key) << k.prices;
    // EXPECT_EQ does not stop the test, so the size is checked again before indexing.
    if (k.key == TExcelKey::BarCode && l.size() == 3) {
      EXPECT_EQ(l[1].tl.name6(), QStringLiteral("46001"));
    }
  }
  // Rows from 4 on only.
  c.FirstDataRow = 4;
  EXPECT_EQ(ReadExcelOrder(path, c, TExcelKey::Code, false).size(), 1u);
  // No column chosen: stopped with a message, the list untouched.
  TBzElem& a = stock(1002, 5);
  // An empty choice, and a watcher that presses the button without selecting anything, lead to the
  // refusal.
  ezChoice() = EZChoice();
  files.rec.queueFile(path);
  onModal<exchange::TFormEZDial>([](exchange::TFormEZDial& d) { d.ButRun->click(); });
  item("MenuImportEFile");
  EXPECT_EQ(a.KolSel, 0);
  // Asserted, because last() on an empty journal would be invalid.
  ASSERT_FALSE(boxes.rec.journal.isEmpty());
  EXPECT_TRUE(boxes.rec.journal.last().text.contains(QStringLiteral("Не выбран лист или колонка")));
}

TEST_P(InvoiceImport, BarcodeFileWrittenAndReadBack) {
  // With this flag and a rate of 2.5 the written prices are multiplied: 10 becomes 25.00 in the
  // file, and 50 and 100 come back as 125 and 250.
  globals().FlagUseVal2 = true;
  n().zn.setKurs(2.5);
  n().zn.setN(123);
  auto put = [&](double nn, const QString& name, double kol, double czg, const QString& bar) {
    Prihod_2 t = lineOf({nn, name, kol, czg});
    t.setName6(bar);
    t.setCz(4);
    t.setKmp(6);
    t.setName3(QStringLiteral("Россия"));
    n().StGBody().AtInsert(n().StGBody().Count(), std::make_unique<TNkElem>(TNkElem::Create02(t)));
  };
  // The spaces around the barcode and the underscores at the end of the name are absent from the
  // written row. The third line has the same barcode once trimmed, which gives the remark about
  // different goods sharing one.
  put(1002, QStringLiteral("Чай черный__"), 2, 10, QStringLiteral(" 4600001 "));
  put(1003, QStringLiteral("Кофе"), 1, 100, QString());
  put(1004, QStringLiteral("Какао"), 1, 50, QStringLiteral("4600001"));
  const QString saved = out + QStringLiteral("/Накладная_123.txt");
  files.rec.queueFile(saved);
  QStringList remarks;
  n().showInfoBox = [&](const QStringList& l) { remarks = l; };
  RunNaklExchangeOp(n(), QStringLiteral("SaveToFileOnName6"), false);
  // Switched off at once: InvoiceEnv::SetUp does not set this flag, and the reading below should
  // take the file's prices as they are.
  globals().FlagUseVal2 = false;
  EXPECT_TRUE(files.rec.journal.last().start.endsWith(QStringLiteral("/Накладная_123.txt")));
  // The goods without a barcode are listed first, then the group sharing one. The remarks show the
  // name as it stands in the line, underscores included.
  EXPECT_EQ(remarks, (QStringList{QStringLiteral("Отсутствует штрих-код Кофе"), QString(),
                                  QStringLiteral("Одинаковый штрих-код у разных товаров"),
                                  QStringLiteral("01002 Чай черный__"), QStringLiteral("01004 Какао"),
                                  QStringLiteral("Штрих-код 4600001"), QString()}));
  const QByteArray raw = readFile(saved);
  // The same bytes are also left in the temporary folder.
  EXPECT_EQ(raw, readFile(globals().DirTemp + QStringLiteral("/docum_.txt")));
  const QList<QByteArray> rows = raw.split('\n');
  // Splitting at the line feed leaves the carriage return at the end of the row, so the comparison
  // covers the line ending too. Names and countries are written in code page 866.
  EXPECT_EQ(rows[0], QByteArray("4600001;") + cp::toCp866(QStringLiteral("Чай черный")) + ";2.00;0;25.00;6.00;" +
                         cp::toCp866(QStringLiteral("Россия")) + ";;\r");
  // Without a barcode the code takes its place as the key, which is what the reading below relies
  // on.
  EXPECT_TRUE(rows[1].startsWith("1003;"));
  // Read into another invoice: the code key finds only the goods without a
  // barcode; a short line is reported with its name back in the program's text.
  n().StGBody().FreeAll();
  TBzElem& tea = stock(1002, 5);
  tea.b.setName6(QStringLiteral("4600001"));
  // Stands before the plain coffee batch and has the same code, so it would be filled if the code
  // key ignored its barcode.
  TBzElem& coffeeBar = stock(1003, 5);
  coffeeBar.b.setName6(QStringLiteral("4600999"));
  TBzElem& coffee = stock(1003, 5);
  files.rec.queueFile(saved);
  // Answers the question whether to go on with the file that was found; it must be queued before
  // the item is triggered.
  boxes.rec.queueAnswer(MsgResult::Yes);
  remarks.clear();
  item("MenuImportName6");
  EXPECT_TRUE(boxes.rec.journal.last().text.startsWith(QStringLiteral("Файл ") + saved + QStringLiteral(" найден. Продолжить")));
  EXPECT_EQ(tea.KolSel, 3);  // 2 + 1 of the second line with the same barcode
  // The cocoa line carries the same barcode, so its 50 x 2.5 replaces the 25 set by the tea line.
  EXPECT_EQ(tea.CenSel, 125);  // the later line's price
  EXPECT_EQ(coffeeBar.KolSel, 0);
  EXPECT_EQ(coffee.KolSel, 1);
  EXPECT_EQ(coffee.CenSel, 250);
  EXPECT_TRUE(remarks.isEmpty());
  // Leaves 1 free of 5, so the first line with its 2 is short and gets reported.
  tea.KolSel = 4;
  files.rec.queueFile(saved);
  boxes.rec.queueAnswer(MsgResult::Yes);
  item("MenuImportName6");
  ASSERT_GE(remarks.size(), 3);
  EXPECT_EQ(remarks[0], QStringLiteral("4600001 Чай черный"));
  // Lines with fewer than five ";" are skipped; none left asks nothing.
  writeFile(out + QStringLiteral("/short.txt"), "4600001;Чай;1;0\r\n");
  files.rec.queueFile(out + QStringLiteral("/short.txt"));
  // An unchanged number of message boxes proves that no question was put.
  const qsizetype asked = boxes.rec.journal.size();
  item("MenuImportName6");
  EXPECT_EQ(boxes.rec.journal.size(), asked);
}

TEST_P(InvoiceImport, VentrisCsv) {
  TBzElem& a = stock(1002, 2);
  a.b.setName5(QStringLiteral("ВН-1"));
  const QString header = out + QStringLiteral("/head.csv");
  // The single row looks like a valid order for 3, but the first row is taken as the header
  // whatever it holds, so the batch stays untouched.
  writeFile(header, cp::toCp1251(QStringLiteral("1;ВН-1;x;Окно;5;6;7;8;9;3\r\n")));
  files.rec.queueFile(header);
  const qsizetype asked = boxes.rec.journal.size();
  item("MenuImportName5");
  EXPECT_EQ(boxes.rec.journal.size(), asked);  // a header alone: no question
  EXPECT_EQ(a.KolSel, 0);
  const QString csv = out + QStringLiteral("/v.csv");
  // The article is the second field, the name the fourth and the quantity the tenth. "5 шт" is
  // read as 5 and "1,5" as 1.5. The last row has an eleventh field and is left out, which is why
  // it is missing from the report as well.
  writeFile(csv, cp::toCp1251(QStringLiteral("заголовок\r\n1;ВН-1;x;Окно;5;6;7;8;9;5 шт\r\n1;ВН-2;x;Дверь;5;6;7;8;9;1,5\r\n"
                                             "1;ВН-3;x;Плохо;5;6;7;8;9;2;лишнее\r\n")));
  QStringList info;
  n().showInfoBox = [&](const QStringList& l) { info = l; };
  files.rec.queueFile(csv);
  boxes.rec.queueAnswer(MsgResult::Yes);
  // This item fills without stock control: the batch takes 5 with 2 in stock and is not reported,
  // unlike the article that has no batch.
  item("MenuImportName5Minus");
  EXPECT_EQ(a.KolSel, 5);
  EXPECT_EQ(a.CenSel, 5);
  EXPECT_EQ(info, (QStringList{QStringLiteral("ВН-2 Дверь"),
                               QStringLiteral("Требуется/в наличии/недостаток  1.50 /   0 / 1.50"), QString()}));
  // Back to no selection, so the same file can be filled again, now within the stock.
  a.KolSel = 0;
  files.rec.queueFile(csv);
  boxes.rec.queueAnswer(MsgResult::Yes);
  // Two files have been asked for so far, the header file and this one; the next item asks for the
  // third.
  EXPECT_EQ(files.rec.journal.size(), 2);
  item("MenuImportName5");
  EXPECT_EQ(a.KolSel, 2);
  EXPECT_TRUE(files.rec.journal.last().selectedFilter.startsWith(QStringLiteral("CSV файлы")));
  // Three lines for each of two shortages: the article with 2 of 5 in stock and the one without a
  // batch.
  EXPECT_EQ(info.size(), 6);
}

TEST_P(InvoiceImport, HandheldTextOrders) {
  TBzElem& a = stock(123, 3);
  TBzElem& b = stock(123, 10);
  const QString path = out + QStringLiteral("/ppc.txt");
  // The fields used are the name first, the price third, the quantity fourth, the code fifth and
  // the discount sixth. Only the first row counts: the second has an empty discount and the third
  // too few fields. Had the second been read, 4 would be wanted and the second batch touched.
  writeFile(path, cp::toCp1251(QStringLiteral("Чай;x;50;2;123;10;\r\nКофе;x;50;2;123;;\r\nМало;x;1;1;123\r\n\r\n")));
  files.rec.queueFile(path);
  boxes.rec.queueAnswer(MsgResult::Yes);
  item("MenuImportTxtFile");
  EXPECT_EQ(boxes.rec.journal.last().text, QStringLiteral("Заказ ppc.txt найден. Продолжить заполнение ?"));
  EXPECT_EQ(a.KolSel, 2);
  // 50 less the 10 percent of the sixth field.
  EXPECT_EQ(a.CenSel, 45);
  EXPECT_EQ(b.KolSel, 0);
  // Without stock control: the first batch takes the whole quantity.
  writeFile(path, cp::toCp1251(QStringLiteral("Чай;x;50;50;123;0;\r\n")));
  files.rec.queueFile(path);
  boxes.rec.queueAnswer(MsgResult::Yes);
  item("MenuImportTxtFileNotControl");
  // The 2 selected by the first order is replaced, not added to: the result is 50, not 52.
  EXPECT_EQ(a.KolSel, 50);
  EXPECT_EQ(b.KolSel, 0);
}

TEST_P(InvoiceImport, MiniEditionOrder) {
  TBzElem& a = stock(1002, 10, 12);
  const QString path = out + QStringLiteral("/mini.xml");
  // The second item is dropped because its code is not a number. The third stays, but its quantity
  // does not parse and becomes 0, and its name, broken over two lines, is read as empty.
  writeFile(path, QStringLiteral("<Zakaz>\n<Baza>\n<Name>Чай</Name>\n<Code>1002</Code>\n<Cen>5</Cen>\n<Kol>3</Kol>\n</Baza>\n"
                                 "<Baza>\n<Code>10a2</Code>\n<Kol>1</Kol>\n</Baza>\n"
                                 "<Baza>\n<Name>Без\nимени</Name>\n<Code>1002</Code>\n<Kol>x</Kol>\n</Baza>\n</Zakaz>\n")
                      .toUtf8());
  const std::vector<TNkElem> l = ReadMiniOrder(path);
  // Asserted, since both elements are indexed below.
  ASSERT_EQ(l.size(), 2u);
  EXPECT_EQ(l[0].tl.name(), QStringLiteral("Чай"));
  EXPECT_EQ(l[1].tl.kol(), 0);
  EXPECT_EQ(l[1].tl.name(), QString());
  // Set to a value other than 1, so that the check after the fill shows the field was written.
  n().zn.setPpc_time(5);
  SetOfMiniZ(n(), path);
  // The third item has the same code with quantity 0, so it adds nothing to the 3.
  EXPECT_EQ(a.KolSel, 3);
  EXPECT_EQ(a.CenSel, 12);  // the batch's base price, not the order's
  EXPECT_EQ(n().zn.ppc_time(), 1.0);
  n().zn.setPpc_time(5);
  // A file that does not exist fills nothing, yet the field is still set to 1.
  SetOfMiniZ(n(), out + QStringLiteral("/missing.xml"));
  EXPECT_EQ(n().zn.ppc_time(), 1.0);
  // The window's handler takes the order window's file.
  a.KolSel = 0;
  auto saved = lmMiniOrderWindow();
  // Stands in for the order window and hands over the path. It refers to a local variable, so the
  // saved function is put back before the test ends.
  lmMiniOrderWindow() = [&](TNakl&) { return path; };
  RunNaklExchangeOp(n(), QStringLiteral("MenuLMMiniClick"), false);
  lmMiniOrderWindow() = saved;
  EXPECT_EQ(a.KolSel, 3);
}

TEST_P(InvoiceImport, ReceiptColumnDialog) {
  QFile counter(globals().DirCommon + QStringLiteral("/l_nn.dat"));  // the goods-number counter
  ASSERT_TRUE(counter.open(QIODevice::WriteOnly));
  // The counter file is a bare 4-byte integer in the machine's byte order.
  const int32_t next = 50000;
  counter.write(reinterpret_cast<const char*>(&next), 4);
  counter.close();
  // A separate receipt window which the fixture does not know about, so the test deletes it at the
  // end.
  auto* p = windowOfMenuRow<TFormPrh>("MenuPrh");
  ASSERT_NE(p, nullptr);
  const QString path = workbook(QStringLiteral("prh.xlsx"), QStringLiteral("[[\"A1\", \"Молоко\", 3, 7]]"));
  p->Prh().FEdit = true;
  // The first run chooses the columns, the second checks that they come back and then clears one.
  for (int run = 0; run < 2; ++run) {
    files.rec.queueFile(path);
    std::vector<int> shown;
    // run is copied, while shown is written through a reference when the dialog appears, which
    // happens inside the trigger() below and so before shown goes out of scope.
    onModal<exchange::TFormEZDialPr>([&shown, run](exchange::TFormEZDialPr& d) {
      invoiceShot(&d, run == 0 ? "FormEZDialPr" : "FormEZDialPr-again");
      // For ComBoxPostName the number of entries is taken, not the position: the box is expected
      // to be empty in both runs.
      shown = {d.ComBoxCode->currentIndex(), d.ComBoxName6->currentIndex(), d.ComBoxCenZ->currentIndex(),
               d.ComBoxPostName->count(), d.ComBoxFirst->currentIndex()};
      if (run == 0) {
        d.ComBoxS->setCurrentIndex(1);
        d.ComBoxCode->setCurrentIndex(0);
        d.ComBoxName->setCurrentIndex(1);
        d.ComBoxZ->setCurrentIndex(2);
        // Column C is the quantity column too, so the barcode read from this row is the text "3".
        d.ComBoxName6->setCurrentIndex(2);  // C
        d.ComBoxCenZ->setCurrentIndex(3);
        d.ComBoxFirst->setCurrentIndex(1);
      } else {
        // The button beside the price column empties it, which ends as ColCenZ 0, meaning no
        // column.
        d.SBCenZ->click();
      }
      d.ButRun->click();
    });
    for (QAction* a : p->findChildren<QAction*>())
      if (a->objectName() == QStringLiteral("MenuLoadOfExcel")) a->trigger();
    if (run == 0) {
      EXPECT_EQ(shown, (std::vector<int>{-1, -1, -1, 0, 0}));
      EXPECT_EQ(ezChoice().ColName6, 3);
      EXPECT_EQ(ezChoice().ColCenZ, 4);
    } else {
      // The positions of the first run, counted from 0; ezChoice() held the same barcode and price
      // columns as 3 and 4.
      EXPECT_EQ(shown, (std::vector<int>{0, 2, 3, 0, 1}));
      EXPECT_EQ(ezChoice().ColCenZ, 0);
    }
    EXPECT_EQ(ezChoice().ColPostName, 0);
    EXPECT_EQ(ezChoice().ColGrupName, 0);
  }
  // The receipt read the row by the choice (the goods counter of the
  // data folder numbers the new card).
  if (!sql()) {
    // Asserted, because the first line is read right after.
    ASSERT_GE(p->Prh().StGBody().Count(), 1);
    EXPECT_EQ(p->Prh().BodyItem(0)->tl.name5(), QStringLiteral("A1"));
    // The cell holds a number, yet as a barcode it must come out as plain digits without a decimal
    // part.
    EXPECT_EQ(p->Prh().BodyItem(0)->tl.name6(), QStringLiteral("3"));
  }
  delete p;
}

}  // namespace lmw::test
