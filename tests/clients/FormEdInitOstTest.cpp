// The opening balance editor opened from its menu item: edit, save, reload.
#include <gtest/gtest.h>

#include <QPointer>

#include "ClientsFixture.h"
#include "base/messages/MessageBox.h"
#include "clients/InitOst.h"
#include "clients/ui/FormEdInitOst.h"
#include "clients/ui/FormKlient.h"
#include "model/docs/AccElem.h"
#include "shell/menu/MainMenu.h"
#include "shell/WindowRegistry.h"
#include "store/TypedFile.h"

using namespace lmw;

namespace {

// Opens the opening balance editor through the main menu, types amounts into its grid, saves, and
// reads the records back from the organisation's own set. The menu gets hooks that grant every
// right and hand the created window to the fixture, which then owns it and deletes it in TearDown.
// Typed amounts reach ReadInitOstRecs only after BSaveClick.
class FormEdInitOstTest : public KlientDirFile {
 protected:
  shell::WindowRegistry reg;
  QObject mainWin;
  QPointer<TFormEdInitOst> opened;

  void SetUp() override {
    KlientDirFile::SetUp();
    registerClientsWindows(reg);
  }
  void TearDown() override {
    // The window goes before the base fixture uninstalls the directory. The pointer is null if no
    // window was opened, and deleting null does nothing.
    delete opened.data();
    KlientDirFile::TearDown();
  }
  // What the menu item "Общий долг по всем организациям" or an organisation's item does.
  TFormEdInitOst* openFromMenu(int tag) {
    shell::MenuHooks h;
    h.right = [](int) { return true; };
    h.nameOrg = [](int n) { return n == 2 ? QStringLiteral("ООО Вторая") : QString(); };
    h.show = [this](QObject* w, bool) { opened = qobject_cast<TFormEdInitOst*>(w); };
    shell::TMainMenu menu(&mainWin, reg, std::move(h));
    menu.Context().sw = {};
    menu.EditInitOst(tag, nullptr);
    if (opened) {
      // Reparenting hides a widget, so show comes last. Closing must not delete the window, since
      // the fixture does that.
      opened->setParent(nullptr);
      opened->setAttribute(Qt::WA_DeleteOnClose, false);
      opened->show();
    }
    return opened;
  }
  // Returns an index into the editor's items. The grid's cells lie one row lower because of the
  // heading, so callers add 1 for Cells.
  int rowOf(TFormEdInitOst& w, int32_t kod) {
    for (int i = 0; i < w.StGEdit->Count(); ++i)
      if (w.Item(i)->Rec.Kod() == kod) return i;
    return -1;
  }
  void typeInto(TFormEdInitOst& w, int row, int col, const QString& text) {
    // Steps through a neighbouring column first, so that reaching the target is a real change of
    // cell even if it was already the current one.
    w.StGEdit->setCurrentIndex(w.StGEdit->model()->index(row, col == 1 ? 2 : 1));
    w.StGEdit->setCurrentIndex(w.StGEdit->model()->index(row, col));
    ASSERT_TRUE(w.FEdit) << col;
    w.StGEdit->OpenEditor(text, true);
    w.StGEdit->EndEdit();
  }
};

}  // namespace

TEST_F(FormEdInitOstTest, TheMenuOpensTheOrganisationAndASaveReadsBack) {
  {
    // The block ends the file object's life before the window reads the same file.
    TypedFile<TInitOst> f(InitOstPath(1));
    f.rewrite();
    TInitOst o;
    o.setKod(1002);
    o.setSumOstR(150);
    o.setSumOstV(4.5);
    f.append(o);
  }
  TFormEdInitOst* w = openFromMenu(1);
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->SelOrgCode, 1);
  EXPECT_EQ(w->windowTitle(), "Редактирование начального долга клиентов (ООО Вторая)");
  EXPECT_EQ(w->StGEdit->Cells(3, 0), "Долг клиента");
  EXPECT_EQ(w->StGEdit->Cells(4, 0), "Аванс от клиента");
  EXPECT_EQ(w->StGEdit->Cells(2, 1), "<< Учетные счета >>");
  const int r1002 = rowOf(*w, 1002), r1001 = rowOf(*w, 1001);
  ASSERT_GE(r1002, 0);
  ASSERT_GE(r1001, 0);
  EXPECT_EQ(w->StGEdit->Cells(2, r1002 + 1), "     ИВАНОВА");
  EXPECT_EQ(w->StGEdit->Cells(4, r1002 + 1), "        -");
  // Both columns show one signed sum: 40 typed as an advance replaces the debt of 150 by -40, so
  // the debt column turns to a dash.
  typeInto(*w, r1002, 4, "40");  // the debt becomes an advance
  typeInto(*w, r1001, 3, "12.5");
  EXPECT_EQ(w->StGEdit->Cells(3, r1002 + 1), "        -");
  // The name column is not editable.
  w->StGEdit->setCurrentIndex(w->StGEdit->model()->index(r1001, 2));
  EXPECT_FALSE(w->FEdit);
  ASSERT_TRUE(w->BSaveClick());
  std::map<int32_t, TInitOst> got;
  for (const TInitOst& r : ReadInitOstRecs(1, true)) got[r.Kod()] = r;
  // Rows without a balance are not written, so just the two clients with amounts come back.
  ASSERT_EQ(got.size(), 2u);
  EXPECT_NEAR(got[1002].SumOstR(), -40, 1e-9);
  EXPECT_NEAR(got[1002].SumOstV(), 4.5, 1e-9);  // carried through unchanged
  EXPECT_NEAR(got[1001].SumOstR(), 12.5, 1e-9);
  EXPECT_TRUE(ReadInitOstRecs(1000, true).empty());  // the total is another set

  // openFromMenu overwrites the pointer, so the first window is freed before; the second can take
  // its figures only from the saved file.
  delete opened.data();
  TFormEdInitOst* again = openFromMenu(1);
  ASSERT_NE(again, nullptr);
  EXPECT_NEAR(again->Item(rowOf(*again, 1001))->Rec.SumOstR(), 12.5, 1e-9);
}

TEST_F(FormEdInitOstTest, TheTotalIsEditedUnderItsOwnCaption) {
  // Tag 1000 stands for the total over all organisations and is kept apart from the set of
  // organisation 1.
  TFormEdInitOst* w = openFromMenu(1000);
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->SelOrgCode, 1000);
  EXPECT_EQ(w->windowTitle(), "Редактирование начального долга клиентов (общий долг)");
  ASSERT_TRUE(w->BSaveClick());  // nothing typed: an empty set
  EXPECT_TRUE(ReadInitOstRecs(1000, true).empty());
}
