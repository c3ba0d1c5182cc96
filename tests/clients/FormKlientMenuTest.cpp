// The directory's pop-up menu by view and rights, the group change through
// its dialog and the buyer information.
#include <gtest/gtest.h>

#include <QAction>
#include <QFile>
#include <QApplication>
#include <QLineEdit>
#include <QComboBox>
#include <QFormLayout>
#include <QLabel>
#include <QListWidget>
#include <QTest>
#include <QTabWidget>
#include <QPlainTextEdit>
#include <QTableWidget>
#include <QTimer>

#include "ClientsFixture.h"
#include "base/messages/FileDialog.h"
#include "base/messages/MessageBox.h"
#include "clients/ui/FormKlient.h"
#include "clients/ui/FormNewGr.h"
#include "model/journals/OperList.h"
#include "store/CardFiles.h"
#include "store/FileTable.h"
#include "base/text/CodePage.h"
#include "support/TestUtil.h"
#include "store/records/RecordsLists.h"

using namespace lmw;

namespace {

// Covers the directory window's pop-up menu, its group change, buyer information, card pages,
// configuration-dependent columns and import from a text file. A test sets the global switches and
// the operator's rights first, then builds the window, chooses group and view, and shows it;
// results are read from the grid and from the card files. Modal dialogs are answered by a handler
// queued before the call that opens them, and message boxes are collected by a recorder. Operators
// and switches are program-wide, so the fixture clears them around each test.
class FormKlientMenu : public KlientDirFile {
 protected:
  void SetUp() override {
    KlientDirFile::SetUp();
    operList().Clear();
  }
  void TearDown() override {
    operList().Clear();
    globals().CurOperCode = 0;
    globals().FlagCD = false;
    globals().ConfigCode.clear();
    globals().FlagMaster = false;
    globals().UseMark = globals().UseOptCen = globals().UseMLM = false;
    globals().FlagVideoS = false;
    KlientDirFile::TearDown();
  }
  // An operator whose extra rights are the given positions.
  void login(std::initializer_list<int> rights) { LoginWithDopRights(rights); }
};


}  // namespace

TEST_F(FormKlientMenu, PopupRowsFollowViewRightsAndKeys) {
  struct Case {
    const char* what;
    int view;
    std::initializer_list<int> rights;
    const char* config;
    bool cd, master;
    // groupOn and delOn expect the menu row to be enabled; the other fields expect it to be
    // visible.
    bool mark, markAll, clear, group, groupOn, info, del, delOn, org, load;
  };
  // Right 86 brings the group change and right 90 the buyer information. The read-only key hides
  // nothing by itself: group change and deletion stay visible but disabled. Without rights the
  // client view still offers deletion.
  const Case cases[] = {
      {"accounts", 1, {}, "", false, false, true, true, false, false, false, false, false, false, false, false},
      {"accounts, Brosk", 1, {}, "Brosk", false, false, true, true, false, false, false, false, false, false, true, false},
      {"clients without rights", 2, {}, "", false, false, true, false, true, false, false, false, true, true, false, false},
      {"clients with 86 and 90", 2, {86, 90}, "", false, false, true, false, true, true, true, true, true, true, false, false},
      {"clients, read-only key", 2, {86}, "", true, false, true, false, true, true, false, false, true, false, false, false},
      {"groups, MASTER", 3, {86, 90}, "", false, true, true, true, false, false, false, false, true, true, false, true},
      {"organisations", 4, {86, 90}, "", false, false, false, false, false, false, false, false, false, false, false, false},
      {"all clients", 5, {86, 90}, "", false, false, true, false, true, true, true, false, false, false, false, false},
  };
  for (const Case& c : cases) {
    // Names the table row in the message when a check fails.
    SCOPED_TRACE(c.what);
    // Each login adds an operator with the same code 5, so the one of the previous row has to go
    // first.
    operList().Clear();
    login(c.rights);
    globals().ConfigCode = QString::fromLatin1(c.config);
    globals().FlagCD = c.cd;
    globals().FlagMaster = c.master;
    TFormKlient w;
    w.SetVideoType(c.view);
    // Works out the menu for the present view, rights and switches. The window is never shown,
    // which does not matter because an action keeps its own visible and enabled state.
    w.PMListPopup();
    EXPECT_EQ(w.MenuSelect->isVisible(), c.mark);
    EXPECT_EQ(w.MenuSelectAll->isVisible(), c.markAll);
    EXPECT_EQ(w.MenuClearSelect->isVisible(), c.clear);
    EXPECT_EQ(w.MenuGr->isVisible(), c.group);
    EXPECT_EQ(w.MenuGr->isEnabled(), c.groupOn);
    EXPECT_EQ(w.MenuInfo->isVisible(), c.info);
    EXPECT_EQ(w.MenuDel->isVisible(), c.del);
    EXPECT_EQ(w.MenuDel->isEnabled(), c.delOn);
    EXPECT_EQ(w.MenuSelectOrg->isVisible(), c.org);
    EXPECT_EQ(w.MenuLoadFile->isVisible(), c.load);
    EXPECT_EQ(w.MenuEdit->isEnabled(), !c.cd);
  }
}

TEST_F(FormKlientMenu, ChangingTheGroupMovesTheClientAndRebuildsTheList) {
  login({86});
  TFormKlient w;
  // Group and view are set before show, so the list is filled for group 101, whose one client is
  // 1001.
  w.setGrKod(101);
  w.SetVideoType(2);
  w.show();
  ASSERT_EQ(w.StGVideo->rowCount(), 1);
  w.StGVideo->setCurrentCell(0, 1);
  // Queued ahead of MenuGrClick, which does not return until the dialog closes.
  onModal([](QWidget* d) {
    auto* g = dynamic_cast<TFormNewGr*>(d);
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(g->windowTitle(), "Выбор новой группы для клиента");
    // The dialog offers the two groups 101 and 105, so row 1 is the client's new group.
    ASSERT_EQ(g->LBoxGr->count(), 2);
    g->LBoxGr->setCurrentRow(1);  // "105 Розница"
    g->BBtnOkClick();
  });
  w.MenuGrClick();
  EXPECT_EQ(ReadCard(fileTable().klient, 1001).GrKod(), 105);
  EXPECT_EQ(w.StGVideo->rowCount(), 0);  // the client left the group shown
  // Cancelled or the same group: nothing changes.
  w.setGrKod(105);
  // Called directly to rebuild the list for group 105, which now holds the moved client and one
  // that was there before.
  w.FormShow();
  ASSERT_EQ(w.StGVideo->rowCount(), 2);
  onModal([](QWidget* d) { static_cast<QDialog*>(d)->reject(); });
  w.MenuGrClick();
  EXPECT_EQ(w.StGVideo->rowCount(), 2);
}

TEST_F(FormKlientMenu, ChangingTheGroupInTheFullListKeepsEveryClient) {
  TFormKlient w;
  // -1 lists the clients of all groups, so a changed group gives no reason to drop a row.
  w.setGrKod(-1);
  w.SetVideoType(2);
  w.show();
  ASSERT_EQ(w.StGVideo->rowCount(), 3);
  w.StGVideo->setCurrentCell(1, 1);
  // Taken before the change, since the rows may be rebuilt by it.
  const int32_t code = w.View().Rows[1].kl.kod();
  // Calls the change itself, without the menu or the dialog.
  w.ChGr(105);
  EXPECT_EQ(w.StGVideo->rowCount(), 3);
  EXPECT_EQ(ReadCard(fileTable().klient, code).GrKod(), 105);
}

TEST_F(FormKlientMenu, BuyerInformationOfAClientWithoutInvoices) {
  login({90});
  TFormKlient w;
  w.setGrKod(101);
  w.SetVideoType(2);
  w.show();
  w.StGVideo->setCurrentCell(0, 1);
  {
    // Lives only in this block, so the real window opened further down is not affected by it.
    ScopedRecordingPresenter boxes;  // no invoice files: the error, no window
    w.MenuInfoClick();
    ASSERT_EQ(boxes.rec.journal.size(), 1);
    EXPECT_TRUE(boxes.rec.journal[0].text.contains("nz_a.dat"));
  }
  // Opening for writing creates the files empty. An empty file means no invoices, whereas a
  // missing one is the error checked above.
  for (const StoreFile* f : {&fileTable().nz_a, &fileTable().nt_a}) {
    QFile file(f->path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  }
  QString memo;
  onModal([&memo](QWidget* d) {
    auto* i = dynamic_cast<TFormInfoKl*>(d);
    ASSERT_NE(i, nullptr);
    // The text is copied out before the window closes.
    memo = i->MemoInf->toPlainText();
    i->close();
  });
  w.MenuInfoClick();
  // The fixture's clock stands at 15 March 2024 and the debt is given for the next day; a zero
  // debt prints as a dash.
  EXPECT_EQ(memo, "ИВАНОВ\n\nДолг на 16.03.24 =   - \n");
}

TEST_F(FormKlientMenu, EditsSurviveMovingBetweenCardPages) {
  TFormKlient w;
  w.setGrKod(101);
  w.SetVideoType(2);
  w.show();
  w.StGVideo->setCurrentCell(0, 1);
  w.ButtonEditClick();
  w.textEdit("EditTelefon")->setText(QStringLiteral("8-901"));
  // Moving between the two card pages must keep typed text and must not load the card again. Both
  // fields are saved together on return to the list.
  w.PCVideo->setCurrentWidget(w.SheetOptions);
  w.EdPSale->setText(QStringLiteral("3"));
  w.PCVideo->setCurrentWidget(w.SheetDetals);
  EXPECT_EQ(w.textEdit("EditTelefon")->text(), "8-901");
  w.PCVideo->setCurrentIndex(0);  // the list page saves
  EXPECT_FALSE(w.View().FlagEdit);
  const Pk c = ReadCard(fileTable().klient, 1001);
  EXPECT_EQ(c.telefon(), "8-901");
  EXPECT_EQ(c.PSale(), 3);
}

TEST_F(FormKlientMenu, CardPagesNeedRight90WhileRightsAreInForce) {
  // The base fixture switches the rights off, so without this line the page would open for anyone.
  globals().FlagVideoS = true;
  login({});
  TFormKlient w;
  w.SetVideoType(3);
  w.show();
  ScopedRecordingPresenter boxes;
  w.PCVideo->setCurrentWidget(w.SheetDetals);
  // The refused change leaves the list page in front, with one message explaining it.
  EXPECT_EQ(w.PCVideo->currentIndex(), 0);
  ASSERT_EQ(boxes.rec.journal.size(), 1);
  EXPECT_EQ(boxes.rec.journal[0].text, "У Вас отсутствуют права доступа.");
}

TEST_F(FormKlientMenu, ConfigurationColumnsLabelsAndShiftClickMarks) {
  Pk acc = ReadCard(fileTable().bz_pk, 1);
  // Code 102 is an organisation's record in the same file, whose name the fourth column shows for
  // account 1 below.
  acc.setOrgCode(102);
  WriteCard(fileTable().bz_pk, acc);
  Pk kl = ReadCard(fileTable().klient, 1001);
  kl.setFlagDoc(128);
  WriteCard(fileTable().klient, kl);
  // The cards were written straight into the files, so the flags tell the directory that its
  // copies are out of date.
  dir.SetFlagWrite();
  dir.FlagWriteOrg = true;
  globals().ConfigCode = QStringLiteral("Brosk");
  {
    // The block destroys this window before the configuration changes, as the columns differ
    // between the two.
    TFormKlient w;
    w.SetVideoType(1);
    w.show();
    ASSERT_EQ(w.StGVideo->columnCount(), 4);
    EXPECT_EQ(w.StGVideo->horizontalHeaderItem(3)->text(), "Организация");
    // The row is searched by code because the grid's order is not the order of the codes in the
    // file.
    int bank = -1;
    for (int r = 0; r < w.StGVideo->rowCount(); ++r)
      if (w.View().Rows[size_t(r)].kl.kod() == 1) bank = r;
    ASSERT_GE(bank, 0);
    EXPECT_EQ(w.StGVideo->item(bank, 3)->text(), "ООО Вторая");
    // A left click with Shift marks the account.
    const QRect cell = w.StGVideo->visualItemRect(w.StGVideo->item(0, 1));
    // The cell's rectangle is in viewport coordinates, so the click has to go to the viewport and
    // not to the table.
    QTest::mouseClick(w.StGVideo->viewport(), Qt::LeftButton, Qt::ShiftModifier, cell.center());
    EXPECT_TRUE(w.View().IsMarked(0));
    w.StGVideo->setCurrentCell(bank, 1);
    w.MenuSelectOrg->trigger();  // "Отметить всю организацию"
    EXPECT_TRUE(w.View().IsMarked(bank));
  }
  globals().ConfigCode.clear();
  // These switches alter the fourth column and the captions of the card fields; TearDown turns
  // them off again.
  globals().UseMark = true;
  globals().UseOptCen = true;
  globals().UseMLM = true;
  {
    TFormKlient w;
    w.setGrKod(101);
    w.SetVideoType(2);
    w.show();
    ASSERT_EQ(w.StGVideo->columnCount(), 4);
    EXPECT_EQ(w.StGVideo->horizontalHeaderItem(3)->text(), "ЭДО");
    EXPECT_EQ(w.StGVideo->item(0, 3)->text(), "Подкл.к ЭДО");
    EXPECT_EQ(w.StGVideo->item(0, 3)->background().color(), QColor(176, 224, 230));
    // A caption belongs to the form layout and not to the field, so every form layout is asked. A
    // field without a caption gives an empty string and fails the comparison.
    auto labelOf = [&w](QWidget* f) {
      for (QFormLayout* l : w.findChildren<QFormLayout*>())
        if (auto* lab = qobject_cast<QLabel*>(l->labelForField(f))) return lab->text();
      return QString();
    };
    EXPECT_EQ(labelOf(w.ComBoxMg[0]), "Профиль");
    EXPECT_EQ(labelOf(w.findChild<QComboBox*>("ComBoxCell")), "Магазин");
    EXPECT_EQ(labelOf(w.textEdit("EditKod01")), "ID партнера");
    EXPECT_EQ(labelOf(w.textEdit("EditKod02")), "ID спонсора");
  }
}

TEST_F(FormKlientMenu, TarinNeedsTheMobileNumberOfAGroup101Client) {
  globals().ConfigCode = QStringLiteral("Tarin");
  TFormKlient w;
  w.setGrKod(101);
  w.SetVideoType(2);
  w.show();
  w.StGVideo->setCurrentCell(0, 1);
  w.ButtonEditClick();
  {
    ScopedRecordingPresenter boxes;
    // The number is still missing, so the save is refused with a single message, and the typed
    // data must stay open for correction.
    w.ButtonSaveClick();
    EXPECT_TRUE(w.View().FlagEdit);  // the edit state stays
    ASSERT_EQ(boxes.rec.journal.size(), 1);
    EXPECT_EQ(boxes.rec.journal[0].caption, "Сообщение");
    EXPECT_TRUE(boxes.rec.journal[0].text.startsWith("На странице \"Свойства\""));
  }
  w.textEdit("EdPrim3")->setText(QStringLiteral("89001234567"));
  w.ButtonSaveClick();
  EXPECT_FALSE(w.View().FlagEdit);
  EXPECT_EQ(ReadCard(fileTable().klient, 1001).Prim3(), "89001234567");
}

TEST_F(FormKlientMenu, LoadingFromAFileListsTheImportedClientsAndABadLineIsShown) {
  globals().FlagMaster = true;
  const QString base = folder.tmp.path();
  // Positions count from 1: the name takes characters 1 to 10 and the group the one at 11.
  // "ПЕТРОВ" is therefore padded with four blanks before its 2.
  test::writeFile(base + "/kl.ini", "[name]\r\nPos=1\r\nLength=10\r\n[GrKod]\r\nPos=11\r\nLength=1\r\n");
  // In code page 1251 a Cyrillic letter is one byte, so byte and character positions agree; in
  // UTF-8 they would not.
  test::writeFile(base + "/kl.txt", cp::toCp1251(QStringLiteral("ПЕТРОВ    2\r\nБАДОВ     x\r\n")));
  ScopedFileDialogRecorder files;
  // The answer to the file dialog is queued before the menu handler asks for it.
  files.rec.queueFile(base + "/kl.txt");
  TFormKlient w;
  // All groups are listed, so the imported client shows whatever its group.
  w.setGrKod(-1);
  w.SetVideoType(2);
  w.show();
  ASSERT_EQ(w.StGVideo->rowCount(), 3);
  {
    ScopedRecordingPresenter boxes;
    w.MenuLoadFileClick();
    EXPECT_EQ(boxes.rec.journal.size(), 1);  // the line that is not a number
  }
  // The new client gets 1004, the next code after 1003, and its name keeps the padding of the
  // fixed-width field.
  EXPECT_EQ(dir.NameKS(1004), "ПЕТРОВ    ");
  w.FormShow();
  EXPECT_EQ(w.StGVideo->rowCount(), 4);  // the client written before the bad line shows
  ASSERT_EQ(files.rec.journal.size(), 1);
  EXPECT_EQ(files.rec.journal[0].caption, "Выбор текстового файла");
}
