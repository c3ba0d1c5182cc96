// The stock list window offscreen: conditions, views, saved settings, the
// regular reports' unattended path and the mail of a view.
#include "goods/ui/stock/FormPrice.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QJsonArray>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

#include "PriceFixture.h"
#include "base/text/CodePage.h"
#include "base/messages/FileDialog.h"
#include "base/messages/MessageBox.h"
#include "common/ui/windows/FormSendMail.h"
#include "common/ui/WidgetProcs.h"
#include "goods/ui/lists/GoodsListWindows.h"
#include "platform/SmtpLoopback.h"
#include "platform/ini/IniFile.h"
#include "platform/sys/Clock.h"
#include "shell/WindowRegistry.h"
#include "support/TestUtil.h"

using namespace lmw;
using namespace lmw::goods;
using test::GoodsRow;

namespace {

// Three goods that the conditions can tell apart. The first two have stock under index 0, while
// 1003 has its 6 under index 1 and so stays out of the lists built below. The third value is the
// group, 2 for the pear alone, and the quotes in the pear's name show how each export treats them.
std::vector<GoodsRow> goodsList() {
  return {{1001, "Яблоко", 1, 10, {{0, 5}}},
          {1002, "Груша \"Дюшес\"", 2, 12.5, {{0, 2.5}}},
          {1003, "Слива", 1, 40, {{1, 6}}}};
}

// Creates the window by its class name through the registry. The cast gives null when the registry
// returns nothing or a window of another class, so a test should assert on w before using it.
struct Opened {
  QPointer<TFormPrice> w;
  explicit Opened() {
    registerGoodsListWindows(shell::windowRegistry());
    w = qobject_cast<TFormPrice*>(shell::windowRegistry().create({"TFormPrice", 8, "", nullptr, {}}));
  }
  ~Opened() {
    // A window that deleted itself on closing has already set the QPointer to null, so it is not
    // deleted twice.
    if (w) delete w.data();
  }
};

// Runs the script with "python3 -c", so args start at sys.argv[1], and waits up to 60 seconds. The
// result is true only for a normal exit with code 0, which means an exception in the script fails
// the calling assertion. The output is trimmed, so expected texts carry no final newline.
bool python(const QString& script, const QStringList& args, QString* out = nullptr) {
  QProcess p;
  p.start("/usr/bin/python3", QStringList{"-c", script} + args);
  p.waitForFinished(60000);
  if (out) *out = QString::fromUtf8(p.readAllStandardOutput()).trimmed();
  return p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

}  // namespace

TEST(FormPrice, MenuClassOpensTheWindowTicksShowAndGrid) {
  test::PriceFolder folder;
  globals().FlagVideoS = false;  // every right
  globals().CurOperCode = 5;
  test::writeCatalogue(goodsList());
  ScopedRecordingPresenter rec;
  Opened o;
  ASSERT_TRUE(o.w);
  TFormPrice& w = *o.w;
  w.show();
  EXPECT_EQ(w.objectName(), "FormPrice");
  EXPECT_EQ(w.windowTitle(), "Остатки товаров на учетном счете");
  EXPECT_EQ(w.PCPrice->currentWidget(), w.SheetOptions);
  EXPECT_EQ(w.PCPrice->count(), 6);
  EXPECT_TRUE(w.box("CheckBoxKol")->isChecked());
  EXPECT_TRUE(w.box("CheckBoxSum")->isChecked());
  EXPECT_EQ(w.zm.KMin, kBoundUnset);
  // One tick has two effects: it unlocks the sorting box that depends on it and goes straight into
  // the conditions in zm, without waiting for a build.
  w.box("CheckBoxCode")->setChecked(true);
  EXPECT_TRUE(w.box("CheckBoxSortCode")->isEnabled());
  EXPECT_TRUE(w.zm.FCode);
  // The button builds the list and turns to the print page itself.
  w.ButtonWork->click();
  EXPECT_EQ(w.PCPrice->currentWidget(), w.SheetPrint);
  const QString text = w.MemoPrice->toPlainText();
  EXPECT_TRUE(text.contains("Яблоко")) << text.toStdString();
  // Codes are padded with zeros to six digits, so 1002 is printed as 001002.
  EXPECT_TRUE(text.contains("001002 Груша")) << text.toStdString();
  EXPECT_FALSE(text.contains("Слива"));
  // The run log record of the show command.
  EXPECT_EQ(test::readFile(fileTable().flogrep.path).size(), 176);

  // A view page after a view page does not rebuild: a new card stays unseen.
  auto more = goodsList();
  // The new item has stock under index 0 and would be listed by any fresh build, so the row count
  // tells whether one took place.
  more.push_back({1004, "Персик", 1, 5, {{0, 1}}});
  test::writeCatalogue(more);
  w.PCPrice->setCurrentWidget(w.SheetGrid);
  // Three rows are the heading and two goods; 1004 is in the catalogue but not in the grid.
  ASSERT_EQ(w.StGrid->rowCount(), 3);
  EXPECT_EQ(w.StGrid->item(0, 0)->text(), "NN");
  EXPECT_EQ(w.StGrid->item(0, 1)->text(), "Код");
  EXPECT_EQ(w.StGrid->item(1, 1)->text(), "001002");  // by name
  EXPECT_EQ(w.StGrid->item(1, 2)->text(), "Груша \"Дюшес\"");
  EXPECT_EQ(w.StGrid->item(1, 3)->text(), "        2.50");
  EXPECT_EQ(w.StGrid->item(2, 2)->text(), "Яблоко");
  // From a condition page it does.
  w.PCPrice->setCurrentWidget(w.SheetOptionsAdd);
  w.PCPrice->setCurrentWidget(w.SheetGrid);
  // The heading and 1001, 1002 and 1004.
  EXPECT_EQ(w.StGrid->rowCount(), 4);
  // Picking rows.
  w.StGrid->setCurrentCell(2, 0);
  // The mark replaces the row number in column 0 of the current row. MenuSelAll(1) then inverts
  // the choice: row 2 gets its number back and row 1, unmarked until now, gets the mark.
  w.MenuSelClick();
  EXPECT_EQ(w.StGrid->item(2, 0)->text(), "Выбр.");
  w.MenuSelAll(1);
  EXPECT_EQ(w.StGrid->item(2, 0)->text(), "    2");
  EXPECT_EQ(w.StGrid->item(1, 0)->text(), "Выбр.");
  // Saved at closing, restored at the next opening.
  w.edit("EdSek")->setText("3");
  w.edit("EditVK1")->setText("1,5");
  w.close();
  QApplication::processEvents();
  ini::IniFile ini(fileTable().iniOptions.path);
  // The section joins the window's object name and the operator code set at the start, so each
  // operator has separate settings.
  EXPECT_TRUE(ini.readBool("FormPrice_5", "CheckBoxCode", false));
  EXPECT_EQ(ini.readString("FormPrice_5", "EdSek", ""), "3");
  EXPECT_TRUE(ini.valueExists("FormPrice_5", "W"));
  Opened again;
  TFormPrice& v = *again.w;
  EXPECT_TRUE(v.box("CheckBoxCode")->isChecked());
  EXPECT_TRUE(v.zm.FCode);
  EXPECT_EQ(v.edit("EdSek")->text(), "3");
  EXPECT_EQ(v.zm.SelSek, -1);  // until the operator leaves the edit
  // Setting a text from code does not emit editingFinished; Qt does that on Enter or loss of
  // focus. The restored "3" is therefore only shown, and the signal has to be sent by hand to
  // carry it into zm.
  emit v.edit("EdSek")->editingFinished();
  EXPECT_EQ(v.zm.SelSek, 3);
}

// The second window gets a suffix in its object name, which also keeps the settings sections
// apart. Both windows build under different conditions, in turn.
TEST(FormPrice, TwoWindowsKeepTheirOwnFilesAndSections) {
  test::PriceFolder folder;
  globals().FlagVideoS = false;
  test::writeCatalogue(goodsList());
  ScopedRecordingPresenter rec;
  Opened a, b;
  EXPECT_EQ(a.w->objectName(), "FormPrice");
  EXPECT_EQ(b.w->objectName(), "FormPrice_1");
  a.w->PrintPrice(true);
  b.w->box("CheckBoxSelName")->setChecked(true);
  b.w->edit("EdName")->setText("Груша");
  // Stands for leaving the edit, since setText alone would not pass the name on to the conditions.
  emit b.w->edit("EdName")->editingFinished();
  b.w->PrintPrice(true);
  // Heading included: two goods for the first window, the pear alone for the second.
  EXPECT_EQ(a.w->core.Grid.RowCount, 3);
  EXPECT_EQ(b.w->core.Grid.RowCount, 2);
  // The first window fills its grid after the second has built a shorter list. Three rows show
  // that it still reads its own result.
  a.w->PrintPrice(false);
  EXPECT_EQ(a.w->StGrid->rowCount(), 3);
}

TEST(FormPrice, PurchasePricesStayOffWithoutTheRight) {
  test::PriceFolder folder;
  globals().FlagVideoS = true;  // no operator in the list: no extra rights
  globals().CurOperCode = 9;
  {
    // The saved settings ask for boxes this operator may not use; the rights have to win over the
    // file. The block ends the IniFile before the window reads the same path.
    ini::IniFile ini(fileTable().iniOptions.path);
    ini.writeBool("FormPrice_9", "CheckBoxZC", true);
    ini.writeBool("FormPrice_9", "CheckBoxProcN", true);
    ini.writeBool("FormPrice_9", "CBoxDKDM", true);
  }
  Opened o;
  EXPECT_FALSE(o.w->box("CheckBoxZC")->isChecked());
  EXPECT_FALSE(o.w->box("CheckBoxZC")->isEnabled());
  EXPECT_FALSE(o.w->box("CheckBoxProcN")->isChecked());
  // The condition behind the box must be off too, not only the tick, because the build works from
  // zm.
  EXPECT_EQ(o.w->zm.ZCen, 0);
  EXPECT_FALSE(o.w->box("CBoxDKDM")->isChecked());  // only under Brosk
}

// What the regular reports do: a hidden window, boxes unticked and ticked,
// a build without the window's views, the ";" text and the workbook.
TEST(FormPrice, RegularReportPathRunsUnattended) {
  test::PriceFolder folder;
  globals().FlagVideoS = false;
  test::writeCatalogue(goodsList());
  ScopedRecordingPresenter rec;
  Opened o;
  TFormPrice& w = *o.w;
  // Clears the default ticks first, so the columns of the report depend only on the boxes named
  // next.
  UncheckAllBoxes(&w);
  for (const char* n : {"CheckBoxKol", "CheckBoxZC", "CheckBoxSum", "CheckBoxMP", "CheckBoxMP2", "CheckBoxSelGT"})
    w.box(n)->setChecked(true);
  // The semicolons on both sides make the comparison one of whole codes: 2 matches, 12 or 22 would
  // not. Only group 2 stays ticked, which leaves the pear as the single item.
  for (int i = 0; i < w.CLBoxGr->count(); ++i)
    w.CLBoxGr->item(i)->setCheckState(";2;" == ";" + w.CLBoxGr->item(i)->data(Qt::UserRole).toString() + ";" ? Qt::Checked
                                                                                                       : Qt::Unchecked);
  w.zm.h_set = KccSet{};
  w.zm.sh = 0;
  ASSERT_TRUE(w.BuildPrice(true));
  const QString csv = folder.tmp.path() + "/rep.csv", xlsx = folder.tmp.path() + "/rep.xlsx";
  w.ExpAndSaveCSVStGrid(csv);
  w.ExpAndSaveExcelStGrid(xlsx);
  EXPECT_FALSE(w.isVisible());
  // Nobody is there to answer a box during an unattended run, so an empty journal is part of the
  // contract.
  EXPECT_TRUE(rec.rec.journal.isEmpty());
  const QString text = cp::fromCp1251(test::readFile(csv));
  const QStringList lines = text.split("\r\n");
  ASSERT_GE(lines.size(), 2);
  EXPECT_EQ(lines[0], "\"NN\";\"Наименование\";\"Количество\";\"МП\";\"Кол.МП\";\"Вес ед.\";\"Вес\";\"Сумма\";"
                      "\"Зак.цена\";\"Зак.сумма\";");
  // In the text export the quotes inside a name become blanks, because the quote encloses the
  // fields, and numbers take a decimal comma. The sum is 2.5 x 12.5 = 31.25.
  EXPECT_EQ(lines[1], "\"1\";\"Груша  Дюшес \";\"2,50\";\"-\";\"-\";\"-\";\"-\";\"31,25\";\"-\";\"-\";");
  QString out;
  ASSERT_TRUE(python("import openpyxl,sys\n"
                     "ws=openpyxl.load_workbook(sys.argv[1]).active\n"
                     "print(ws['A1'].value, type(ws['C2'].value).__name__, ws['C2'].value, ws['H2'].value, ws['B2'].value)",
                     {xlsx}, &out));
  // The workbook, unlike the text, keeps the quotes of the name and stores the quantity as a
  // number rather than a string.
  EXPECT_EQ(out, "NN float 2.5 31.25 Груша \"Дюшес\"");
}

TEST(FormPrice, CellByCellExportsMarkNewRowsBoldAndCalcReads) {
  test::PriceFolder folder;
  globals().FlagVideoS = false;
  ScopedRecordingPresenter rec;
  Opened o;
  TFormPrice& w = *o.w;
  TPriceGrid& g = w.core.Grid;
  // The grid is filled by hand, so the exports are tested without a build. Row 1 is marked <Н> and
  // row 2 <С>, and the tea has a "#" in its name as well as a note; the column indexes below tell
  // the export where name and note are.
  g.Cells = {{"NN", "Наименование", "Цена", " Примечание"},
             {"  1 <Н>", "Чай#зеленый", "10.00", "к празднику"},
             {"  2 <С>", "Кофе", "20.00", ""}};
  g.RowCount = 3;
  g.ColCount = 4;
  g.FixedRows = 1;
  g.Widths = {55, 200, 55, 100};
  g.IndName = 1;
  g.IndPrim = 3;
  const char* check =
      "import openpyxl,sys\n"
      "ws=openpyxl.load_workbook(sys.argv[1]).active\n"
      "c=ws['B2']\n"
      "print(c.value, ws['A2'].font.b, ws['C3'].font.b, c.comment.text if c.comment else '-', ws['E2'].value,"
      " ws['B2'].border.left.style, ws['A1'].fill.fgColor.rgb)";
  QString out;
  // The name is cut at "#" and "Чай" stays in the cell. In this mode the cut part and the note
  // together form the cell comment, E2 stays empty and the cells have hair borders. Only the <Н>
  // row is bold, and the heading is filled grey.
  w.MenuExpotrExcelClick(1);
  ASSERT_FALSE(w.LastFile.isEmpty());
  ASSERT_TRUE(python(check, {w.LastFile}, &out));
  EXPECT_EQ(out, "Чай True False зеленый к празднику None hair FFC0C0C0");
  // In this mode the comment holds the note alone, the part after "#" goes to column E, just past
  // the four grid columns, and there are no borders.
  w.MenuExpotrExcelClick(3);
  ASSERT_TRUE(python(check, {w.LastFile}, &out));
  EXPECT_EQ(out, "Чай True False к празднику зеленый None FFC0C0C0");
  w.MenuExpotrExcelFastClick();  // the texts as they stand, untrimmed
  ASSERT_TRUE(python("import openpyxl,sys\nws=openpyxl.load_workbook(sys.argv[1]).active\nprint(repr(ws['A2'].value))",
                     {w.LastFile}, &out));
  EXPECT_EQ(out, "'  1 <Н>'");
  // The text "10.00" has to arrive as a typed number, or the spreadsheet could not calculate with
  // it.
  w.MenuExpotCalcClick();
  ASSERT_FALSE(w.LastFile.isEmpty());
  ASSERT_TRUE(python("from odf.opendocument import load\nfrom odf import table,text\nimport sys\n"
                     "d=load(sys.argv[1])\nrows=d.spreadsheet.getElementsByType(table.TableRow)\n"
                     "c=rows[1].getElementsByType(table.TableCell)[2]\n"
                     "print(c.getAttribute('valuetype'), c.getAttribute('value'))",
                     {w.LastFile}, &out));
  EXPECT_EQ(out, "float 10");
}

TEST(FormPrice, ViewSavedAndMailedWithBothCopies) {
  test::PriceFolder folder;
  globals().FlagVideoS = false;
  test::writeCatalogue(goodsList());
  ScopedRecordingPresenter rec;
  // The proposed file name and both attachment names contain the date, so the clock is fixed to
  // make 31.05.26 predictable.
  sys::ScopedManualTime time(QDateTime(QDate(2026, 5, 31), QTime(10, 0)));
  test::LoopbackSmtp smtp;
  globals().MailSMTP = "127.0.0.1";
  globals().MailPort = QString::number(smtp.port());
  globals().MailAdres = "shop@firm.ru";
  Opened o;
  TFormPrice& w = *o.w;
  w.show();
  w.ButtonWork->click();
  ScopedFileDialogRecorder files;
  // The queued path answers the save dialog. The journal still keeps the name that the window
  // proposed.
  files.rec.queueFile(folder.tmp.path() + "/saved.txt");
  w.SButSaveClick();
  ASSERT_EQ(files.rec.journal.size(), 1);
  EXPECT_EQ(files.rec.journal[0].kind, FileDialogKind::SaveFile);
  EXPECT_EQ(files.rec.journal[0].start, "ТоварныеОстатки31.05.26.txt");
  const QByteArray saved = test::readFile(folder.tmp.path() + "/saved.txt");
  EXPECT_TRUE(cp::fromCp1251(saved).contains("Яблоко"));
  EXPECT_TRUE(saved.contains("\r\n"));
  bool sent = false;
  // SButSendClick does not return while the mail dialog is open. The timer fires inside the
  // dialog's own event loop, sends from there and closes it with done(0); without that the test
  // would hang.
  QTimer::singleShot(0, [&] {
    auto* m = qobject_cast<TFormSendMail*>(QApplication::activeModalWidget());
    ASSERT_NE(m, nullptr);
    // The view travels twice, as text and as HTML, under the proposed name and not under the name
    // chosen for the saved file.
    EXPECT_EQ(m->ListFiles.size(), 2);
    sent = m->RunWork("boss@firm.ru", false);
    m->done(0);
  });
  w.SButSendClick();
  EXPECT_TRUE(sent);
  const auto msgs = smtp.messages();
  ASSERT_EQ(msgs.size(), 1);
  const QJsonArray atts = msgs[0]["attachments"].toArray();
  ASSERT_EQ(atts.size(), 2);
  QStringList names;
  for (const auto& a : atts) names << a.toObject()["name"].toString();
  EXPECT_TRUE(names.contains("ТоварныеОстатки31.05.26.txt")) << names.join(",").toStdString();
  EXPECT_TRUE(names.contains("ТоварныеОстатки31.05.26.htm"));
  const QByteArray htm = test::readFile(globals().DirTemp + "/ТоварныеОстатки31.05.26.htm");
  EXPECT_TRUE(htm.startsWith("<html>\r\n<head>\r\n<meta http-equiv=\"Content-Type\" content=\"text/html; charset=windows-1251\">"));
}

TEST(FormPrice, PrintFormSavedAsUtf8AndXml) {
  test::PriceFolder folder;
  globals().FlagVideoS = false;
  ScopedRecordingPresenter rec;
  Opened o;
  TFormPrice& w = *o.w;
  w.PCPrice->setCurrentWidget(w.SheetPrint);
  w.PCPrice->setCurrentWidget(w.SheetPrintBlank);
  // The first line is a title, the second names the columns and each later line is a record. The
  // column names become the XML tags, so 1001 under Code gives <Code>1001</Code>.
  w.MemoPrintBlank->setPlainText("Item\nCode;Name;\n1001;Чай;");
  ScopedFileDialogRecorder files;
  // The answers are used in this order, so the XML save has to come before the text save.
  files.rec.queueFile(folder.tmp.path() + "/price.xml");
  files.rec.queueFile(folder.tmp.path() + "/price.txt");
  w.MenuXMLClick();
  const QString xml = QString::fromUtf8(test::readFile(w.LastFile));
  EXPECT_TRUE(w.LastFile.endsWith(".xml"));
  EXPECT_TRUE(xml.contains("<Code>1001</Code>")) << xml.toStdString();
  // The UTF-8 save takes the whole-list print form from any page.
  w.PCPrice->setCurrentWidget(w.SheetPrint);
  w.MenuSaveUTFClick();
  ASSERT_EQ(files.rec.journal.size(), 2);
  // The proposed names carry today's date.
  EXPECT_TRUE(files.rec.journal[0].start.startsWith("ПрайсЛист") && files.rec.journal[0].start.endsWith(".xml"));
  EXPECT_TRUE(files.rec.journal[1].start.startsWith("ПрайсЛист_") && files.rec.journal[1].start.endsWith(".txt"));
  EXPECT_EQ(w.LastFile, folder.tmp.path() + "/price.txt");
  // Line ends become CR LF, and the last line gets one although the edit has none there.
  EXPECT_EQ(test::readFile(w.LastFile), QString("Item\r\nCode;Name;\r\n1001;Чай;\r\n").toUtf8());
}

// The three rates: a typed comma becomes the separator, the exit takes the
// value, the closing writes records 1..3 of the rates file; in read-only
// mode the controls are not saved but the size and the rates are.
TEST(FormPrice, RatesTypedAndKeptInTheRatesFile) {
  test::PriceFolder folder;
  globals().FlagVideoS = false;
  globals().CurOperCode = 3;
  {
    TypedFile<goods::RateSlotRecord> f(fileTable().vkurs);
    f.rewrite();
    // Records count from 0: 2.0, 3.0 and 4.0 land in records 1 to 3 and become the three rates,
    // with 90.0 and 100.0 as neighbours on either side.
    for (double v : {90.0, 2.0, 3.0, 4.0, 100.0}) {
      goods::RateSlotRecord r;
      r.setValue(v);
      f.append(r);
    }
    f.close();
  }
  Opened o;
  TFormPrice& w = *o.w;
  EXPECT_EQ(w.zm.VK1, 2.0);
  EXPECT_EQ(w.edit("EditVK3")->text(), "4.000");
  w.show();
  QLineEdit* e = w.edit("EditVK1");
  e->clear();
  e->setFocus();
  // Typed key by key because the comma is replaced during typing.
  QTest::keyClicks(e, "1,5");
  EXPECT_EQ(e->text(), "1.5");
  emit e->editingFinished();
  EXPECT_EQ(w.zm.VK1, 1.5);
  // Read-only mode starts only after the window has opened, so the tick below is a real change
  // that closing must leave out of the settings.
  globals().FlagCD = true;
  w.box("CheckBoxCode")->setChecked(true);
  w.close();
  QApplication::processEvents();
  TypedFile<goods::RateSlotRecord> f(fileTable().vkurs);
  f.open();
  EXPECT_EQ(f.read(1).value(), 1.5);
  EXPECT_EQ(f.read(4).value(), 100.0);  // the euro slot is not this window's
  f.close();
  ini::IniFile ini(fileTable().iniOptions.path);
  EXPECT_FALSE(ini.valueExists("FormPrice_3", "CheckBoxCode"));
  EXPECT_TRUE(ini.valueExists("FormPrice_3", "W"));
}
