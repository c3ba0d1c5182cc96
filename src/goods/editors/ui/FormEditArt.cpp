/*
 * Gives two attribute editors, manufacturers' codes and units of measure, their menus and their
 * shared editing. The base form handles typing, copy and paste and the pass into the documents
 * through BufColumn, Text, SetText and Writer, so the derived forms here add little more than
 * widths, headers and file loading. A changed text marks its row through KeySel. MenuSetAllClick
 * goes on to the stored files only after SaveAndAskForDocs agrees.
 */
#include "goods/editors/ui/FormEditArt.h"

#include <QAction>
#include <QMenu>

#include "base/Globals.h"
#include "base/messages/MessageCatalog.h"
#include "base/SmallProcs.h"
#include "common/ui/windows/FormDuma.h"
#include "store/lock/FlatStoreLock.h"

namespace lmw::goods {

void TFormEditCodesBase::AddCopyMenus() {
  MenuSave = AddMenu(QStringLiteral("Запомнить"), QKeySequence(Qt::CTRL | Qt::Key_Insert));
  MenuIns = AddMenu(QStringLiteral("Вставить"), QKeySequence(Qt::SHIFT | Qt::Key_Insert));
  MenuEdit = AddMenu(QStringLiteral("Редактировать"), QKeySequence(Qt::Key_F2));
  AddSeparator();
  MenuSetAll = AddMenu(QStringLiteral("Проставить значения во все документы"));
  AddSeparator();
  MenuSort = AddMenu(QStringLiteral("Смена порядка сортировки"), QKeySequence(Qt::CTRL | Qt::Key_S));
  // The handlers run at the click, not while the form is being built. With `this` as context the
  // connections end together with the form.
  connect(MenuSave, &QAction::triggered, this, [this] { MenuSaveClick(); });
  connect(MenuIns, &QAction::triggered, this, [this] { MenuInsClick(); });
  connect(MenuEdit, &QAction::triggered, this, [this] { MenuEditClick(); });
  connect(MenuSetAll, &QAction::triggered, this, [this] { MenuSetAllClick(); });
  connect(MenuSort, &QAction::triggered, this, [this] { MenuSortClick(); });
}

void TFormEditCodesBase::InGrid(int acol, int arow) {
  // The row may lie outside the grid, for instance when it is empty, so it is checked before Item
  // is called.
  if (arow < 0 || arow >= StGEdit->Count()) return;
  TBzElem* e = Item(arow);
  if (EditableColumn(acol) && SetText(e->b, acol, GEditText())) e->KeySel = true;
}

void TFormEditCodesBase::MenuSaveClick() {
  const TBzElem* e = Current();
  const int col = BufColumn(StGEdit->Col());
  // The text goes into the form's own BufName. Without a row or a column that can be copied, the
  // earlier text stays there.
  if (e && col >= 0) BufName = Text(e->b, col);
}

void TFormEditCodesBase::MenuInsClick() {
  TBzElem* e = Current();
  const int col = BufColumn(StGEdit->Col());
  // The target column comes from the cursor, not from the place of copying, so a text can be
  // pasted into another column. Pasting an equal text leaves the mark as it was.
  if (e && col >= 0 && SetText(e->b, col, BufName)) e->KeySel = true;
  StGEdit->SelRowRefresh();
}

void TFormEditCodesBase::MenuSetAllClick() {
  if (!SaveAndAskForDocs()) return;
  TFormDuma2 wait(this);
  wait.show();
  Guard([&] {
    // Taken inside the guarded block, so the lock is released at its end, also on an exception,
    // and before the wait window is hidden. Writer() is called with the lock already held.
    FlatStoreLocker lock(FlatLockWrite);
    WalkEightFiles(Writer());
  });
  wait.hide();
}

// ---- manufacturers' codes ----

TFormEditArt::TFormEditArt(QWidget* parent)
    : TFormEditCodesBase(QStringLiteral("FormEditArt"),
                         globals().Keep ? QStringLiteral("Редактирование срока хранения")
                                        : QStringLiteral("Редактирование товарных кодов производителей"),
                         true, parent) {
  // Five widths against four headers in showEvent: the narrow first column gets no title. The copy
  // menus are added first, so the file commands come below them.
  SetWidths({18, 245, 150, 150, 150});
  AddCopyMenus();
  AddSeparator();
  MenuLoadOfFile = AddMenu(QStringLiteral("Загрузить из файла"));
  MenuLoadOfFile2 = AddMenu(QStringLiteral("Загрузить из файла (только на пустые места)"));
  connect(MenuLoadOfFile, &QAction::triggered, this, [this] { LoadOfFileClick(false); });
  connect(MenuLoadOfFile2, &QAction::triggered, this, [this] { LoadOfFileClick(true); });
  FormCreate();
}

void TFormEditArt::showEvent(QShowEvent* e) {
  TFormEditCodesBase::showEvent(e);
  const Globals& g = globals();
  // Keep takes precedence: while it is set, the second code column keeps its usual title whatever
  // the configuration code.
  const bool tarin = !g.Keep && g.ConfigCode == QLatin1String("Tarin");
  // Set after the base class has handled the event, and again at each showing, so the titles
  // follow the current globals.
  SetHeaders({QStringLiteral("                Наименование"),
              g.Keep ? QStringLiteral(" Срок хранения товара") : QStringLiteral(" Код у производителя (1)"),
              tarin ? QStringLiteral(" Срок годности") : QStringLiteral(" Код у производителя (2)"),
              QStringLiteral(" Код у производителя (3)")});
}

void TFormEditArt::LoadOfFileClick(bool onlyEmpty) {
  const QString path = OpenFile();
  // An empty path means no file was chosen, and the rows stay as they are.
  if (path.isEmpty()) return;
  // ArtLoadFile throws AttrFileError for a bad file, so it runs inside Guard. The grid itself is
  // the collection it fills.
  Guard([&] { ArtLoadFile(*StGEdit, path, onlyEmpty); });
}

// ---- units of measure ----

TFormEditMera::TFormEditMera(QWidget* parent)
    : TFormEditCodesBase(QStringLiteral("FormEditMera"), QStringLiteral("Редактирование единиц измерения"), true,
                         parent) {
  SetWidths({18, 375, 88});
  AddCopyMenus();
  FormCreate();
}

void TFormEditMera::showEvent(QShowEvent* e) {
  TFormEditCodesBase::showEvent(e);
  SetHeaders({QStringLiteral("                Наименование"), QStringLiteral("Единица измерения")});
}

}  // namespace lmw::goods
