/*
 * Loads the goods catalogue into a grid, lets single cells be edited and writes the marked rows
 * back. Loading and saving hand goodsStorage() two routes, one for files and one for SQL, while a
 * FileOnly editor runs the file route directly. Column texts, edit rights and the fields to store
 * come from virtual hooks, which the grid reaches through callbacks set in the constructor. KeySel
 * on a row is the state that ties these steps together: an edit sets it, and the default RowMarked
 * reads it when saving.
 */
#include "goods/editors/ui/FormEditAttr.h"
#include "goods/GoodsStorage.h"

#include <QAction>
#include <QChildEvent>
#include <QLineEdit>
#include <QMenu>
#include <QStatusBar>

#include "base/messages/FileDialog.h"
#include "base/dates/FormatSettings.h"
#include "base/Globals.h"
#include "base/messages/MessageCatalog.h"
#include "base/SmallProcs.h"
#include "common/ui/windows/FormDuma.h"
#include "platform/fs/IoError.h"
#include "platform/fs/Path.h"
#include "store/lock/FlatStoreLock.h"

namespace lmw::goods {

TFormEditAttr::TFormEditAttr(const QString& objName, const QString& caption, bool modeCaption, QWidget* parent)
    : TFormEditStandart(parent) {
  setObjectName(objName);
  setWindowTitle(modeCaption ? ModeCaption(caption) : caption);
  SetFind.reset();
  SetFind.set(1);
  BindAttrCompare(*StGEdit);
  // Column 1 shows RowKey, the same text StrFind searches, so an override changes the display and
  // the search together.
  StGEdit->BindTexts<TBzElem>([this](const TBzElem& e, int col, int) {
    if (col == 0) return Marker(e);
    if (col == 1) return RowKey(e);
    return CellText(e, col);
  });
  StGEdit->OnSelectCell = [this](int acol, int arow) { SelectCell(acol, arow); };
  StGEdit->viewport()->installEventFilter(this);  // the cell editors it opens
  PMenu = new QMenu(this);
  StGEdit->setContextMenuPolicy(Qt::CustomContextMenu);
  // The requested position is relative to the grid's viewport, so it is mapped from there and not
  // from the grid itself.
  connect(StGEdit, &QWidget::customContextMenuRequested, this,
          [this](const QPoint& p) { PMenu->popup(StGEdit->viewport()->mapToGlobal(p)); });
}

TFormEditAttr::~TFormEditAttr() {
  // A window freed without closing (its owner went) may still have a cell
  // editor open: the members are gone by now, so the grid asks them nothing
  // more and the editor's text is dropped with the window.
  StGEdit->InGrid = {};
  StGEdit->AsStringXE = {};
  StGEdit->OnSelectCell = {};
  if (StGEdit->Editor()) StGEdit->EndEdit();
}

bool TFormEditAttr::eventFilter(QObject* watched, QEvent* e) {
  // The grid's cell editor is polished when it shows: from then on a typed
  // "," or "." is the workstation's decimal separator in numeric columns.
  if (e->type() == QEvent::ChildPolished && watched == StGEdit->viewport()) {
    auto* ed = qobject_cast<QLineEdit*>(static_cast<QChildEvent*>(e)->child());
    if (ed) {
      // The mask is also set when it is empty but the editor still has an old one, so a mask
      // cannot carry over to a column without one.
      const QString mask = EditMask(StGEdit->Col());
      if (!mask.isEmpty() || !ed->inputMask().isEmpty()) ed->setInputMask(mask);
    }
    // The property marks an editor that is already connected; a second polish event would
    // otherwise attach the handler again.
    if (ed && NumericColumn(StGEdit->Col()) && !ed->property("lmwDecimal").toBool()) {
      ed->setProperty("lmwDecimal", true);
      // setText emits textChanged and so enters this handler again; the second pass finds nothing
      // to replace and returns, which ends the recursion. With "," as separator, "12.5" becomes
      // "12,5", and the cursor can go back to its old position because the length is unchanged.
      auto fix = [ed] {
        const QChar sep = DefaultFormatSettings().DecimalSeparator;
        QString u = ed->text();
        for (QChar& c : u)
          if (c == QLatin1Char(',') || c == QLatin1Char('.')) c = sep;
        if (u == ed->text()) return;
        const int pos = ed->cursorPosition();
        ed->setText(u);
        ed->setCursorPosition(pos);
      };
      fix();
      connect(ed, &QLineEdit::textChanged, ed, fix);
    }
  }
  return TFormEditStandart::eventFilter(watched, e);
}

TBzElem* TFormEditAttr::Current() const {
  // The count is tested first because an empty grid still has a current row number but no item
  // behind it.
  if (StGEdit->Count() == 0) return nullptr;
  return Item(StGEdit->IndexRow(StGEdit->Row()));
}

// Asks KeySel itself and not RowMarked, so an override of RowMarked changes what is saved but not
// this answer.
bool TFormEditAttr::IsEdit() {
  for (int i = 0; i < StGEdit->Count(); ++i)
    if (Item(i)->KeySel) return true;
  return false;
}

void TFormEditAttr::SetData() {
  TFormDuma duma(this);
  duma.show();
  // SetDataFile takes no arguments, so it finds the progress window through this member. Reset
  // clears the pointer even when loading throws, before the local window is destroyed.
  Duma = &duma;
  struct Reset {
    TFormDuma*& p;
    ~Reset() { p = nullptr; }
  } reset{Duma};
  const auto fileSide = [this] { SetDataFile(); };
  if (FileOnly())
    fileSide();
  else
    goodsStorage().loadAttrRows(fileSide, [&] {
      // LoadAttrRowsSql gets no progress callback, so the bar is put at 10 of 100 once and stays
      // there.
      duma.SetGProcInt(10, 100, 1, 1);
      SetDataSQL();
    });
  duma.hide();
}

void TFormEditAttr::SetDataFile() {
  TFormDuma* duma = Duma;
  LoadAttrRowsFile(*StGEdit, [duma](qint64 pos, qint64 max) {
    if (duma) duma->SetGProcInt(static_cast<int>(pos), static_cast<int>(max), 1, 1);
  });
}

void TFormEditAttr::SetDataSQL() { LoadAttrRowsSql(*StGEdit); }

// Both routes filter with RowMarked. The file route finds stored records by SaveMatch and fills
// them through CopyFields; the SQL route passes one row at a time to SaveItemSql. KeySel is not
// cleared in this body.
void TFormEditAttr::SaveData() {
  TFormDuma duma(this);
  duma.show();
  const auto fileSide = [&] {
    SaveAttrRowsFile(
        *StGEdit, SaveMatch(), [this](const TBzElem& row, Baz& rec) { CopyFields(row, rec); },
        [&duma](qint64 pos, qint64 max) { duma.SetGProcInt(static_cast<int>(pos), static_cast<int>(max), 1, 1); },
        [this](const TBzElem& e) { return RowMarked(e); });
  };
  if (FileOnly())
    fileSide();
  else
    goodsStorage().saveAttrRows(fileSide, [&] {
      for (int i = 0; i < StGEdit->Count(); ++i) {
        duma.SetGProcInt(i, StGEdit->Count(), 1, 1);
        if (RowMarked(*Item(i))) SaveItemSql(*Item(i));
      }
    });
  duma.hide();
}

void TFormEditAttr::SelectCell(int acol, int arow) {
  // EditColumn reads FEdit straight after calling this method, so it has to be set for the new
  // column here.
  FEdit = EditableColumn(acol);
  if (StGEdit->Count() > 0) {
    const int ind = StGEdit->IndexRow(arow);
    StatusBar->showMessage(CodeStatus(*Item(ind)));
  }
  StGEditSelectCell(acol, arow);
}

void TFormEditAttr::ShowCode() {
  if (const TBzElem* e = Current()) StatusBar->showMessage(CodeStatus(*e));
}

QString TFormEditAttr::CodeStatus(const TBzElem& e) const {
  return QStringLiteral("Код товара - %1 ").arg(AttrCode(e.b));
}

// The order flag lives in the globals and outlasts this window. The status line is renewed last,
// since another goods item may now stand in the current row.
void TFormEditAttr::MenuSortClick() {
  globals().UseCode = !globals().UseCode;
  StGEdit->ReInsert();
  StGEdit->GridRefresh();
  ShowCode();
}

QAction* TFormEditAttr::AddMenu(const QString& text, const QKeySequence& key) {
  QAction* a = PMenu->addAction(text);
  if (!key.isEmpty()) {
    a->setShortcut(key);
    a->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    // Adding the action to the window as well lets its key work while the focus is in the window
    // or one of its children, without the menu being open.
    addAction(a);
  }
  return a;
}

void TFormEditAttr::AddSeparator() { PMenu->addSeparator(); }

void TFormEditAttr::SetHeaders(const QStringList& headers) {
  for (int i = 0; i < headers.size(); ++i) StGEdit->SetCells(i + 1, 0, headers[i]);
}

void TFormEditAttr::SetWidths(const QList<int>& widths) {
  StGEdit->SetColCount(static_cast<int>(widths.size()));
  for (int i = 0; i < widths.size(); ++i) StGEdit->SetColWidth(i, widths[i]);
}

void TFormEditAttr::EditColumn(int col) {
  if (StGEdit->Count() == 0) return;
  StGEdit->SetCol(col);
  // Called directly so that FEdit matches `col` even if SetCol finds that column already current.
  SelectCell(col, StGEdit->Row());
  if (!FEdit) return;
  // Leading blanks are display padding for the editor: "   7" opens as "7".
  QString t = StGEdit->Cells(col, StGEdit->Row());
  qsizetype i = 0;
  while (i < t.size() && t[i] == QLatin1Char(' ')) ++i;
  OpenGEdit(t.mid(i), false);
}

// A cancelled store lock ends the command without a message. The grid is repainted after a failure
// too, because the command may have changed some rows before it threw.
void TFormEditAttr::Guard(const std::function<void()>& f) {
  try {
    f();
  } catch (const StoreLockCancelled&) {
  } catch (const fs::IoError& e) {
    MesError(e.text());
  } catch (const AttrFileError& e) {
    MesError(e.text());
  } catch (const std::exception& e) {
    MesError(QString::fromLocal8Bit(e.what()));
  }
  StGEdit->GridRefresh();
}

bool TFormEditAttr::SaveKeepingRows() {
  try {
    const bool lock = FileOnly() || goodsStorage().attrSaveTakesStoreLock();
    // The lock is taken before Unlock exists, so a cancelled or failed attempt is not followed by
    // a release.
    if (lock) LockFlatStore(FlatLockWrite);
    struct Unlock {
      bool on;
      ~Unlock() {
        if (on) UnlockFlatStore();
      }
    } unlock{lock};
    SaveData();
    return true;
  } catch (const StoreLockCancelled&) {
  } catch (const fs::IoError& e) {
    MesError(e.text());
  } catch (const std::exception& e) {
    MesError(QString::fromLocal8Bit(e.what()));
  }
  return false;
}

bool TFormEditAttr::SaveAndAskForDocs() {
  // The save comes before the question, so answering no, or getting message 300, still leaves the
  // marked rows saved.
  if (!SaveKeepingRows()) return false;
  if (!MesQuestion(QStringLiteral("Проставить текущие значения во все документы ?"))) return false;
  if (!goodsStorage().setsValuesInDocuments()) {
    ShowMessCode(300);
    return false;
  }
  return true;
}

QString TFormEditAttr::ExportDir() {
  const Globals& g = globals();
  return g.DirExport.isEmpty() ? fs::joinPath(g.DirBase, QStringLiteral("\\EXPORT")) : g.DirExport;
}

QString TFormEditAttr::OpenFile() {
  return AskOpenFileName(this, QString(), ExportDir(), QStringLiteral("Текстовые файлы (*.txt)"));
}

QString TFormEditAttr::SaveFile(const QString& name) {
  QString f = AskSaveFileName(this, QString(), fs::joinPath(ExportDir(), name), QStringLiteral("Текстовые файлы (*.txt)"));
  if (!f.isEmpty() && !f.contains(QLatin1Char('.'))) f += QStringLiteral(".txt");
  return f;
}

}  // namespace lmw::goods
