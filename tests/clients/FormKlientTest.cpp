/*
 * Exercises the client directory on the cards of the KlientDirFile fixture, at two levels. Three
 * tests drive the TFormKlient window with key presses, button handlers and field edits, while the
 * other three work on a TKlientView without a window. In both, SetVideoType picks what is listed
 * (1 accounts, 2 the clients of a group, 3 groups, 5 the full client list) and comes before the
 * show call whose rows are then checked. Marks are read back through free functions rather than
 * from the view, and saved cards are read again from the file.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QTableWidget>

#include "ClientsFixture.h"
#include "clients/KlientView.h"
#include "clients/ui/FormKlient.h"
#include "base/messages/MessageBox.h"
#include "clients/KlientCard.h"
#include "common/Signals.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QTabWidget>

using namespace lmw;

namespace {

// Becomes the signal output for its own lifetime. The destructor sets the output to null instead
// of restoring an earlier one, so two recorders must not overlap. Beeps and sounds share one
// counter, which tells that something was signalled but not which of the two.
struct SignalRecorder : SignalOutput {
  SignalRecorder() { setSignalOutput(this); }
  ~SignalRecorder() override { setSignalOutput(nullptr); }
  void beep() override { ++beeps; }
  bool playSoundSync(const QString&) override {
    ++beeps;
    return true;
  }
  int beeps = 0;
};

// sendEvent delivers the event before it returns, so the event can live on the stack and the
// caller can check the result on its next line.
void key(QWidget* w, int k, const QString& text = QString(), Qt::KeyboardModifiers m = Qt::NoModifier) {
  QKeyEvent e(QEvent::KeyPress, k, m, text);
  QApplication::sendEvent(w, &e);
}

class FormKlientTest : public KlientDirFile {};

}  // namespace

TEST_F(FormKlientTest, EnterOpensAGroupTypingFindsAClientAndEscGoesUp) {
  TFormKlient w;
  EXPECT_EQ(w.windowTitle(), "Клиенты/учетные счета");
  w.setGrKod(-1);
  w.SetVideoType(3);
  w.show();
  ASSERT_EQ(w.StGVideo->rowCount(), 2);
  EXPECT_EQ(w.windowTitle(), "Клиенты");
  w.StGVideo->setCurrentCell(0, 1);
  key(w.StGVideo, Qt::Key_Return);
  EXPECT_EQ(w.View().VideoType, 2);
  EXPECT_EQ(w.grKod(), 101);
  EXPECT_EQ(w.windowTitle(), "Клиенты / Оптовики");
  ASSERT_EQ(w.StGVideo->rowCount(), 1);
  EXPECT_EQ(w.StGVideo->item(0, 1)->text(), "ИВАНОВ");
  key(w.StGVideo, Qt::Key_Escape);  // up to the groups
  EXPECT_EQ(w.View().VideoType, 3);
  EXPECT_TRUE(w.isVisible());

  SignalRecorder rec;
  w.SetVideoType(5);
  w.FormShow();
  ASSERT_EQ(w.StGVideo->rowCount(), 3);
  // Starts on the last row, so that ending on row 0 proves the search moved the cursor.
  w.StGVideo->setCurrentCell(2, 1);
  // The key code carries no letter here; the search has to take it from the event's text.
  key(w.StGVideo, Qt::Key_unknown, QStringLiteral("И"));
  key(w.StGVideo, Qt::Key_unknown, QStringLiteral("В"));
  EXPECT_EQ(w.StGVideo->currentRow(), 0);
  EXPECT_EQ(w.StGVideo->item(0, 1)->text(), "ИВАНОВ");
  EXPECT_EQ(rec.beeps, 0);
  key(w.StGVideo, Qt::Key_unknown, QStringLiteral("Я"));
  // The letter that found nothing is not kept: the header still shows "ИВ", not "ИВЯ".
  EXPECT_EQ(w.StGVideo->horizontalHeaderItem(1)->text(), "ИВ");
  EXPECT_GT(rec.beeps, 0);  // the failed-search signal
  key(w.StGVideo, Qt::Key_unknown, QStringLiteral("%"));  // clears the search
  EXPECT_EQ(w.StGVideo->horizontalHeaderItem(1)->text(), "Наименование клиента");
  key(w.StGVideo, Qt::Key_Escape);  // nothing in the full list
  EXPECT_EQ(w.View().VideoType, 5);

  w.View().FlagEdit = true;  // a record being edited keeps the window
  w.close();
  EXPECT_TRUE(w.isVisible());
  w.View().FlagEdit = false;
  w.close();
  EXPECT_FALSE(w.isVisible());
}

TEST_F(FormKlientTest, ChoosingAnAccountLeavesTheMarksForTheCaller) {
  TKlientView v(dir);
  v.SetVideoType(1, false);
  v.Show();
  ASSERT_EQ(v.Rows.size(), 101u);
  Pk far = Pk::empty();
  far.setKod(512);
  v.Rows.push_back(TKlElem::Create(far));  // 500..699 count as accounts too
  // Row index and code agree for the slots used here, 3 and 1, while the row appended after the
  // 101 slots has index 101 and code 512.
  v.Current = 3;
  v.Mark();
  v.Current = 101;
  v.Mark();
  v.Current = 1;
  ASSERT_TRUE(v.Select());
  EXPECT_EQ(v.SelRec.kod(), 1);
  EXPECT_EQ(MarkedShText(), "3;512;");
  EXPECT_TRUE(MarkedShSet().has(3));
  EXPECT_FALSE(MarkedShSet().has(1));
  // The text lists both marks, but over codes 0..103 the set holds just 3, so 512 has not turned
  // into some small code.
  int n = 0;
  for (int c = 0; c < 104; ++c) n += MarkedShSet().has(c);
  EXPECT_EQ(n, 1);
  v.Exit();
  EXPECT_EQ(v.SelRec.kod(), -1);
  EXPECT_FALSE(MarkedShSet().has(3));
}

TEST_F(FormKlientTest, AlphabeticalOrderFollowsTheCodePageAndPutsBlankNamesLast) {
  TKlientView v(dir);
  v.SetVideoType(5, false);
  v.CBoxLiter = true;
  v.Show();
  Pk blank = Pk::empty();
  blank.setKod(1009);
  Pk latin = Pk::empty();
  latin.setKod(1010);
  latin.setName(QStringLiteral("Zeta"));
  v.Rows.push_back(TKlElem::Create(blank));
  v.Rows.push_back(TKlElem::Create(latin));
  // The two rows were appended after Show, so they need a new sort. A plain comparison would put
  // the empty name first.
  v.Sort();
  QStringList names;
  for (const TKlElem& e : v.Rows) names << e.kl.name();
  EXPECT_EQ(names, (QStringList{"Zeta", "ВАСИЛЬЕВ", "ИВАНОВ", "ИВАНОВА", ""}));
}

TEST_F(FormKlientTest, ClientMarksGoToTheProgramWideLists) {
  TKlientView v(dir);
  v.SetVideoType(5, false);
  v.Show();
  v.Current = 1;
  v.Mark();
  EXPECT_EQ(MarkedKlList().count(QStringLiteral("1002")), 1u);
  // FlagListNot chooses the list that Mark and ClearMarks work on, which is why clearing takes two
  // calls, one for each value of the flag.
  v.FlagListNot = true;
  v.Mark();
  EXPECT_EQ(ExcludedKlList().count(QStringLiteral("1002")), 1u);
  EXPECT_TRUE(v.IsMarked(1));
  v.ClearMarks();
  EXPECT_TRUE(ExcludedKlList().empty());
  v.FlagListNot = false;
  v.ClearMarks();
  EXPECT_TRUE(MarkedKlList().empty());
}

TEST_F(FormKlientTest, EditingAClientStoresOnlyWhatWasEdited) {
  Pk before = ReadCard(fileTable().klient, 1002);
  before.setMCode(77);  // a manager the list does not hold
  WriteCard(fileTable().klient, before);
  dir.SetFlagWrite();
  TFormKlient w;
  w.setGrKod(105);
  w.SetVideoType(2);
  w.show();
  ASSERT_EQ(w.StGVideo->rowCount(), 1);
  w.StGVideo->setCurrentCell(0, 1);
  w.ButtonEditClick();
  EXPECT_TRUE(w.View().FlagEdit);
  EXPECT_EQ(w.textEdit("EditName")->text(), "ИВАНОВА");
  w.PCVideo->setCurrentWidget(w.SheetOptions);
  EXPECT_EQ(w.ComBoxMg[0]->currentText(), "(нет)");
  w.EdPSale->setText(QStringLiteral("2,5"));
  w.textEdit("EditTelefon")->setText(QStringLiteral("8-900"));
  w.ButtonSaveClick();
  EXPECT_FALSE(w.View().FlagEdit);
  const Pk after = ReadCard(fileTable().klient, 1002);
  // The expected card is the old one plus the two edits and two effects of saving: code 77 was
  // shown as "(нет)" and is stored as 0, and the contract dates are filled. Comparing whole
  // records then catches a change in any other field.
  Pk expect = before;
  expect.setPSale(2.5);
  expect.setTelefon(QStringLiteral("8-900"));
  expect.setMCode(0);
  CardDateDefaults(expect);  // a card without contract dates gets them when shown
  EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(after.data()), Pk::kSize),
            QByteArray(reinterpret_cast<const char*>(expect.data()), Pk::kSize));
  EXPECT_EQ(dir.PSaleKl(1002), 2.5);
  w.ButtonEditClick();
  w.EdPSale->setText(QStringLiteral("abc"));  // not a number: the old discount stays
  w.ButtonSaveClick();
  EXPECT_EQ(ReadCard(fileTable().klient, 1002).PSale(), 2.5);

  w.ButtonEditClick();  // the second properties page: flags and the organisation
  // Box 7 is stored as bit 7, and 1 << 7 = 128.
  w.CBoxDoc[7]->setChecked(true);
  QComboBox* org = w.findChild<QComboBox*>(QStringLiteral("ComBoxOrg"));
  ASSERT_NE(org, nullptr);
  org->setCurrentIndex(org->findText(QStringLiteral("ООО Вторая")));
  w.ButtonSaveClick();
  const Pk flagged = ReadCard(fileTable().klient, 1002);
  EXPECT_EQ(flagged.FlagDoc(), 128);  // "Подключен ЭДО"
  EXPECT_EQ(flagged.OrgCode(), 102);
  EXPECT_EQ(flagged.PSale(), 2.5);
}

TEST_F(FormKlientTest, AddingAGroupTakesAFreeSlotAndStartsEditing) {
  TFormKlient w;
  w.SetVideoType(3);
  w.show();
  RecordingPresenter answers;
  setMessagePresenter(&answers);
  // The question is asked inside ButtonInsClick, so its answer has to be queued first.
  answers.queueAnswer(MsgResult::Yes);  // "Добавить новую группу клиентов ?"
  w.ButtonInsClick();
  setMessagePresenter(nullptr);
  EXPECT_TRUE(w.View().FlagEdit);
  EXPECT_EQ(w.StGVideo->rowCount(), 3);
  w.textEdit("EditName")->setText(QStringLiteral("Новая"));
  w.ButtonSaveClick();
  // Code 101 is taken by the group opened in the first test, and the new group gets 102.
  EXPECT_EQ(dir.NameKS(102), "Новая");
}
