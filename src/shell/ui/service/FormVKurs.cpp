/*
 * Edits the dated history of currency rates and the three current rates. The history window works
 * directly on the shared vkursList(): its grid borrows the list's elements, edits change them in
 * memory, and SaveData saves the list. A new record travels through the static behind NewVKurs():
 * MenuInsClick presets it, the dialog takes the date from it and overwrites it on saving, and
 * MenuInsClick then inserts it. The current-rates window instead rereads the rates at each showing
 * and hands its fields to SaveKurs.
 */
#include "shell/ui/service/FormVKurs.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>

#include "base/Dates.h"
#include "base/Globals.h"
#include "base/messages/MessageBox.h"
#include "base/messages/MessageCatalog.h"
#include "base/NumberText.h"
#include "base/text/StrUtils.h"
#include "platform/sys/Clock.h"
#include "shell/Kurs.h"
#include "shell/ui/DialogButtons.h"

namespace lmw::shell {

void UseDecimalSeparator(QLineEdit* edit) {
  // textEdited reports only the user's edits, so the setText below does not call this handler
  // again. With "," as separator "1.5" becomes "1,5"; the length stays the same, so the cursor
  // position saved before setText, which moves the cursor to the end, is still right.
  QObject::connect(edit, &QLineEdit::textEdited, edit, [edit](const QString& text) {
    QString t = text;
    const QChar sep = globals().DecimalSeparator;
    t.replace(QLatin1Char(','), sep).replace(QLatin1Char('.'), sep);
    if (t != text) {
      const int pos = edit->cursorPosition();
      edit->setText(t);
      edit->setCursorPosition(pos);
    }
  });
}

namespace {
// A rate typed in a field: "," or "." as decimal separator; false when no number.
bool rateOf(const QString& text, double& out) {
  // Parsing twice with different defaults tells a typed 0 from bad text: "abc" gives 0 and 1,
  // which differ, while "2.5" gives 2.5 both times.
  const double a = StrToFloatDefDot(text, 0), b = StrToFloatDefDot(text, 1);
  if (a != b) return false;
  out = a;
  return true;
}
}  // namespace

// ---- the dated history ----

TFormEdVKurs::TFormEdVKurs(QWidget* parent) : TFormEditStandart(parent) {
  setObjectName(QStringLiteral("FormEdVKurs"));
  setWindowTitle(QStringLiteral("Валютный курс"));
  setAttribute(Qt::WA_DeleteOnClose, false);  // one window for the whole run
  StGEdit->SetColCount(4);
  StGEdit->SetColWidth(0, 25);
  for (int c = 1; c <= 3; ++c) StGEdit->SetColWidth(c, 90);
  StGEdit->SetCells(1, 0, QStringLiteral("  Дата"));
  StGEdit->SetCells(2, 0, QStringLiteral("  Курс руб./$"));
  StGEdit->SetCells(3, 0, QStringLiteral("  Курс руб./евро"));
  StGEdit->BindTexts<TVKursElem>([](const TVKursElem& e, int col, int) -> QString {
    switch (col) {
      case 0: return e.FDel ? QStringLiteral("Удал.") : QStringLiteral("     ");
      case 1: return DMYToStr(e.KursRec.d(), e.KursRec.m(), e.KursRec.g());
      case 2: return FmtKolType(10, 2, QStringLiteral("n"), e.KursRec.Kurs1());
      case 3: return FmtKolType(10, 2, QStringLiteral("n"), e.KursRec.Kurs2());
    }
    return {};
  });
  StGEdit->OnSelectCell = [this](int acol, int arow) {
    // Only the two rate columns can be edited. The flag is set before the base handling, so that
    // runs with the state of the newly selected cell.
    FEdit = acol == 2 || acol == 3;
    StGEditSelectCell(acol, arow);
  };
  // "," and "." typed into a rate become the decimal separator.
  StGEdit->OnKeyPress = [this, base = StGEdit->OnKeyPress](QChar ch) {
    if (ch == QLatin1Char(',') || ch == QLatin1Char('.')) ch = globals().DecimalSeparator;
    const bool used = base(ch);
    // The editor is looked up after the base handler, which may have just opened it. sepEditor_
    // prevents a second connection to the same editor; as a QPointer it turns null when the editor
    // is destroyed, so a new one at the same address is still connected.
    if (QLineEdit* ed = StGEdit->Editor(); ed && ed != sepEditor_) {
      UseDecimalSeparator(ed);
      sepEditor_ = ed;
    }
    return used;
  };
  PMenu = new QMenu(this);
  MenuIns = PMenu->addAction(QStringLiteral("Добавить запись"));
  MenuIns->setShortcut(Qt::Key_Insert);
  MenuDel = PMenu->addAction(QStringLiteral("Удалить запись"));
  MenuDel->setShortcut(Qt::Key_Delete);
  for (QAction* a : {MenuIns, MenuDel}) {
    // Under this context a shortcut works while the focus is in a widget that has the action or in
    // that widget's children, so the actions are added to the form as well as to the menu.
    a->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    addAction(a);
  }
  StGEdit->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(StGEdit, &QWidget::customContextMenuRequested, this,
          [this](const QPoint& p) { PMenu->popup(StGEdit->viewport()->mapToGlobal(p)); });
  connect(MenuIns, &QAction::triggered, this, [this] { MenuInsClick(); });
  connect(MenuDel, &QAction::triggered, this, [this] { MenuDelClick(); });
  FormCreate();
  try {
    vkursList().ReadKursAll();
  } catch (const std::exception& e) {
    MesError(QString::fromUtf8(e.what()));
  }
}

// The items only point into vkursList() and own nothing, so the grid must be refilled after
// whatever may move its elements, such as an insert or a reload. Grid items follow the list order,
// which lets InGrid, StrFind and MenuDelClick use their index directly on the list.
void TFormEdVKurs::fillGrid() {
  StGEdit->FreeAll();
  for (int i = 0; i < vkursList().Count(); ++i) StGEdit->AtInsert(i, TStGItem::Borrowed(&vkursList().At(i)));
  StGEdit->GridRefresh();
}

void TFormEdVKurs::SetData() {
  changed_ = false;
  vkursList().SetData();
  fillGrid();
}

void TFormEdVKurs::SaveData() {
  vkursList().SaveData();
  // Cleared only after the save has returned; if it throws, IsEdit still reports unsaved changes.
  changed_ = false;
  fillGrid();
}

void TFormEdVKurs::showEvent(QShowEvent* e) {
  TFormEditStandart::showEvent(e);  // the first showing loads
  if (shown_) FormShow();           // each later one reloads
  shown_ = true;
}

void TFormEdVKurs::InGrid(int acol, int arow) {
  if (arow < 0 || arow >= vkursList().Count()) return;
  double v;
  if (!rateOf(GEditText(), v)) return;  // not a number: the value stays
  TVKurs& r = vkursList().At(arow).KursRec;
  if (acol == 2) r.setKurs1(v);
  if (acol == 3) r.setKurs2(v);
  changed_ = true;
}

// Gives the row's date in the same form as column 1 shows it.
QString TFormEdVKurs::StrFind(int ind) {
  const TVKurs& r = vkursList().At(ind).KursRec;
  return DMYToStr(r.d(), r.m(), r.g());
}

void TFormEdVKurs::MenuInsClick() {
  int d, m, yy;
  const QDate t = sys::clock().today();
  // The record keeps a two-digit year: 2024 is passed as 24, and the dialog adds 2000 again for
  // its date check.
  d = t.day(), m = t.month(), yy = t.year() % 100;
  NewVKurs() = MakeVKurs(d, m, yy, 1.0, 1.0);
  TFormNewPosVK dlg(this);
  if (dlg.exec() != QDialog::Accepted) return;
  // A refused insert leaves the list as it was, so neither changed_ nor the grid is touched.
  if (!vkursList().Insert(NewVKurs())) {
    MsgRequest r;
    r.caption = QStringLiteral("Ошибка !");
    r.text = QStringLiteral("Валютный курс на выбранную дату был задан ранее.");
    r.icon = MsgIcon::Error;
    ShowMessage(r);
    return;
  }
  changed_ = true;
  fillGrid();
}

void TFormEdVKurs::MenuDelClick() {
  const int i = StGEdit->SelInd();
  if (i < 0 || i >= vkursList().Count()) return;
  vkursList().ToggleDel(i);
  changed_ = true;
  // The element keeps its place and only its mark in column 0 changes, so redrawing the row is
  // enough.
  StGEdit->SelRowRefresh();
}

// The qualifier picks the free function; without it the method would call itself.
void TFormEdVKurs::TestKursToday() { shell::TestKursToday(); }

TVKurs& NewVKurs() {
  static TVKurs r;
  return r;
}

// ---- the new record dialog ----

TFormNewPosVK::TFormNewPosVK(QWidget* parent) : TFormFundament(parent) {
  setObjectName(QStringLiteral("FormNewPosVK"));
  setWindowTitle(QStringLiteral("Редактирование валютного курса"));
  setAttribute(Qt::WA_DeleteOnClose, false);
  MEDat = new QLineEdit(this);
  MEDat->setInputMask(QStringLiteral("99.99.99;_"));
  MEDat->setText(DMYToStr(NewVKurs().d(), NewVKurs().m(), NewVKurs().g()));
  // Matches the 1.0 that MenuInsClick presets for both rates, written with the program's
  // separator.
  const QString one = QStringLiteral("1") + globals().DecimalSeparator + QStringLiteral("00");
  EdKurs = new QLineEdit(one, this);
  EdKursE = new QLineEdit(one, this);
  UseDecimalSeparator(EdKurs);
  UseDecimalSeparator(EdKursE);
  auto* form = new QFormLayout;
  form->addRow(QStringLiteral("Дата"), MEDat);
  form->addRow(QStringLiteral("Курс руб./$"), EdKurs);
  form->addRow(QStringLiteral("Курс руб./евро"), EdKursE);
  LayOutSaveButtons(this, form, QStringLiteral("Не сохранять"), [this] { ButSaveClick(); },
                    [this] { ButNotSaveClick(); });
  FormCreate();
}

void TFormNewPosVK::ButSaveClick() {
  double k1, k2;
  if (!rateOf(EdKurs->text(), k1)) {
    EdKurs->setFocus();
    return;
  }
  if (!rateOf(EdKursE->text(), k2)) {
    EdKursE->setFocus();
    return;
  }
  uint8_t d, m, yy;
  StrToDMY(MEDat->text(), d, m, yy);
  // Refuses dates the calendar lacks: 31.02.24 fails, and so does 29.02.23, while 29.02.24 passes.
  // NewVKurs() is written only after the rates and the date have passed, so a refused save leaves
  // the preset intact.
  if (!QDate(2000 + yy, m, d).isValid()) {
    MEDat->setFocus();
    return;
  }
  NewVKurs() = MakeVKurs(d, m, yy, k1, k2);
  accept();
}

void TFormNewPosVK::keyPressEvent(QKeyEvent* e) {
  const bool enter = e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter;
  // Tested before the plain Enter below, because enter is true with Ctrl held too; in the other
  // order Ctrl+Enter would only move the focus.
  if (enter && (e->modifiers() & Qt::ControlModifier)) {
    ButSaveClick();
    return;
  }
  if (enter) {
    focusNextChild();
    return;
  }
  if (e->key() == Qt::Key_Escape) {
    ButNotSaveClick();
    return;
  }
  TFormFundament::keyPressEvent(e);
}

// ---- the current rates ----

TFormVKurs::TFormVKurs(QWidget* parent) : TFormFundament(parent) {
  setObjectName(QStringLiteral("FormVKurs"));
  setWindowTitle(QStringLiteral("Валютный курс"));
  setAttribute(Qt::WA_DeleteOnClose, false);  // one window for the whole run
  EditKurs = new QLineEdit(this);
  EditKursE = new QLineEdit(this);
  EditKursG = new QLineEdit(this);
  auto* form = new QFormLayout;
  form->addRow(QStringLiteral("Текущий курс руб./$"), EditKurs);
  form->addRow(QStringLiteral("Текущий курс руб./евро"), EditKursE);
  form->addRow(QStringLiteral("Текущий курс руб./гривна"), EditKursG);
  for (QLineEdit* e : {EditKurs, EditKursE, EditKursG}) UseDecimalSeparator(e);
  LayOutSaveButtons(this, form, QStringLiteral("Не сохранять"), [this] { ButSaveClick(); }, [this] {
    ButNotSaveClick();
  })->setDefault(true);
  FormCreate();
}

void TFormVKurs::showEvent(QShowEvent* e) {
  TFormFundament::showEvent(e);
  try {
    // Must come before the fields are filled, as they are taken from the globals. If reading
    // fails, the window still opens with the rates the globals hold.
    ReadKurs();
  } catch (const std::exception& ex) {
    MesError(QString::fromUtf8(ex.what()));
  }
  const Globals& g = globals();
  auto text = [&](double v) {
    // asprintf writes "." whatever the locale, so one replacement is enough: 30.5 gives "
    // 30.5000", padded to eight characters, and then " 30,5000" with a comma separator.
    QString s = QString::asprintf("%8.4f", v);
    return s.replace(QLatin1Char('.'), g.DecimalSeparator);
  };
  EditKurs->setText(text(g.CurKurs));
  EditKursE->setText(text(g.CurKursE));
  EditKursG->setText(text(g.CurKursG));
}

void TFormVKurs::ButSaveClick() {
  const Globals& g = globals();
  try {
    SaveKurs(TakeKurs(EditKurs->text(), g.CurKurs), TakeKurs(EditKursE->text(), g.CurKursE),
             TakeKurs(EditKursG->text(), g.CurKursG));
  } catch (const std::exception& e) {
    MesError(QString::fromUtf8(e.what()));
    // A failed save keeps the window open with the typed rates.
    return;
  }
  hide();
}

}  // namespace lmw::shell
