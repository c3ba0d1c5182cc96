#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QTableWidget>

#include "ClientsFixture.h"
#include "clients/KlientView.h"
#include "clients/ui/FormKlient.h"
#include "common/Signals.h"

using namespace lmw;

namespace {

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
  w.StGVideo->setCurrentCell(2, 1);
  key(w.StGVideo, Qt::Key_unknown, QStringLiteral("И"));
  key(w.StGVideo, Qt::Key_unknown, QStringLiteral("В"));
  EXPECT_EQ(w.StGVideo->currentRow(), 0);
  EXPECT_EQ(w.StGVideo->item(0, 1)->text(), "ИВАНОВ");
  EXPECT_EQ(rec.beeps, 0);
  key(w.StGVideo, Qt::Key_unknown, QStringLiteral("Я"));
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
