// The cash-mode invoice window's line and goods-list commands offscreen:
// reached through the window's own menus, with the file and input dialogs
// answered by the test.
#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QMenu>
#include <QPointer>
#include <QPushButton>

#include "base/messages/FileDialog.h"
#include "common/StGCollect.h"
#include "docs/DocsFixture.h"
#include "docs/invoices/NaklPrint.h"
#include "docs/cash/NalExport.h"
#include "docs/cash/NalModel.h"
#include "docs/invoices/ui/NaklPrintUi.h"
#include "docs/cash/ui/FormNaklNal.h"
#include "docs/cash/ui/NalCommandsUi.h"
#include "model/goods/BzElem.h"
#include "model/docs/NkElem.h"
#include "platform/ini/IniFile.h"
#include "shell/Config.h"
#include "support/TestUtil.h"

namespace lmw::test {
namespace {

// Each test starts from a shown window with a new invoice in edit mode and a goods list of two
// items. Commands are then run through the window's own actions, found by object name, while
// recorders and hooks stand in for the dialogs a user would answer.
class NalCommandsWindow : public DocsFile {
 protected:
  // A QPointer turns null if the window is destroyed earlier, so the delete in TearDown then does
  // nothing.
  QPointer<TFormNaklNal> w;
  void SetUp() override {
    DocsFile::SetUp();
    source.add(1005, QStringLiteral("Ромашка"));
    writeGoods({{4601, QStringLiteral("Хлеб"), 10, 30}, {4602, QStringLiteral("Молоко"), 4, 50}});
    w = new TFormNaklNal(nullptr, QStringLiteral("FormNaklNal"));
    w->show();
    w->BitBtnNew->click();
    // The New button has to leave the invoice in edit mode. A fatal failure here ends SetUp, and
    // the test body is not run.
    ASSERT_TRUE(w->Nal().FEdit);
    w->Nal().StGBazaSetData();
  }
  void TearDown() override {
    // The hooks are global and may hold lambdas that capture a finished test's locals by
    // reference, so they are emptied after each test. The ini sections and global settings changed
    // by the tests are cleared for the same reason.
    nalCommandDialogs() = {};
    naklPrintUiHooks() = {};
    WorkstationIni().eraseSection(QStringLiteral("ExportSet"));
    WorkstationIni().eraseSection(QStringLiteral("Dirs"));
    globals().UseMark = false;
    globals().ConfigCode.clear();
    delete w.data();
    DocsFile::TearDown();
  }
  // A missing action is reported with its name, but the null is still returned. menu() reports
  // nothing and leaves the check to its caller.
  QAction* action(const char* name) const {
    QAction* a = w->findChild<QAction*>(QLatin1String(name));
    EXPECT_NE(a, nullptr) << name;
    return a;
  }
  QMenu* menu(const char* name) const { return w->findChild<QMenu*>(QLatin1String(name)); }
  // Replaces the invoice lines with bread and milk. Each line goes in at Count(), which fixes the
  // order as bread, then milk; the exact text expected of the saved model depends on it.
  void lines() {
    TNaklNal& nk = w->Nal();
    nk.StGBody().FreeAll();
    for (const Prihod_2& t : {line(4601, QStringLiteral("Хлеб"), 2, 30), line(4602, QStringLiteral("Молоко"), 1, 50)})
      nk.StGBody().AtInsert(nk.StGBody().Count(), std::make_unique<TNkElem>(TNkElem::Create02(t)));
  }
  // Gives the row of a goods code in the list as it is now, or -1 when the code is not there.
  int goodsRow(double model) const {
    for (int i = 0; i < w->Nal().StGBaza().Count(); ++i)
      if (w->Nal().BazaItem(i)->b.model() == model) return i;
    return -1;
  }
};

TEST_F(NalCommandsWindow, AModelSavedFromTheLinesMenuFillsTheGoodsListTwice) {
  lines();
  ScopedFileDialogRecorder files;
  // Two identical answers are queued because the save command is run twice. The name has no
  // extension; the saved file is expected with .txt added.
  files.rec.queueFile(NalModelDir() + QStringLiteral("/обед"));
  files.rec.queueFile(NalModelDir() + QStringLiteral("/обед"));
  action("MenuSaveAsModel")->trigger();
  ASSERT_EQ(files.rec.journal.size(), 1);
  // The folder comes from the path the command proposed, while the answer was built from
  // NalModelDir(). The file is found below only if both name the same folder.
  const QString proposedDir = QFileInfo(files.rec.journal[0].start).absolutePath();
  const QString model = proposedDir + QStringLiteral("/обед.txt");
  EXPECT_TRUE(proposedDir.endsWith(QStringLiteral("/Model"))) << proposedDir.toStdString();
  // The comparison is on raw bytes: code, quantity and price with two decimals, then the name at
  // one byte a letter, not in UTF-8, with CRLF after each line.
  EXPECT_EQ(readFile(model), QByteArray("4601; 2.00;30.00;\xd5\xeb\xe5\xe1;\r\n4602; 1.00;50.00;\xcc\xee\xeb\xee\xea\xee;\r\n"));
  // Again onto the existing file: No keeps it.
  writeFile(model, "x");
  boxes.rec.queueAnswer(MsgResult::No);
  action("MenuSaveAsModel")->trigger();
  EXPECT_EQ(readFile(model), QByteArray("x"));
  // Called directly to put the real lines back in place of the x, as the second half of the test
  // reads this model.
  SaveAsModel(w->Nal(), model);

  ASSERT_GE(goodsRow(4601), 0);
  files.rec.queueFile(model);
  // Plays the user in the quantity prompt: checks that 1 is offered, types 2 and accepts by
  // returning true.
  nalCommandDialogs().input = [](const QString& caption, const QString& prompt, QString& text) {
    EXPECT_EQ(caption, QStringLiteral("Ввод количества"));
    EXPECT_EQ(prompt, QStringLiteral("Количество"));
    EXPECT_EQ(text, QStringLiteral("1"));
    text = QStringLiteral("2");
    return true;
  };
  action("MenuAddAsModel")->trigger();
  // The model's quantities are multiplied by the number typed: 2.00 x 2 = 4 for bread and 1.00 x 2
  // = 2 for milk. The price stays at 50.
  EXPECT_DOUBLE_EQ(w->Nal().BazaItem(goodsRow(4601))->KolSel, 4);
  EXPECT_DOUBLE_EQ(w->Nal().BazaItem(goodsRow(4602))->KolSel, 2);
  EXPECT_DOUBLE_EQ(w->Nal().BazaItem(goodsRow(4602))->CenSel, 50);
  // Two saves and one choice of a model make three file dialogs; the direct SaveAsModel call
  // opened none.
  ASSERT_EQ(files.rec.journal.size(), 3);
  EXPECT_EQ(files.rec.journal[2].caption, QStringLiteral("Выбор шаблона"));
}

TEST_F(NalCommandsWindow, ExportMenusWriteTheReturnTextAndFollowTheSettings) {
  lines();
  QMenu* exp = menu("MenuGroupExport");
  ASSERT_NE(exp, nullptr);
  EXPECT_TRUE(exp->actions().contains(action("MenuExpRetP2")));
  EXPECT_TRUE(exp->actions().contains(action("MenuExpDBF_SB")));
  const QString proposed = QStringLiteral("Накладная номер %1.txt").arg(w->Nal().zn.n());
  ScopedFileDialogRecorder files;
  files.rec.queueFile(globals().DirTemp + QLatin1Char('/') + proposed);
  action("MenuExpRetP2")->trigger();
  ASSERT_EQ(files.rec.journal.size(), 1);
  EXPECT_EQ(QFileInfo(files.rec.journal[0].start).fileName(), proposed);
  // The expected text is built by NalReturnText from the same invoice, so this checks that the
  // menu writes that text to the chosen file, not what the text says.
  EXPECT_EQ(readFile(globals().DirTemp + QLatin1Char('/') + proposed), NalReturnText(w->Nal()));

  // The DBF goes into the folder of the file chosen, which is remembered.
  const QString dbfDir = globals().DirTemp + QStringLiteral("/dbf");
  QDir().mkpath(dbfDir);
  writeFile(dbfDir + QStringLiteral("/any.dbf"), "x");
  files.rec.queueFile(dbfDir + QStringLiteral("/any.dbf"));
  action("MenuExpDBF_SB")->trigger();
  ASSERT_EQ(files.rec.journal.size(), 2);
  const QString startDir = files.rec.journal[1].start;
  EXPECT_TRUE(startDir.endsWith(QStringLiteral("EXPORT"))) << startDir.toStdString();
  EXPECT_EQ(DirDBDF_SB(), dbfDir);
  EXPECT_TRUE(QFileInfo::exists(dbfDir + QStringLiteral("/_invoice.dbf")));

  // The option marks follow the settings when the submenu opens; a click inverts one.
  WorkstationIni().writeBool(QStringLiteral("ExportSet"), QStringLiteral("SetDopCode"), false);
  QMenu* sheets = menu("ExcelOpenOffice1");
  ASSERT_NE(sheets, nullptr);
  // Emitting the signal runs the handler that sets the marks without opening a menu on screen.
  // SetCen was not written by this test, so its mark shows the default, which is on.
  emit sheets->aboutToShow();
  EXPECT_TRUE(action("MenuSetCen")->isChecked());
  EXPECT_FALSE(action("MenuSetDopCode")->isChecked());
  action("MenuSetCen")->trigger();
  EXPECT_FALSE(action("MenuSetCen")->isChecked());
  // The click has to reach the stored setting as well as the mark on the menu item.
  EXPECT_FALSE(ReadExportSet().SetCen);

  // The tax XML items by the settings; a writer not in the build says so.
  globals().UseMark = true;
  globals().ConfigCode = QStringLiteral("Tarin");
  QMenu* xml = menu("MenuExportXMLGroup");
  ASSERT_NE(xml, nullptr);
  // Visibility is worked out when the submenu opens, so UseMark and ConfigCode must be set before
  // the signal.
  emit xml->aboutToShow();
  EXPECT_FALSE(action("MunuExpXMLUPD")->isVisible());
  EXPECT_TRUE(action("MenuOptions")->isVisible());
  EXPECT_TRUE(action("MunuExpXMLUPDMilk")->isVisible());
  EXPECT_TRUE(action("MunuExpXMLUPDTobaccoBox")->isVisible());
  EXPECT_FALSE(action("MunuExpXMLUPDEuropa")->isVisible());
  EXPECT_FALSE(action("MunuExpPaketXMLUPDMilk")->isVisible());
  // Emptied so that the count of one below covers just the message of the next click.
  boxes.rec.clear();
  action("MunuExpXMLUPDMilk")->trigger();
  ASSERT_EQ(boxes.rec.journal.size(), 1);
  EXPECT_TRUE(boxes.rec.journal[0].text.contains(QStringLiteral("не поддерживается")));
  int milkCode = -1;
  // With a writer in the hook the command calls it instead of showing the message. The start value
  // -1 tells "not called" from a code of 0 or 1.
  nalXmlHooks().ExpUPDXMLMilk = [&](TNakl&, int code, int, int) { milkCode = code; };
  action("MunuExpXMLUPDMilkCode")->trigger();
  // The lambda refers to the local milkCode, and TearDown does not reset these hooks, so they are
  // emptied here.
  nalXmlHooks() = {};
  EXPECT_EQ(milkCode, 1);
}

TEST_F(NalCommandsWindow, LineInformationCommandsFillTheListAndShowTheText) {
  lines();
  // Both files exist but hold no records; the list must still get one entry for each of the two
  // lines.
  for (const QString& f : {fileTable().pz_a.path, fileTable().pt_a.path}) writeFile(f, QByteArray());
  action("MenuInfoLastM")->trigger();
  EXPECT_EQ(NaklPrint(w->Nal()).ListItems.size(), 2u);
  QString shown;
  // The hook takes the place of the text editor and keeps the name of the file it was to show.
  naklPrintUiHooks().editText = [&](const QString& file, const QString&) { shown = file; };
  boxes.rec.queueAnswer(MsgResult::Yes);
  action("MenuInfoZak")->trigger();
  EXPECT_TRUE(shown.endsWith(QStringLiteral("/zakup.txt")));
}

}  // namespace
}  // namespace lmw::test
