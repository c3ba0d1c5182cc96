// The line tools of the cash-mode invoice: the quantity change of a line,
// the accepted invoice in the defects journal (file and SQL mode, added
// again with the replace question), and the window's commands.
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QMenu>
#include <QTimer>
#include <QToolButton>

#include "base/Dates.h"
#include "base/messages/MessageCatalog.h"
#include "common/StGCollect.h"
#include "common/ui/grids/StGGrid.h"
#include "db/DataModCore.h"
#include "support/SqlFixture.h"
#include "docs/DocsFixture.h"
#include "docs/NaklTestData.h"
#include "docs/cash/NalLineTools.h"
#include "docs/cash/NaklNal.h"
#include "docs/ui/DocDialogsUi.h"
#include "docs/cash/ui/FormNaklNal.h"
#include "model/docs/NkElem.h"
#include "model/journals/RecordsJournal.h"
#include "store/FileTable.h"
#include "store/TypedFile.h"

namespace lmw::test {
namespace {

// Fills the line fields the journal checks look at: cz comes out there as ZCen, czg as RCen and gr
// as Gr. A negative kol makes a returned line.
Prihod_2 saleLine(double nn, const QString& name, double kol, double cz, double czg, uint8_t gr) {
  Prihod_2 t;
  t.setNn(nn);
  t.setName(name);
  t.setKol(kol);
  t.setCz(cz);
  t.setCzg(czg);
  t.setS(gr);
  return t;
}

// Makes invoice 17 for client 1005 with F1 set, without which AddReject refuses it. Two values are
// odd on purpose: the bread code 4601.5 has a fraction and the juice quantity is -2, so the tests
// can see how the journal converts them.
void fillAccepted(TNaklNal& nk) {
  nk.zn = newInvoiceHeader(17);
  nk.zn.setKod(1005);
  nk.zn.setF1(true);
  nk.StGBody().FreeAll();
  nk.StGBody().Insert(std::make_unique<TNkElem>(TNkElem::Create02(saleLine(4601.5, "Хлеб", 3, 20, 30, 4))));
  nk.StGBody().Insert(std::make_unique<TNkElem>(TNkElem::Create02(saleLine(4602, "Сок", -2, 40, 55, 6))));
}

class NalLineTools : public DocsFile {
 protected:
  // The invoice keeps working on these two lists through pointers. They are declared before nk, so
  // they are destroyed after it.
  TStGCollect baza, body;
  std::unique_ptr<TNaklNal> nk;
  void SetUp() override {
    DocsFile::SetUp();
    globals().FlagSQL = false;
    source.add(1005, QStringLiteral("Ромашка"));
    nk = std::make_unique<TNaklNal>(QStringLiteral("FormNaklNalT"), &baza, &body);
  }
  // Reads every record of the journal file, those marked deleted included. A file that cannot be
  // opened counts as an empty journal, which lets a test ask before anything was entered.
  static std::vector<TRecReject> journal() {
    TypedFile<TRecReject> f(fileTable().mreject);
    if (!f.tryOpen()) return {};
    auto v = f.readMany(0, f.count());
    f.close();
    return v;
  }
};

TEST_F(NalLineTools, AnInvoiceAddedTwiceLeavesOneLiveSetInTheFile) {
  fillAccepted(*nk);
  boxes.rec.queueAnswer(MsgResult::Yes);
  ASSERT_TRUE(AddReject(*nk));
  std::vector<TRecReject> r = journal();
  ASSERT_EQ(r.size(), 2u);
  // Ind is the record's position in the file, counted from 0; it runs on when a second set is
  // appended, so the fourth record has 3.
  EXPECT_EQ(r[0].Ind(), 0);
  EXPECT_EQ(r[1].Ind(), 1);
  // The lines are kept by name: the juice first.
  const TRecReject& bread = r[1];
  EXPECT_EQ(bread.DocNom(), 17);
  EXPECT_EQ(bread.DocT(), 0);
  EXPECT_EQ(bread.KlCode(), 1005);
  // The fraction of the line's code is dropped: 4601.5 is entered as 4601.
  EXPECT_EQ(bread.Model(), 4601);
  EXPECT_EQ(bread.Name(), "Хлеб");
  EXPECT_DOUBLE_EQ(bread.Kol(), 3);
  EXPECT_DOUBLE_EQ(bread.ZCen(), 20);
  EXPECT_DOUBLE_EQ(bread.RCen(), 30);
  EXPECT_EQ(bread.Gr(), 4);
  EXPECT_DOUBLE_EQ(bread.DocDat(), EncodeDateSafe(15, 3, 24));
  EXPECT_EQ(r[0].Model(), 4602);
  EXPECT_DOUBLE_EQ(r[0].Kol(), 2);  // a returned line enters with a positive quantity
  // Again, the replacement declined: nothing changes.
  boxes.rec.queueAnswer(MsgResult::Yes);
  // The first answer is for the question whether to add the invoice, the second for the
  // replacement of the set already there.
  boxes.rec.queueAnswer(MsgResult::No);
  EXPECT_FALSE(AddReject(*nk));
  EXPECT_EQ(journal().size(), 2u);
  // Again with Yes: the first set marked deleted, a new set appended.
  boxes.rec.queueAnswer(MsgResult::Yes);
  boxes.rec.queueAnswer(MsgResult::Yes);
  ASSERT_TRUE(AddReject(*nk));
  r = journal();
  // Replacing removes no records: the two old ones stay in place with FlagDel set and two new ones
  // follow, 2 + 2 = 4.
  ASSERT_EQ(r.size(), 4u);
  EXPECT_TRUE(r[0].FlagDel());
  EXPECT_TRUE(r[1].FlagDel());
  EXPECT_FALSE(r[2].FlagDel());
  EXPECT_FALSE(r[3].FlagDel());
  EXPECT_EQ(r[3].Ind(), 3);
  // The text is looked up by message number, so a change of wording in the catalogue does not
  // break the test.
  EXPECT_EQ(boxes.rec.journal.back().text, QString::fromUtf16(FindMessage(90)->text));
}

TEST_F(NalLineTools, AnInvoiceNotAcceptedOrDeclinedIsNotEntered) {
  fillAccepted(*nk);
  // Without F1 the call has to return before its first question, which is why no answer is queued.
  nk->zn.setF1(false);
  EXPECT_FALSE(AddReject(*nk));
  EXPECT_TRUE(boxes.rec.journal.empty());  // not even asked
  nk->zn.setF1(true);
  boxes.rec.queueAnswer(MsgResult::No);
  EXPECT_FALSE(AddReject(*nk));
  EXPECT_TRUE(journal().empty());
}

TEST_F(NalLineTools, TheQuantityChangeReplacesOrRemovesTheLine) {
  fillAccepted(*nk);
  nk->FEdit = true;
  // The cases run in order on one invoice, each starting from what the last one left. The first
  // two must still find 3, and zero has to come last because it takes the bread line away.
  struct Case {
    const char* what;
    bool ok;
    double kol;
    bool changed;
    int lines;
    double bread;  // the quantity of the bread line after, 0 when gone
  } cases[] = {
      {"cancelled", false, 9, false, 2, 3},
      {"the same quantity", true, 3, false, 2, 3},
      {"five", true, 5, true, 2, 5},
      {"zero removes the line", true, 0, true, 1, 0},
  };
  // The row is searched by name each time, as it cannot be relied on once a line is removed; -1
  // means the bread is gone.
  auto breadRow = [this] {
    for (int i = 0; i < nk->StGBody().Count(); ++i)
      if (nk->BodyItem(i)->tl.name() == QStringLiteral("Хлеб")) return i;
    return -1;
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A marker text: it must survive when nothing changes and give way to StatusBarText() when
    // something does.
    QString status = QStringLiteral("как было");
    const bool changed = EditCount(
        *nk, breadRow(),
        [&c](Prihod_2& line, const Naklad_1& header) {
          EXPECT_EQ(header.n(), 17);
          // The quantity is written even in the cancelled case, 9 with false returned. The invoice
          // must still show 3, so EditCount may not take over the edited line before the callback
          // returns true.
          line.setKol(c.kol);
          return c.ok;
        },
        status);
    EXPECT_EQ(changed, c.changed);
    ASSERT_EQ(nk->StGBody().Count(), c.lines);
    const int row = breadRow();
    EXPECT_DOUBLE_EQ(row < 0 ? 0 : nk->BodyItem(row)->tl.kol(), c.bread);
    EXPECT_EQ(status, c.changed ? nk->StatusBarText() : QStringLiteral("как было"));
  }
  // Outside edit mode nothing is asked.
  nk->FEdit = false;
  bool asked = false;
  QString status;
  // The assignment is also the return value: if the callback were called it would both record that
  // and accept. Row 0 still exists, since the juice line is left.
  EXPECT_FALSE(EditCount(*nk, 0, [&asked](Prihod_2&, const Naklad_1&) { return asked = true; }, status));
  EXPECT_FALSE(asked);
}

TEST_F(NalLineTools, TheWindowHasTheCommandsAndThePickingControlGetsTheLines) {
  TFormNaklNal w;
  // The window is a local object, so Qt must not delete it when it closes.
  w.setAttribute(Qt::WA_DeleteOnClose, false);
  EXPECT_TRUE(w.SButReject->isEnabled());
  QAction* edit = w.findChild<QAction*>(QStringLiteral("MenuEditCount"));
  ASSERT_NE(edit, nullptr);
  EXPECT_TRUE(w.PMCen->actions().contains(edit));
  auto* button = w.findChild<QToolButton*>(QStringLiteral("ButControlBarCode"));
  ASSERT_NE(button, nullptr);
  fillAccepted(w.Nal());
  w.RefreshGrids();
  int rows = -1;
  // The click does not return until the modal dialog is closed. The timer is therefore set
  // beforehand and fires inside the dialog's own event loop, where it counts the rows and closes
  // the dialog. If another window is active, rows stays -1 and the check fails.
  QTimer::singleShot(0, [&rows] {
    if (auto* d = dynamic_cast<TFormControlBarCode*>(QApplication::activeModalWidget())) {
      rows = static_cast<int>(d->Rows.size());
      d->reject();
    }
  });
  button->click();
  EXPECT_EQ(rows, 2);
  // "Б" asks first.
  boxes.rec.queueAnswer(MsgResult::No);
  w.SButReject->click();
  ASSERT_FALSE(boxes.rec.journal.empty());
  EXPECT_EQ(boxes.rec.journal.back().text, "Добавить документ в журнал учета брака ?");
}

// The same journal rules against a database, with a temporary folder for the record file.
class NalLineToolsSql : public SqlFixture {
 protected:
  ScopedRecordingPresenter boxes;
  QTemporaryDir folder;
  void SetUp() override {
    SqlFixture::SetUp();
    // The journal's record file is made in SQL mode too.
    Globals& g = globals();
    g.DirBase = folder.path();
    g.DirCommon = folder.path() + QStringLiteral("/COMMON");
    g.DirTemp = folder.path() + QStringLiteral("/temp");
    for (const QString& d : {g.DirCommon, g.DirTemp, folder.path() + QStringLiteral("/dat")}) QDir().mkpath(d);
    // The folders are set and created first, so that the file table is built from the temporary
    // paths.
    AssignFileNames();
    DataModCore().DisConnectDB();
  }
  void TearDown() override {
    DataModCore().DisConnectDB();
    AssignFileNames();
  }
};

TEST_F(NalLineToolsSql, AnInvoiceAddedTwiceLeavesOneLiveSetInTheTable) {
  TStGCollect baza, body;
  TNaklNal nk(QStringLiteral("FormNaklNalS"), &baza, &body);
  fillAccepted(nk);
  boxes.rec.queueAnswer(MsgResult::Yes);
  ASSERT_TRUE(AddReject(nk));
  EXPECT_TRUE(QFile::exists(fileTable().mreject.path));
  EXPECT_TRUE(dm->TestReject(17, 0));
  boxes.rec.queueAnswer(MsgResult::Yes);
  boxes.rec.queueAnswer(MsgResult::Yes);
  ASSERT_TRUE(AddReject(nk));
  // As in the file, replaced rows stay in the table with the flag set: two live and two deleted
  // after the second run.
  EXPECT_EQ(scalar("SELECT COUNT(*) FROM REJECT WHERE DOCNOM = 17 AND FLAGDEL = 0"), "2");
  EXPECT_EQ(scalar("SELECT COUNT(*) FROM REJECT WHERE DOCNOM = 17 AND FLAGDEL = 1"), "2");
  // Bread 3 plus returned juice 2 gives 5; had the juice kept its minus sign, the sum would be 1.
  EXPECT_EQ(scalar("SELECT SUM(KOL) FROM REJECT WHERE FLAGDEL = 0"), "5.000000");
}

}  // namespace
}  // namespace lmw::test
