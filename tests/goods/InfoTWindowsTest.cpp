// The goods information windows, the list editor and the price-list window,
// offscreen on a store in a temporary folder.
#include <gtest/gtest.h>

#include <QAction>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <map>

#include "base/messages/FileDialog.h"
#include "base/Globals.h"
#include "base/messages/MessageBox.h"
#include "goods/AddTEdit.h"
#include "goods/GoodsCardChoice.h"
#include "goods/price/PriceSetFiles.h"
#include "goods/RecPos.h"
#include "goods/ui/stock/AddTForm.h"
#include "goods/ui/lists/GoodsListWindows.h"
#include "goods/ui/stock/InfoTForm.h"
#include "goods/ui/stock/PriceSetForm.h"
#include "print/forms/BlankContext.h"
#include "print/forms/BlankRegister.h"
#include "print/forms/RunBlank.h"
#include "base/text/CodePage.h"
#include "shell/WindowRegistry.h"
#include "GoodsStoreFiles.h"
#include "store/NamedLists.h"
#include "support/StoreFixture.h"
#include "store/TypedFile.h"
#include "support/TestUtil.h"

using namespace lmw;
using namespace lmw::goods;

namespace {

constexpr int kInfoTWindowsKs = 4;

Baz infoTWindowsCard(double model, const QString& name, double price, int16_t h = 0) { return test::goodsCard(model, name, price, h); }

void infoTWindowsWriteStore(std::vector<Baz> cards, const std::vector<std::map<int, double>>& stock) {
  test::writeGoodsStore(kInfoTWindowsKs, std::move(cards), stock);
}

std::vector<Baz> infoTWindowsReadCards() { return test::readGoodsCards(); }

struct Fixture : test::StoreFolder {
  ScopedRecordingPresenter msg;
  Fixture() : test::StoreFolder(kInfoTWindowsKs) {
    globals().DecimalSeparator = QLatin1Char('.');
    infoTWindowsWriteStore({infoTWindowsCard(0, "", 0), infoTWindowsCard(1002, "Бублик", 2), infoTWindowsCard(1001, "Арбуз", 5), infoTWindowsCard(1003, "Вишня", 3)},
               {{}, {{1, 4}}, {}, {}});
  }
  ~Fixture() { SetGoodsCardShower({}); }
};

}  // namespace

TEST(InfoTWindows, TheMenuClassesOpenRealWindows) {
  Fixture f;
  shell::WindowRegistry r;
  registerGoodsListWindows(r);
  for (const char* cls : {"TFormInfoT", "TFormInfoTD", "TFormInfoTD02", "TFormInfoTInit", "TFormAddT", "TFormPriceSet"})
    EXPECT_TRUE(r.has(QString::fromLatin1(cls))) << cls;
  QObject* w = r.create({QStringLiteral("TFormInfoT"), 17, {}, nullptr, {}});
  auto* info = qobject_cast<TFormInfoT*>(w);
  ASSERT_NE(info, nullptr);
  EXPECT_EQ(info->windowTitle(), "Информация о товаре");
  ASSERT_EQ(info->StGInfo->Count(), 3);
  EXPECT_EQ(info->Item(0)->b.name(), "Арбуз");  // sorted by name
  info->show();
  EXPECT_TRUE(info->MemoInfo->toPlainText().startsWith("Наименование : Арбуз"));
  // Typed search goes to the first name that starts with the text.
  info->TypeFind(QChar(0x0412));  // "В"
  EXPECT_EQ(info->StGInfo->SelInd(), 2);
  EXPECT_TRUE(info->MemoInfo->toPlainText().contains("Вишня"));
  // The card print: the title, then the card.
  const QString printed = info->ButPrintClick();
  const QByteArray text = test::readFile(printed);
  EXPECT_TRUE(text.startsWith(QByteArray("\xC8\xED\xF4\xEE\xF0\xEC\xE0\xF6\xE8\xFF")));  // "Информация"
  // The accounting export through the save dialog.
  QTemporaryDir out;
  ScopedFileDialogRecorder files;
  files.rec.queueFile(out.path() + "/1c.txt");
  info->MenuTxt1SClick();
  ASSERT_EQ(files.rec.journal.size(), 1);
  EXPECT_EQ(files.rec.journal[0].start, "Список товаров для 1С.txt");
  EXPECT_EQ(test::readFile(out.path() + "/1c.txt").count("\r\n"), 3);
  delete info;
  globals().UseMatr = true;
  QObject* m = r.create({QStringLiteral("TFormAddT"), 17, {}, nullptr, {}});
  EXPECT_NE(qobject_cast<TFormTovMat*>(m), nullptr);
  globals().UseMatr = false;
  delete m;
}

TEST(InfoTWindows, ListEditorAddsEditsAndDeletesOnClose) {
  Fixture f;
  SetGoodsCardShower([](GoodsCardKind, bool withKol) {
    EXPECT_FALSE(withKol);
    if (RecPos().nn < 1000) RecPos().nn = 1010;
    if (RecPos().name.trimmed().isEmpty()) RecPos().name = "Груша";
    return 1;
  });
  auto* w = new TFormAddT;
  w->ButAddClick();
  EXPECT_EQ(w->StGInfo->Count(), 4);
  std::vector<Baz> c = infoTWindowsReadCards();
  ASSERT_EQ(c.size(), 5u);
  EXPECT_EQ(c[4].name(), PadGoodsName("Груша").left(120));
  EXPECT_EQ(c[4].uk(), 4 * (kInfoTWindowsKs + 1));

  // An edit of the price makes a new batch of the same code.
  w->StGInfo->GoToInd(0);  // Арбуз
  SetGoodsCardShower([](GoodsCardKind, bool) {
    RecPos().p_c = 6;
    return 1;
  });
  w->ButEditClick();
  c = infoTWindowsReadCards();
  ASSERT_EQ(c.size(), 6u);
  EXPECT_EQ(c[5].model(), 1001);
  EXPECT_DOUBLE_EQ(c[5].p_c(), 6);
  EXPECT_DOUBLE_EQ(c[2].p_c(), 5);

  // Del asks before marking; a row with stock cannot be marked.
  for (int i = 0; i < w->StGInfo->Count(); ++i) {
    w->StGInfo->GoToInd(i);
    f.msg.rec.queueAnswer(MsgResult::Yes);
    w->MenuDelClick();
  }
  int marked = 0;
  for (int i = 0; i < w->StGInfo->Count(); ++i) marked += w->Item(i)->F;
  EXPECT_EQ(marked, 4);  // all but Бублик
  f.msg.rec.clear();
  f.msg.rec.queueAnswer(MsgResult::Yes);
  w->close();
  c = infoTWindowsReadCards();
  ASSERT_EQ(c.size(), 2u);
  EXPECT_EQ(c[1].name(), "Бублик");
  EXPECT_EQ(c[1].uk(), kInfoTWindowsKs + 1);
  ASSERT_FALSE(f.msg.rec.journal.isEmpty());
  EXPECT_EQ(f.msg.rec.journal.last().text, "Указанные позиции удалены из списка товаров.");
}

TEST(InfoTWindows, MatrixCtrlClickFlipsTheStoredMark) {
  Fixture f;
  TFormTovMat w;
  EXPECT_EQ(w.StGInfo->Cells(2, 0), "Мин.кол-во");
  w.StGInfo->GoToInd(0);
  w.FlipMatrix();
  EXPECT_TRUE(w.Item(0)->b.flag_price());
  EXPECT_TRUE(infoTWindowsReadCards()[2].flag_price());
  EXPECT_TRUE(w.StGInfo->BackColor(1, 1).isValid());
  w.FlipMatrix();
  EXPECT_FALSE(infoTWindowsReadCards()[2].flag_price());
  globals().FlagSQL = true;  // nothing stored: the screen keeps the stored flag
  w.FlipMatrix();
  EXPECT_FALSE(w.Item(0)->b.flag_price());
  globals().FlagSQL = false;
}

TEST(InfoTWindows, PriceListPagesLoadAndSave) {
  Fixture f;
  auto* w = new TFormPriceSet(nullptr, 1);
  EXPECT_EQ(w->StGList->Count(), 0);
  // Nothing selected: commands do nothing, the other pages stay closed.
  w->ButDelClick();
  w->ButCopyClick();
  w->ShowPage(1);
  EXPECT_EQ(w->PCPrice->currentIndex(), 0);
  f.msg.rec.queueAnswer(MsgResult::Yes);
  w->ButNewClick();
  f.msg.rec.queueAnswer(MsgResult::Yes);
  w->ButNewClick();
  ASSERT_EQ(w->StGList->Count(), 2);
  EXPECT_EQ(w->StGList->As<goods::TNameRec>(1)->Name, "Новый прайс-лист 1");
  EXPECT_EQ(QFile(PriceSetPath("Новый прайс-лист")).size(), 0);
  w->StGList->GoToInd(0);
  EXPECT_EQ(w->StGBaza->Count(), 3);  // every card; record 0, the head record, is none
  w->ShowPage(1);
  ASSERT_EQ(w->PCPrice->currentIndex(), 1);
  w->StGBaza->GoToInd(1);  // Бублик, stock 4 on account 1
  w->SBInsClick();
  w->StGBaza->GoToInd(0);
  w->DropAt(-1);
  ASSERT_EQ(w->StGPrice->Count(), 2);
  EXPECT_DOUBLE_EQ(w->Row(0)->Rec.Cen1(), 2);
  w->RefreshKol();
  EXPECT_DOUBLE_EQ(w->Row(0)->Rec.Kol(), 4);
  // A markup of 10 % "до 1-го рубля" in the price column; none in the quantity column.
  w->Row(0)->Rec.setCen1(95.40);
  w->StGPrice->SetCol(2);
  w->ApplySale(10, 0, 2);
  EXPECT_NEAR(w->Row(0)->Rec.Cen1(), 95.40, 1e-9);
  w->StGPrice->SetCol(3);
  w->ApplySale(10, 0, 2);
  EXPECT_DOUBLE_EQ(w->Row(0)->Rec.Cen1(), 105);
  w->PrintPriceFR();
  w->ShowPage(0);  // leaving saves
  EXPECT_EQ(QFile(PriceSetPath("Новый прайс-лист")).size(), 2 * 206);
  // The print page and the handheld file.
  w->ShowPage(2);
  EXPECT_EQ(w->MemoBlank->toPlainText().count('\n'), 1);
  QTemporaryDir dest;
  {
    // "Сохранить в файле" writes the print form, Windows-1251 with CR LF, to
    // the file chosen.
    ScopedFileDialogRecorder files;
    files.rec.queueFile(dest.path() + "/прайс.txt");
    QAction* save = nullptr;
    for (QAction* a : w->PMenuPrint->actions())
      if (a->text() == QStringLiteral("Сохранить в файле")) save = a;
    ASSERT_NE(save, nullptr);
    save->trigger();
    ASSERT_EQ(files.rec.journal.size(), 1);
    EXPECT_EQ(files.rec.journal[0].start, "ПрайсЛист.txt");
    QByteArray expected;
    for (const QString& l : w->MemoBlank->toPlainText().split('\n')) expected += cp::toCp1251(l) + "\r\n";
    EXPECT_EQ(test::readFile(dest.path() + "/прайс.txt"), expected);
  }
  globals().UseOnOff = true;
  ASSERT_TRUE(w->SendToHandheld(dest.path()));
  QFile xml(dest.path() + "/price2.zz");
  ASSERT_TRUE(xml.open(QIODevice::ReadOnly));
  QXmlStreamReader rd(&xml);
  int bazaRows = 0, depth = 0, bazaFields = 0;
  QString dop10, cur;
  while (!rd.atEnd()) {
    rd.readNext();
    if (rd.isStartElement()) {
      ++depth;
      if (depth == 2) cur = rd.name().toString(), bazaRows += cur == "Baza";
      if (depth == 3 && cur == "Baza" && bazaRows == 1) ++bazaFields;
      if (depth == 3 && cur == "Info" && rd.name() == QLatin1String("DopInfo10")) dop10 = rd.readElementText(), --depth;
    } else if (rd.isEndElement()) {
      --depth;
    }
  }
  EXPECT_FALSE(rd.hasError());
  EXPECT_EQ(bazaRows, 2);
  EXPECT_EQ(bazaFields, 19);
  EXPECT_EQ(dop10, "1");
  delete w;
}

TEST(InfoTWindows, AReadOnlyPriceListTakesNoRowsAndIsNotWritten) {
  Fixture f;
  EnsurePriceSetDirs();
  test::writeFile(PriceSetPath("Опт"), QByteArray(206, '\0'));
  globals().ConfigCode = "Varnet";  // without right 112 the list opens read-only
  globals().FlagVideoS = true;
  auto* w = new TFormPriceSet(nullptr, 1);
  w->ShowPage(1);
  EXPECT_TRUE(w->FlagOnlyVideo);
  w->SBInsClick();
  w->DropAt(0);
  EXPECT_EQ(w->StGPrice->Count(), 1);
  w->ShowPage(0);
  EXPECT_TRUE(f.msg.rec.journal.isEmpty());  // no save question
  EXPECT_EQ(test::readFile(PriceSetPath("Опт")), QByteArray(206, '\0'));
  delete w;
  globals().ConfigCode.clear();
}

TEST(InfoTWindows, GroupRowsFindBoxAndSearch) {
  Fixture f;
  namedLists().GrupNames[1].setNom(2);
  namedLists().GrupNames[1].setName("Фрукты");
  TFormInfoT w;
  w.show();
  w.MenuSortGClick();
  ASSERT_EQ(w.StGInfo->Count(), 4);
  EXPECT_EQ(w.Item(3)->b.name(), "//Фрукты");  // group 2 sorts after the cards of group 0
  EXPECT_EQ(w.StGInfo->BackColor(1, 4), QColor(Qt::yellow));
  w.MenuSortGClick();
  EXPECT_EQ(w.StGInfo->Count(), 3);
  // Typed search and Backspace; a character that matches nothing is dropped.
  w.TypeFind(QChar(0x0411));  // "Б"
  EXPECT_EQ(w.StFind, "Б");
  w.TypeFind(QChar(0x0429));  // "Щ": no name starts so
  EXPECT_EQ(w.StFind, "Б");
  w.TypeFind(QChar(8));
  EXPECT_TRUE(w.StFind.isEmpty());
  // "*" opens the find box; two characters list the names holding them.
  w.TypeFind(QLatin1Char('*'));
  EXPECT_TRUE(w.ComBoxFind->isVisible());
  w.ComBoxFind->setEditText("ИШ");
  ASSERT_EQ(w.ComBoxFind->count(), 1);
  EXPECT_EQ(w.ComBoxFind->itemText(0), "Вишня");
  namedLists().GrupNames[1].setNom(0);
}

TEST(InfoTWindows, PriceListRenameCopyAndDelete) {
  Fixture f;
  EnsurePriceSetDirs();
  test::writeFile(PriceSetPath("X"), QByteArray(206, '\1'));
  TFormPriceSet w(nullptr, 0);
  ASSERT_EQ(w.StGList->Count(), 1);
  w.StGList->GoToInd(0);
  w.ButCopyClick();
  ASSERT_EQ(w.StGList->Count(), 2);
  EXPECT_EQ(w.StGList->As<goods::TNameRec>(1)->Name, "X копия ");
  EXPECT_EQ(test::readFile(PriceSetPath("X копия ")), QByteArray(206, '\1'));
  EXPECT_FALSE(w.RenameTo("../Y"));
  EXPECT_FALSE(w.RenameTo("X копия "));
  EXPECT_TRUE(w.RenameTo("Розница"));
  EXPECT_EQ(w.SelectedName(), "Розница");
  f.msg.rec.queueAnswer(MsgResult::Yes);
  w.ButDelClick();
  EXPECT_EQ(w.StGList->Count(), 1);
  EXPECT_FALSE(QFile::exists(PriceSetPath("Розница")));
}

// Under Varnet each price list admits one editor: a second window (another
// workstation's file description) opens it read-only after the lock message;
// saving asks first and reports success.
TEST(InfoTWindows, UnderVarnetASecondEditorOpensTheListReadOnly) {
  Fixture f;
  EnsurePriceSetDirs();
  test::writeFile(PriceSetPath("Опт сеть"), QByteArray());
  globals().ConfigCode = "Varnet";
  globals().FlagVideoS = false;  // every right, 112 included
  auto* first = new TFormPriceSet(nullptr, 1);
  auto* second = new TFormPriceSet(nullptr, 1);
  first->StGList->GoToInd(0);
  second->StGList->GoToInd(0);
  first->ShowPage(1);
  EXPECT_FALSE(first->FlagOnlyVideo);
  EXPECT_GE(first->HBlock, 0);
  second->ShowPage(1);
  EXPECT_TRUE(second->FlagOnlyVideo);
  ASSERT_FALSE(f.msg.rec.journal.isEmpty());
  EXPECT_TRUE(f.msg.rec.journal.last().text.startsWith("Работа с этим окном блокирована"));
  first->StGBaza->GoToInd(1);
  first->SBInsClick();
  f.msg.rec.clear();
  f.msg.rec.queueAnswer(MsgResult::Yes);
  first->ShowPage(0);
  ASSERT_EQ(f.msg.rec.journal.size(), 2);
  EXPECT_EQ(f.msg.rec.journal[0].text, "Сохранить изменения в прайс-листе ?");
  EXPECT_EQ(f.msg.rec.journal[1].text, "Прайс-лист успешно сохранен.");
  EXPECT_EQ(QFile(PriceSetPath("Опт сеть")).size(), 206);
  // Released: the second window may now take it.
  second->ShowPage(0);
  second->ShowPage(1);
  EXPECT_FALSE(second->FlagOnlyVideo);
  delete first;
  delete second;
  globals().ConfigCode.clear();
}

TEST(InfoTWindows, AllGoodsOfASupplierAreMarked) {
  Fixture f;
  globals().DivPost = true;
  TFormAddT::ChooseSupplier() = [](QWidget*, int def) {
    EXPECT_EQ(def, 1002);
    return 1007;
  };
  TFormAddT w;
  EXPECT_TRUE(w.MenuDelPst->isVisible() || !w.isVisible());
  for (int i = 0; i < w.StGInfo->Count(); ++i) w.Item(i)->b.setPs(1007);
  f.msg.rec.queueAnswer(MsgResult::Yes);
  w.MenuDelPstClick();
  ASSERT_FALSE(f.msg.rec.journal.isEmpty());
  EXPECT_EQ(f.msg.rec.journal.last().text, "Отмечено 2 строк.");  // Бублик has stock
  TFormAddT::ChooseSupplier() = {};
  for (int i = 0; i < w.StGInfo->Count(); ++i) w.Item(i)->F = false;
  globals().DivPost = false;
}

// A price-list blank of the register is offered in the print page's
// selector and its run is the print view.
TEST(InfoTWindows, ThePrintViewRunsTheChosenPriceListBlank) {
  Fixture f;
  QTemporaryDir blanks;
  globals().DirFdir = blanks.path();
  globals().BlankComDir = blanks.path() + QStringLiteral("/common");
  QDir().mkpath(globals().BlankComDir);
  print::CurBlankKind() = kBlankPriceSet;
  const print::TBlankRec e = print::AddBlankEntry(false, 0);
  test::writeFile(e.BRec.FName, cp::toCp1251(QStringLiteral("Прайс-лист фирмы\r\nНАЧАЛО КОНЕЦ")));
  shell::WindowRegistry r;
  registerGoodsListWindows(r);  // installs the blank runner of the print view
  auto* w = new TFormPriceSet(nullptr, 1);
  ASSERT_EQ(w->CBoxBlank->count(), 1);
  EXPECT_EQ(w->CBoxBlank->itemText(0), e.BRec.BName);
  EXPECT_EQ(w->CurrentBlankFile(), e.BRec.FName);
  w->MakePrintView();
  // The view is what the blank itself makes of the rows.
  int32_t status = 0;
  const QString direct = blanks.filePath(QStringLiteral("direct.txt"));
  BlankBeginPriceSet();
  {
    BlankScope scope;
    ASSERT_TRUE(RunBlank(e.BRec.FName, direct, status));
  }
  EXPECT_EQ(w->MemoBlank->toPlainText().trimmed(), cp::fromCp1251(test::readFile(direct)).trimmed());
  EXPECT_FALSE(w->MemoBlank->toPlainText().trimmed().isEmpty());
  delete w;
}
