// The client work centre opened from its menu item: the list, the search,
// a card edit read back from the store, the invoices with their colours,
// summary and lines, the invoice editor and the directory it opens, and
// the layout kept per operator.
#include <gtest/gtest.h>

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QSplitter>
#include <QTableWidget>

#include "ClientsFixture.h"
#include "ClientsSqlFixture.h"
#include "base/Globals.h"
#include "base/messages/MessageBox.h"
#include "clients/ui/FormKlNew.h"
#include "clients/ui/FormKlient.h"
#include "shell/menu/MainMenu.h"
#include "shell/WindowRegistry.h"
#include "store/CardFiles.h"
#include "store/Documents.h"
#include "store/FileTable.h"
#include "store/NamedLists.h"
#include "store/TypedFile.h"

using namespace lmw;

namespace {

// Drives the client work centre window first over the data files and, in the last test, over the
// database. The fixture changes the cards, writes four invoices with payments and only then opens
// the window from its menu item, so the list starts from the prepared data. The tests call the
// window's handlers and compare its grids with the store, often after changing a card behind the
// window's back. Recorded takes the place of the invoice editor and keeps the calls prepared for
// it, so they can be checked without opening one.
class Recorded : public QObject, public shell::PendingPresets {};

class FormKlNewTest : public KlientDirFile {
 protected:
  ScopedRecordingPresenter boxes;
  QObject mainWin;
  QPointer<TFormKlNew> w;

  // The order matters: the base loads the directory, then the files change, then the directory is
  // loaded again, and the window is opened last.
  void SetUp() override {
    KlientDirFile::SetUp();
    NamedLists& nl = namedLists();
    nl.TTNames = {};
    // The type sits in slot 4 but has code 5, so a lookup that mixes up slot and code finds
    // nothing. The trailing blank in its name is deliberate: the filter box trims it and the card
    // does not.
    nl.TTNames[4].setNom(1);
    nl.TTNames[4].setKod(5);
    nl.TTNames[4].setName("Магазин ");
    Pk c = ReadCard(fileTable().klient, 1002);
    // The one client with a buyer type, which is what makes the type filter below give one row for
    // "Магазин".
    c.setTTCode(5);
    WriteCard(fileTable().klient, c);
    {
      // A record without a name sorts after the named clients.
      TypedFile<Pk> kl(fileTable().klient);
      kl.open();
      Pk blank;
      // The file holds records 0 to 1003, so the appended record gets number 1004, equal to its
      // code.
      blank.setKod(1004);
      kl.append(blank);
    }
    dir.Init();
    writeInvoices();
    registerClientsWindows(shell::windowRegistry());
    w = openFromMenu();
  }
  void TearDown() override {
    // The window goes first, while the lists and the directory it was built on are still in place.
    delete w.data();
    namedLists().TTNames = {};
    // The registry is shared by the whole program, so the factory set by one test must not reach
    // the next.
    shell::windowRegistry().setPendingFactory({});
    KlientDirFile::TearDown();
  }
  // What the menu item "Центр работы с клиентами" does.
  TFormKlNew* openFromMenu() {
    // The hook captures this local by reference; that holds because it is called during Click,
    // before this function returns.
    QPointer<TFormKlNew> opened;
    shell::MenuHooks h;
    h.right = [](int) { return true; };
    h.show = [&](QObject* o, bool modal) {
      EXPECT_FALSE(modal);
      opened = qobject_cast<TFormKlNew*>(o);
    };
    shell::TMainMenu menu(&mainWin, shell::windowRegistry(), std::move(h));
    menu.Context().sw = {};
    menu.Click(QStringLiteral("MenuKlNew"));
    if (opened) {
      // Detached from its parent and kept from deleting itself on close, the window belongs to the
      // fixture; show follows because reparenting hides it.
      opened->setParent(nullptr);
      opened->setAttribute(Qt::WA_DeleteOnClose, false);
      opened->show();
    }
    return opened;
  }
  // Client 1001's invoices: 5 unpaid, 6 partly paid, 7 paid, 8 a reserve.
  void writeInvoices() {
    // Each invoice comes to 2 x 50 + 1 x 10 = 110. The payments are 30 for invoice 6 and 110 for
    // invoice 7, which leaves 110 owed on 5, 80 on 6 and nothing on 7.
    FileTable& t = fileTable();
    TypedFile<Naklad_1> nz(t.nz_a);
    TypedFile<Prihod_2> nt(t.nt_a);
    nz.rewrite();
    nt.rewrite();
    struct Inv {
      int n, d;
      bool posted, reserve;
    } invs[] = {{5, 1, true, false}, {6, 2, true, false}, {7, 3, true, false}, {8, 4, false, true}};
    for (const Inv& i : invs) {
      Naklad_1 h;
      DatedDoc(h, i.n, i.d, 3);
      h.setKod(1001);
      // Has to follow DatedDoc, which marks every header as posted; otherwise reserve 8 would
      // count as a purchase.
      h.setF1(i.posted);
      h.setF3(i.reserve);
      std::vector<Prihod_2> l{DebtLine(2, 1, 50), DebtLine(1, 1, 10)};
      // Stored with "Яблоки" first, so the window's order by name differs from the file's.
      l[0].setName("Яблоки");
      l[1].setName("Груши");
      AppendDocument(nz, nt, h, l);
    }
    TypedFile<TAccountRec> money(t.balans);
    money.rewrite();
    AppendPays(money, {{1, 5, 1001, 0, 30, 6}, {2, 5, 1001, 0, 110, 7}});
  }
  // Clients holds the rows in the grid's order after filtering, so its index serves as the grid
  // row. It changes with each filter.
  int rowOf(int32_t kod) { return KlNewRowOfCode(w->Clients, kod); }
};

}  // namespace

TEST_F(FormKlNewTest, TheListFiltersAndTheSearch) {
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->windowTitle(), "Центр работы с клиентами");
  // The three clients of the data folder and the nameless 1004.
  ASSERT_EQ(w->StGList->rowCount(), 4);
  EXPECT_EQ(w->StGList->item(0, 1)->text(), "ВАСИЛЬЕВ");
  EXPECT_EQ(w->StGList->item(1, 1)->text(), "ИВАНОВ");
  EXPECT_EQ(w->StGList->item(2, 1)->text(), "ИВАНОВА");
  EXPECT_EQ(w->StGList->item(3, 2)->text(), "1004");  // the blank name last
  EXPECT_EQ(w->ComBoxGr->itemText(0), "(все) ");
  EXPECT_EQ(w->ComBoxGr->itemText(1), "101 Оптовики");
  EXPECT_EQ(w->ComBoxT->itemText(2), "Магазин");
  // The card of the first client.
  ASSERT_EQ(w->StGItems->rowCount(), 8);
  EXPECT_EQ(w->StGItems->item(0, 1)->text(), "ВАСИЛЬЕВ");
  EXPECT_EQ(w->StGItems->item(7, 0)->text(), "Тип покупателя");

  w->ComBoxT->setCurrentIndex(2);  // "Магазин"
  ASSERT_EQ(w->StGList->rowCount(), 1);
  EXPECT_EQ(w->StGItems->item(7, 1)->text(), "Магазин ");
  w->ComBoxGr->setCurrentIndex(1);  // and group 101: nobody, so no card
  EXPECT_EQ(w->StGList->rowCount(), 0);
  EXPECT_EQ(w->StGItems->rowCount(), 0);
  // With no client there is no card row to edit, so the double click must not start an edit.
  w->StGItemsDblClick(0);
  EXPECT_FALSE(w->FlagEdit);
  w->ComBoxGr->setCurrentIndex(0);
  w->ComBoxT->setCurrentIndex(1);  // "(нет)": buyer type 0
  // All four but 1002, the nameless client included.
  EXPECT_EQ(w->StGList->rowCount(), 3);
  w->ComBoxT->setCurrentIndex(0);
  w->ComBoxGr->setCurrentIndex(1);
  ASSERT_EQ(w->StGList->rowCount(), 1);
  EXPECT_EQ(w->Clients[0].kl.kod(), 1001);
  w->ComBoxGr->setCurrentIndex(0);

  // The code's digits find a client; a text nobody has marks the row red
  // and keeps it; blanks do nothing; leaving the box clears the mark.
  w->EdFind->setText("1002");
  EXPECT_EQ(w->StGList->currentRow(), 2);
  EXPECT_FALSE(w->FlagFindError);
  w->EdFind->setText("нов");
  // The search ignores case and looks inside the name. Both "ИВАНОВ" and "ИВАНОВА" match; the
  // upper row wins although the lower one was current.
  EXPECT_EQ(w->StGList->currentRow(), 1);
  w->EdFind->setText("ZZZ");
  EXPECT_TRUE(w->FlagFindError);
  EXPECT_EQ(w->StGList->currentRow(), 1);
  EXPECT_EQ(w->StGList->palette().color(QPalette::Highlight), QColor(255, 0, 0));
  w->EdFind->setText("   ");
  EXPECT_TRUE(w->FlagFindError);
  w->EdFindExit();
  EXPECT_FALSE(w->FlagFindError);
  EXPECT_TRUE(w->EdFind->text().isEmpty());
}

TEST_F(FormKlNewTest, ACardEditIsReadBackFromTheStore) {
  ASSERT_NE(w, nullptr);
  w->StGList->setCurrentCell(rowOf(1001), 1);
  EXPECT_TRUE(w->ButEdit->isEnabled());
  EXPECT_FALSE(w->ButSave->isEnabled());
  // Another workstation changes the discount meanwhile.
  Pk other = ReadCard(fileTable().klient, 1001);
  // The window still holds the card with the old discount. A save that wrote that copy whole would
  // undo the 3.5, which is checked further down.
  other.setPSale(3.5);
  WriteCard(fileTable().klient, other);

  w->StGItemsDblClick(3);  // a double click starts editing
  EXPECT_TRUE(w->FlagEdit);
  // The list is locked during an edit, so the client cannot change under an unsaved card.
  EXPECT_FALSE(w->StGList->isEnabled());
  EXPECT_TRUE(w->ButSave->isEnabled());
  EXPECT_TRUE(w->StGItems->item(3, 1)->flags() & Qt::ItemIsEditable);
  EXPECT_FALSE(w->StGItems->item(3, 0)->flags() & Qt::ItemIsEditable);
  EXPECT_FALSE(w->StGItems->item(7, 1)->flags() & Qt::ItemIsEditable);  // through the menu only
  w->StGItems->item(3, 1)->setText("+7 900 000-00-00");
  w->StGItems->item(4, 1)->setText("ivanov@example.ru");
  QAction* shop = nullptr;
  // Menu entries carry the type's code, 5, as their data.
  for (QAction* a : w->PMenuType->actions())
    if (a->data().toInt() == 5) shop = a;
  ASSERT_NE(shop, nullptr);
  w->SelectTypeClick(shop);
  EXPECT_EQ(w->StGItems->item(7, 1)->text(), "Магазин ");
  w->ButSaveClick();
  EXPECT_FALSE(w->FlagEdit);
  // Looked up again through the current row, as saving may rebuild the list.
  EXPECT_EQ(w->Clients[size_t(w->StGList->currentRow())].kl.kod(), 1001);  // the client stays selected

  const Pk after = ReadCard(fileTable().klient, 1001);
  EXPECT_EQ(after.telefon(), "+7 900 000-00-00");
  EXPECT_EQ(after.email(), "ivanov@example.ru");
  EXPECT_EQ(after.TTCode(), 5);
  EXPECT_EQ(after.PSale(), 3.5);
  EXPECT_TRUE(dir.FlagWriteKl);

  // "Отменить" drops what was typed.
  w->ButEditClick();
  w->StGItems->item(0, 1)->setText("ДРУГОЕ ИМЯ");
  w->ButNotSaveClick();
  EXPECT_EQ(w->StGItems->item(0, 1)->text(), "ИВАНОВ");
  // The cancelled name must be gone from the window and must never have reached the file.
  EXPECT_EQ(ReadCard(fileTable().klient, 1001).name(), "ИВАНОВ");
}

TEST_F(FormKlNewTest, InvoicesWithColoursSummaryLinesAndTheirEditor) {
  ASSERT_NE(w, nullptr);
  w->StGList->setCurrentCell(rowOf(1001), 1);
  // isHidden tells whether the button itself was hidden, whatever the state of the widgets around
  // it.
  EXPECT_FALSE(w->ButRef->isHidden());
  w->LoadClientDocs();
  EXPECT_TRUE(w->ButRef->isHidden());
  ASSERT_EQ(w->StGDocList->rowCount(), 4);
  EXPECT_EQ(w->StGDocList->item(0, 1)->text(), "8");  // newest first
  EXPECT_EQ(w->StGDocList->item(0, 6)->text(), "Резерв");
  EXPECT_EQ(w->StGDocList->item(3, 1)->text(), "5");
  EXPECT_EQ(w->StGDocList->item(3, 3)->text().trimmed(), "110.00");
  // Unpaid red, partly paid yellow, paid and the reserve without colour.
  EXPECT_EQ(w->StGDocList->item(3, 0)->background().color(), QColor(255, 0, 0));
  EXPECT_EQ(w->StGDocList->item(2, 0)->background().color(), QColor(255, 255, 0));
  // 110 less the 30 paid.
  EXPECT_EQ(w->StGDocList->item(2, 4)->text().trimmed(), "80.00");
  // No brush at all, rather than a white one.
  EXPECT_EQ(w->StGDocList->item(1, 0)->background().style(), Qt::NoBrush);
  EXPECT_EQ(w->StGDocList->item(0, 0)->background().style(), Qt::NoBrush);
  // Three posted invoices of 110 and the debt at the end of today: the
  // posted 330 less the 140 paid.
  const QStringList memo = w->MemoInfo->toPlainText().split('\n');
  // The memo must have its three lines before they are indexed. Invoice 8 is a reserve and enters
  // neither the count nor the sum, so the average is 330 / 3 = 110.
  ASSERT_EQ(memo.size(), 3);
  EXPECT_EQ(memo[0].simplified(), "Долг 190.00");
  EXPECT_EQ(memo[1].simplified(), "Всего покупок 3 на сумму 330.00");
  EXPECT_EQ(memo[2].simplified(), "Средняя сумма покупки 110.00");

  // The lines of the selected invoice in the editors' order (by name).
  w->StGDocList->setCurrentCell(3, 1);
  w->LoadDocItems();
  ASSERT_EQ(w->StGDocItems->rowCount(), 2);
  EXPECT_EQ(w->StGDocItems->item(0, 1)->text(), "Груши");
  EXPECT_EQ(w->StGDocItems->item(1, 1)->text(), "Яблоки");
  EXPECT_EQ(w->StGDocItems->item(1, 2)->text().trimmed(), "2");
  EXPECT_EQ(w->StGDocItems->item(1, 4)->text().trimmed(), "100.00");
  // Another invoice clears the lines; another client clears the invoices.
  w->StGDocList->setCurrentCell(2, 1);
  EXPECT_EQ(w->StGDocItems->rowCount(), 0);

  // The editor the settings choose opens on the invoice's number.
  shell::windowRegistry().setPendingFactory([](const shell::WindowRequest& r) -> QObject* {
    auto* p = new Recorded;
    p->className = r.className;
    p->args = r.args;
    return p;
  });
  w->ShowDocWindow();
  // The recorder was created without a parent, so the test frees it.
  std::unique_ptr<QObject> ed(shell::windowRegistry().current(QStringLiteral("TFormNakl")));
  ASSERT_NE(ed, nullptr);
  // 6 is the number of the invoice in row 2, selected just above.
  EXPECT_EQ(shell::pendingPresets(ed.get())->invoked, QStringList{"Find(3,6)"});

  w->StGList->setCurrentCell(rowOf(1002), 1);
  EXPECT_EQ(w->StGDocList->rowCount(), 0);
  EXPECT_TRUE(w->MemoInfo->toPlainText().isEmpty());
  // The button is offered again, for the new client's invoices wait until LoadClientDocs is
  // called.
  EXPECT_FALSE(w->ButRef->isHidden());
}

TEST_F(FormKlNewTest, TheCardButtonOpensTheDirectoryOnTheClient) {
  ASSERT_NE(w, nullptr);
  w->StGList->setCurrentCell(rowOf(1003), 1);
  // A group of -1 means the full list in the directory, so -2 marks a value that was never filled
  // in.
  int32_t found = -1, group = -2;
  QPointer<TFormKlient> k;
  // Queued before the click, because the directory is modal and ButCardClick returns only once
  // ButtonExitClick has closed it.
  onModal([&](QWidget* m) {
    k = dynamic_cast<TFormKlient*>(m);
    ASSERT_NE(k, nullptr);
    found = k->View().SelectCode;
    group = k->grKod();
    k->ButtonExitClick();
  });
  w->ButCardClick();
  EXPECT_EQ(found, 1003);
  EXPECT_EQ(group, 1001);
  // The pointer is null if the directory deleted itself on closing.
  if (k) {
    EXPECT_EQ(k->View().SelectCode, -1);  // afterwards the directory searches no code
  }
}

TEST_F(FormKlNewTest, TheLayoutIsKeptPerOperator) {
  ASSERT_NE(w, nullptr);
  // The operator's code becomes part of the section name, here "FormKlNew_3".
  globals().CurOperCode = 3;
  w->resize(900, 600);
  w->SplitMain->setSizes({250, 650});
  w->close();
  const auto& ini = fileTable().iniOptions.ini;
  ASSERT_TRUE(ini);
  EXPECT_EQ(ini->readInteger("FormKlNew_3", "W", 0), 900);
  EXPECT_EQ(ini->readInteger("FormKlNew_3", "H", 0), 600);
  const int left = ini->readInteger("FormKlNew_3", "PanelLeft", 0);
  // The splitter may adjust the requested 250, so only a lower bound is checked here. The stored
  // value is then compared exactly after reopening.
  EXPECT_GT(left, 200);
  EXPECT_GT(ini->readInteger("FormKlNew_3", "StGDocList", 0), 0);
  EXPECT_GT(ini->readInteger("FormKlNew_3", "PanelTop", 0), 0);
  // The window must be a new one, so that its size can come only from the stored settings.
  delete w.data();
  w = openFromMenu();
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->width(), 900);
  EXPECT_EQ(w->height(), 600);
  EXPECT_EQ(w->SplitMain->sizes().value(0), left);
  // The base TearDown does not reset the operator, so it is done here.
  globals().CurOperCode = 0;
}

TEST_F(KlientDirSqlLoaded, WorkCentreWindowInSqlModeSavesTheCardInTheDatabase) {
  ScopedRecordingPresenter boxes;
  registerClientsWindows(shell::windowRegistry());
  // Created straight from the registry, without the menu; the test owns the window and so turns
  // off deletion on close below.
  std::unique_ptr<TFormKlNew> w(qobject_cast<TFormKlNew*>(
      shell::windowRegistry().create({QStringLiteral("TFormKlNew"), 9, QString(), nullptr, {}})));
  ASSERT_NE(w, nullptr);
  w->setAttribute(Qt::WA_DeleteOnClose, false);
  w->show();
  EXPECT_EQ(w->windowTitle(), "(SQL) Центр работы с клиентами");
  ASSERT_EQ(w->StGList->rowCount(), 3);
  EXPECT_EQ(w->StGList->item(0, 1)->text(), "ВАСИЛЬЕВ");
  w->StGList->setCurrentCell(KlNewRowOfCode(w->Clients, 1002), 1);
  // Changed in the database after the window has loaded its list. Saving the new address must keep
  // this 4, as in the file test.
  exec("UPDATE KLIENT SET KLIENT_PSALE = 4 WHERE KLIENT_KOD = 1002");  // another workstation
  w->ButEditClick();
  w->StGItems->item(2, 1)->setText("г. Тула, ул. Советская, 1");
  w->ButSaveClick();
  Pk after;
  // Kind 2 is the one under which the fixture loads the clients.
  dm->SelectOneKlient(2, 1002, after);
  EXPECT_EQ(after.adress(), "г. Тула, ул. Советская, 1");
  EXPECT_EQ(after.PSale(), 4);
  EXPECT_TRUE(boxes.rec.journal.isEmpty());
  // The window's own copy must be refreshed too, not just the row in the database.
  EXPECT_EQ(w->Clients[size_t(w->StGList->currentRow())].kl.adress(), "г. Тула, ул. Советская, 1");
}
