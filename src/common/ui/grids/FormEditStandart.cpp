/*
 * Runs a window that edits a list in a grid: it loads the list on first show, lets keys search a
 * column or open the cell editor, and saves on the button. The descendant's SetData and SaveData
 * move the data, TestFlagEdit picks the rows worth keeping and IsEdit reports changes. FormCreate
 * must run before the first show, because it restores the kept size that showEvent asks about.
 * FEdit gates the editor, and FClose tells the closing question whether changes may still be
 * unsaved.
 */
#include "common/ui/grids/FormEditStandart.h"
#include "common/CommonStorage.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPushButton>
#include <QScreen>
#include <QStatusBar>
#include <QVBoxLayout>

#include "base/Globals.h"
#include "base/messages/MessageBox.h"
#include "base/messages/MessageCatalog.h"
#include "common/Utilities.h"
#include "common/ui/grids/GridFit.h"
#include "store/lock/FlatStoreLock.h"

namespace lmw {

namespace {

// Holds the store's lock while the descendant reads or writes its list.
struct OptionalLock {
  // If taking the lock throws, the destructor does not run, so a lock that was not taken is not
  // released.
  explicit OptionalLock(bool use, int mode) : use_(use) {
    if (use_) LockFlatStore(mode);
  }
  ~OptionalLock() {
    if (use_) UnlockFlatStore();
  }
  bool use_;
};

void reportError(const std::exception& e) {
  if (dynamic_cast<const StoreLockCancelled*>(&e)) return;  // the operator gave up waiting
  MesError(QString::fromLocal8Bit(e.what()));
}

}  // namespace

TFormEditStandart::TFormEditStandart(QWidget* parent) : TFormFundament(parent) {
  auto* lay = new QVBoxLayout(this);
  lay->setContentsMargins(0, 0, 0, 0);
  lay->setSpacing(0);
  StGEdit = new TStGGrid(this);
  StGEdit->SetColCount(4);
  StGEdit->SetColWidth(0, 18);
  StGEdit->SetColWidth(1, 249);
  StGEdit->SetColWidth(2, 64);
  StGEdit->SetColWidth(3, 64);
  StGEdit->SetDefaultRowHeight(15);
  lay->addWidget(StGEdit, 1);
  Panel1 = new QWidget(this);
  Panel1->setFixedHeight(41);
  auto* row = new QHBoxLayout(Panel1);
  BHelp = new QPushButton(QStringLiteral("Помощь"), Panel1);
  BNotSave = new QPushButton(QStringLiteral("Не сохранять"), Panel1);
  BSave = new QPushButton(QStringLiteral("Сохранить"), Panel1);
  // Without this, Enter in the dialog could press one of the buttons.
  for (auto* b : {BHelp, BNotSave, BSave}) b->setAutoDefault(false);
  row->addWidget(BHelp);
  row->addStretch();
  row->addWidget(BNotSave);
  row->addWidget(BSave);
  lay->addWidget(Panel1);
  StatusBar = new QStatusBar(this);
  StatusBar->addWidget(new QWidget(StatusBar));
  lay->addWidget(StatusBar);
  connect(BSave, &QPushButton::clicked, this, [this] { BSaveClick(); });
  connect(BNotSave, &QPushButton::clicked, this, [this] { BNotSaveClick(); });
  connect(BHelp, &QPushButton::clicked, this, [this] { BHelpClick(); });

  // The grid's own editor is not used here: this base opens its editor from
  // the keys, and InGrid hands the text to the descendant.
  StGEdit->InGrid = [this](QObject*, int acol, int arow, const QString& st) {
    // The text is stored first, since InGrid receives only the cell's position.
    gEditText_ = st;
    InGrid(acol, arow);
  };
  StGEdit->OnKeyPress = [this](QChar ch) {
    // The search runs even when the same key then opens the editor, so a searchable column reacts
    // to it in both ways.
    FormKeyPress(ch);  // the form sees the key first
    if (FEdit && TStGCollect::IsEditStartChar(ch)) {
      OpenGEdit(QString(ch), true);
      return true;
    }
    return false;
  };
  StGEdit->OnKeyDown = [this](QKeyEvent* e) {
    switch (e->key()) {
      case Qt::Key_F2:
        if (!FEdit) return false;
        {
          // F2 edits the cell's present text without its leading blanks: "  12" opens as "12".
          QString t = StGEdit->Cells(StGEdit->Col(), StGEdit->Row());
          qsizetype i = 0;
          while (i < t.size() && t[i] == QLatin1Char(' ')) ++i;
          OpenGEdit(t.mid(i), false);
        }
        return true;
      case Qt::Key_End: StGEdit->GoToEnd(); return true;
      case Qt::Key_Home: StGEdit->GoToHome(); return true;
      default: return false;
    }
  };
  StGEdit->OnDblClick = [this] {
    if (FEdit) OpenGEdit(QString(), false);
  };
  StGEdit->OnSelectCell = [this](int acol, int arow) { StGEditSelectCell(acol, arow); };
}

// Sizes are kept per window and operator: object name "X" and operator code 7 give "X_7". The
// object name must therefore be set before FormCreate.
QString TFormEditStandart::SizeSection() const {
  return objectName() + QLatin1Char('_') + QString::number(globals().CurOperCode);
}

void TFormEditStandart::FormCreate() {
  if (const QScreen* s = QGuiApplication::primaryScreen(); s && s->geometry().height() > 768) {
    StGEdit->SetFontSize(9);
    StGEdit->SetDefaultRowHeight(17);
  }
  LoadFormSize();
  TFormFundament::FormCreate();
}

void TFormEditStandart::LoadFormSize() {
  try {
    const QString sec = SizeSection();
    int w = -1, h = -1;  // none kept: the window's own size
    if (!commonStorage().readWindowSize(sec, w, h)) return;
    if (w <= 0 && h <= 0) return;
    // A side that was not kept stays as it is. resize also sets Qt::WA_Resized, which stops the
    // base's showEvent from fitting the window to its grid.
    resize(w > 0 ? w : width(), h > 0 ? h : height());
    sizeKept_ = true;
  } catch (...) {
  }
}

void TFormEditStandart::SaveFormSize() {
  // The size of a maximized, minimized or full-screen window is not the one to open with next
  // time.
  if (windowState() & (Qt::WindowMaximized | Qt::WindowMinimized | Qt::WindowFullScreen)) return;
  try {
    const QString sec = SizeSection();
    commonStorage().writeWindowSize(sec, width(), height());
  } catch (...) {
  }
}

void TFormEditStandart::showEvent(QShowEvent* e) {
  TFormFundament::showEvent(e);
  if (!shownOnce_) {
    shownOnce_ = true;
    // The list is loaded before the window is fitted, so the fit can see its rows.
    FormShow();
    // A window opened for the first time shows its list's columns and a
    // screenful of rows; later it opens at the size it was closed at.
    if (!sizeKept_) SizeWindowToGrid(this, StGEdit, 12, MaxFormHeight());
  }
}

void TFormEditStandart::FormShow() {
  try {
    // The lock ends with the try block, before the handler runs, so the store is not held while an
    // error message waits for the operator.
    OptionalLock lock(UseBlock(), FlatLockRead);
    SetData();
  } catch (const std::exception& e) {
    reportError(e);
  }
  StGEdit->GridRefresh();
  StGEdit->setFocus();
  // Set after SetData, replacing whatever it left here: the editor stays shut until FEdit is set
  // again.
  FEdit = false;
  FClose = true;
  BSave->setEnabled(!globals().FlagCD);
}

void TFormEditStandart::ListCompres() {
  // Goes from the end, so removing a row does not shift those still to be tested.
  for (int i = StGEdit->Count() - 1; i >= 0; --i)
    if (!TestFlagEdit(i)) StGEdit->AtFree(i);
}

// Exceptions pass to the caller, and rows that fail TestFlagEdit are not dropped first, unlike in
// BSaveClick.
void TFormEditStandart::SaveAndReload() {
  FlatStoreLockerIfFree lock(FlatLockWrite);
  SaveData();
  SetData();
}

bool TFormEditStandart::BSaveClick() {
  if (globals().FlagCD) return false;
  // The rows to drop are taken aside, not freed, until the save has held.
  std::vector<std::pair<int, TStGItem>> dropped;
  for (int i = StGEdit->Count() - 1; i >= 0; --i)
    if (!TestFlagEdit(i)) dropped.emplace_back(i, StGEdit->AtDelete(i));
  try {
    OptionalLock lock(UseBlock(), FlatLockWrite);
    SaveData();
  } catch (const std::exception& e) {
    // Rows were taken from the end, so they go back in the opposite order, lowest index first.
    // With rows 2 and 5 dropped, 2 is put back before 5, and each index is right again when used.
    for (auto it = dropped.rbegin(); it != dropped.rend(); ++it) StGEdit->AtInsert(it->first, std::move(it->second));
    StGEdit->GridRefresh();
    reportError(e);
    return false;
  }
  dropped.clear();
  // Cleared before close(), so that FormCloseQuery does not ask about changes just saved.
  FClose = false;
  close();
  return true;
}

void TFormEditStandart::BHelpClick() { ShowHelpFile(this); }

bool TFormEditStandart::FormCloseQuery() {
  if (globals().FlagCD) return true;
  if (FClose && IsEdit()) return MesQuestionWarn(QStringLiteral("Выйти без сохранения изменений ?"));
  return true;
}

void TFormEditStandart::closeEvent(QCloseEvent* e) {
  // An open editor is ended first, so IsEdit is not asked while a cell is still being edited.
  if (StGEdit->Editor()) StGEdit->EndEdit();
  if (!FormCloseQuery()) {
    e->ignore();
    return;
  }
  SaveFormSize();
  TFormFundament::closeEvent(e);
}

void TFormEditStandart::OpenGEdit(const QString& text, bool caretAtEnd) { StGEdit->OpenEditor(text, caretAtEnd); }

void TFormEditStandart::FormKeyPress(QChar ch) {
  // Keys do not search while the editor is open or in a column that SetFind does not hold.
  if (StGEdit->Editor() || StGEdit->Col() < 0 || StGEdit->Col() > 255 || !SetFind.test(StGEdit->Col())) return;
  QString cand;
  // Backspace shortens the search text by one character. Any other character that cannot start an
  // edit leaves cand empty, which ends the search.
  if (ch.unicode() == 8)
    cand = StFind.left(std::max<qsizetype>(0, StFind.size() - 1));
  else if (TStGCollect::IsEditStartChar(ch))
    cand = StFind + ch;
  if (cand.isEmpty()) {
    StFind.clear();
    StGEdit->SetCells(StGEdit->Col(), 0, QString());
    return;
  }
  cand = cand.toUpper();
  // Finds the first row whose StrFind text begins with cand, ignoring case, and shows cand in row
  // 0 of the column. If no row matches, StFind stays: after "AB", a "C" that fits no row leaves
  // "AB".
  for (int n = 0; n < StGEdit->Count(); ++n) {
    if (StrFind(n).left(cand.size()).toUpper() == cand) {
      StGEdit->GoToInd(n);
      StFind = cand;
      StGEdit->SetCells(StGEdit->Col(), 0, cand);
      return;
    }
  }
}

void TFormEditStandart::StGEditSelectCell(int acol, int) {
  const int old = StGEdit->Col();
  // Only a move into or out of column 1 drops the search text: 1 to 2 clears it, 2 to 3 does not.
  if ((acol == 1) != (old == 1)) {
    StFind.clear();
    StGEdit->SetCells(1, 0, QString());
  }
}

}  // namespace lmw
