/*
 * Turns the goods information window into an editor: the add, edit and copy handlers pass one
 * record through the shared RecPos(), open the goods card and, if it returns 1, bring the result
 * into the list and the store. Deletion takes two steps: the handlers mark rows through the F
 * flag, and closeEvent hands the whole list to DeleteMarkedGoods. The matrix subclass inherits
 * these handlers, sets four columns of its own and makes Ctrl+click flip a price flag. Because it
 * must set its columns and callbacks first, the base constructor leaves the first load to it.
 */
#include "goods/ui/stock/AddTForm.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <cmath>

#include "base/Globals.h"
#include "base/messages/MessageCatalog.h"
#include "base/NumberText.h"
#include "base/SmallProcs.h"
#include "common/GoodsNames.h"
#include "goods/AddTEdit.h"
#include "goods/GoodsCardChoice.h"
#include "goods/info/InfoTStore.h"
#include "goods/RecPos.h"
#include "model/clients/KlientLookup.h"

namespace lmw::goods {

namespace {
constexpr int kGroupRowMessage = 238;
}

// Returns a reference to one static function, so an installer assigns through it and every window
// sees the result. The constructor reads it once for the menu item's visibility, so it has to be
// installed before the window is made.
std::function<int(QWidget*, int)>& TFormAddT::ChooseSupplier() {
  static std::function<int(QWidget*, int)> f;
  return f;
}

TFormAddT::TFormAddT(QWidget* parent, bool matrix) : TFormInfoT(parent, false) {
  setObjectName(matrix ? QStringLiteral("FormTovMat") : QStringLiteral("FormAddT"));
  setWindowTitle(matrix ? QStringLiteral("Списик товаров / Матрица") : QStringLiteral("Редактирование списка товаров"));
  ButAdd = new QPushButton(QStringLiteral("Добавить"), this);
  ButEdit = new QPushButton(QStringLiteral("Изменить"), this);
  ButCopy = new QPushButton(QStringLiteral("Копировать"), this);
  ButDel = new QPushButton(QStringLiteral("Удалить"), this);
  auto* bar = static_cast<QHBoxLayout*>(ButtonBar->layout());
  // The index is taken anew for each button, which keeps the last two items of the bar last and
  // the buttons in order. With 6 items ButAdd goes to index 4; the count is then 7 and ButEdit
  // goes to 5.
  for (QPushButton* b : {ButAdd, ButEdit, ButCopy, ButDel}) bar->insertWidget(bar->count() - 2, b);
  connect(ButAdd, &QPushButton::clicked, this, [this] { ButAddClick(); });
  connect(ButEdit, &QPushButton::clicked, this, [this] { ButEditClick(); });
  connect(ButCopy, &QPushButton::clicked, this, [this] { ButCopyClick(); });
  connect(ButDel, &QPushButton::clicked, this, [this] { ButDelClick(); });
  PMenu01->addSeparator();
  auto add = [this](const QString& text, const QKeySequence& key, const std::function<void()>& fn) {
    return AddMenuItem(text, key, fn);
  };
  MenuIns = add(QStringLiteral("Добавить"), QKeySequence(Qt::Key_Insert), [this] { ButAddClick(); });
  MenuEdit = add(QStringLiteral("Изменить"), QKeySequence(Qt::CTRL | Qt::Key_Insert), [this] { ButEditClick(); });
  MenuCopy = add(QStringLiteral("Копировать"), QKeySequence(Qt::CTRL | Qt::Key_C), [this] { ButCopyClick(); });
  MenuDel = add(QStringLiteral("Удалить"), QKeySequence(Qt::Key_Delete), [this] { MenuDelClick(); });
  PMenu01->addSeparator()->setVisible(globals().DivPost);
  MenuDelPst = add(QStringLiteral("Удалить все товары поставщика"), {}, [this] { MenuDelPstClick(); });
  MenuDelPst->setVisible(globals().DivPost && bool(ChooseSupplier()));
  StGInfo->OnDblClick = [this] { ButEditClick(); };
  StGInfo->AsColorXE = [](TStGCollect* g, int, int row) -> TColor {
    return g->As<TBzElem>(row)->F ? QColor(Qt::red) : QColor();
  };
  // The matrix subclass makes these three calls itself at the end of its constructor. Running them
  // here for it would load the rows before its columns and cell callbacks are in place.
  if (!matrix) {
    Reload();
    setWindowTitle(ModeCaption(windowTitle()));
    FormCreate();
  }
}

// More than a test: it also tells the operator why the action is refused. A model of 999 is a
// group row, 1000 is goods. It returns false when no row is current, so callers check Current()
// for null themselves.
bool TFormAddT::GroupRow() {
  TBzElem* e = Current();
  if (e && e->b.model() < 1000) {
    ShowMessCode(kGroupRowMessage);
    return true;
  }
  return false;
}

void TFormAddT::InsertNew(TBzElem e) {
  auto item = std::make_unique<TBzElem>(std::move(e));
  // The record is copied before Insert takes ownership of the item, because the pointer is empty
  // afterwards. The store gets the record only if Insert accepts the item, which keeps a duplicate
  // out of both.
  const Baz rec = item->b;
  if (StGInfo->Insert(std::move(item))) AppendGoodsRecord(rec);
}

void TFormAddT::ButAddClick() {
  InitNewPos();
  if (ShowGoodsCard(false) != 1) return;
  RecPos().name = PadGoodsName(RecPos().name);
  TBzElem e = TBzElem::Create07(RecPos());
  // KeySel is what the deletion handlers ask for, so a row added in this session can be marked for
  // deletion again.
  e.KeySel = true;
  e.F = false;
  InsertNew(std::move(e));
  StGInfo->GridRefresh();
  StGInfo->setFocus();
  VideoInfo(StGInfo->Row());
}

// The row is copied into the shared record and edited there; the row itself is untouched until the
// card returns 1. ApplyAddTEdit then compares the two and decides: Rewrite stores the same row,
// NewBatch adds a further one, and another outcome writes nothing.
void TFormAddT::ButEditClick() {
  TBzElem* e = Current();
  if (!e || GroupRow()) return;
  BzElemToNewPos(*e);
  RecPos().KolSel = 0;
  RecPos().Box1Sel = RecPos().Box2Sel = RecPos().Box3Sel = 0;
  if (ShowGoodsCard(false) != 1) return;
  RecPos().name = PadGoodsName(RecPos().name);
  AddTEditResult r = ApplyAddTEdit(RecPos(), *e);
  if (r.outcome == AddTEditOutcome::Rewrite) RewriteGoodsRecord(e->b);
  if (r.outcome == AddTEditOutcome::NewBatch) InsertNew(std::move(r.newBatch));
  StGInfo->GridRefresh();
  StGInfo->setFocus();
  VideoInfo(StGInfo->Row());
}

void TFormAddT::ButCopyClick() {
  TBzElem* e = Current();
  if (!e || GroupRow()) return;
  BzElemToNewPos(*e);
  // This is a reference to the shared record, not a copy, so after the card closes p holds the
  // edited values.
  TRecPos& p = RecPos();
  // The copy drops the source row's nn, prv, tvUID and name6 texts, so none of them passes into
  // the new record. The remaining fields stay and prefill the card.
  p.nn = 0;
  p.KolSel = 0;
  p.Box1Sel = p.Box2Sel = p.Box3Sel = 0;
  p.prv = 0;
  p.tvUID = 0;
  p.name6.clear();
  p.name61.clear();
  p.name62.clear();
  if (ShowGoodsCard(false) != 1) return;
  p.name = PadGoodsName(p.name);
  TBzElem n = TBzElem::Create07(p);
  n.KeySel = true;
  InsertNew(std::move(n));
  StGInfo->GridRefresh();
  StGInfo->setFocus();
  VideoInfo(StGInfo->Row());
}

void TFormAddT::ButDelClick() {
  TBzElem* e = Current();
  if (!e || GroupRow()) return;
  if (!e->KeySel) return;
  // Toggles, so a second click takes the mark off. Nothing leaves the store until the window
  // closes.
  e->F = !e->F;
  StGInfo->SelRowRefresh();
}

void TFormAddT::MenuDelClick() {
  TBzElem* e = Current();
  if (!e || GroupRow()) return;
  if (!e->KeySel) return;
  // The question is asked when a mark is being set; taking one off needs no answer.
  if (!e->F) {
    const MsgRequest q{QStringLiteral("Вопрос"), QStringLiteral("Удалить товар из списка ?"), MsgIcon::Question,
                       MsgButtons::YesNo, MsgResult::Yes};
    if (ShowMessage(q) != MsgResult::Yes) return;
  }
  e->F = !e->F;
  StGInfo->SelRowRefresh();
}

void TFormAddT::MenuDelPstClick() {
  if (!ChooseSupplier()) return;
  const int code = ChooseSupplier()(this, globals().DefKodPst);
  const MsgRequest q{QStringLiteral("Вопрос"), QStringLiteral("Удалить все товары выбранного поставщика ?"),
                     MsgIcon::Question, MsgButtons::YesNo, MsgResult::No};
  if (ShowMessage(q) != MsgResult::Yes) return;
  int n = 0;
  for (int i = 0; i < StGInfo->Count(); ++i) {
    TBzElem* e = Item(i);
    // Rows already marked are passed over, so n counts new marks: with 10 matching rows of which 3
    // were marked before, the message says 7.
    if (e->KeySel && !e->F && (e->b.ps() == code || TestKlGrup(e->b.ps(), code))) {
      e->F = true;
      ++n;
    }
  }
  StGInfo->GridRefresh();
  ShowMessage({QStringLiteral("Сообщение !"), QStringLiteral("Отмечено %1 строк.").arg(n), MsgIcon::Information,
               MsgButtons::Ok, MsgResult::Ok});
}

void TFormAddT::closeEvent(QCloseEvent* e) {
  try {
    // Runs before the base class handles the close, while the list still exists. The exception is
    // caught here because it must not leave a Qt event handler; after the message the window
    // closes as usual.
    DeleteMarkedGoods(Items());
  } catch (const std::exception& err) {
    MesError(QStringLiteral("Товары не удалены, файлы товаров оставлены как были: ") + QString::fromStdString(err.what()));
  }
  TFormInfoT::closeEvent(e);
}

TFormTovMat::TFormTovMat(QWidget* parent) : TFormAddT(parent, true) {
  StGInfo->SetColCount(4);
  StGInfo->SetColWidth(0, 33);
  StGInfo->SetColWidth(1, 218);
  StGInfo->SetColWidth(2, 60);
  StGInfo->SetColWidth(3, 60);
  StGInfo->SetCells(2, 0, QStringLiteral("Мин.кол-во"));
  StGInfo->SetCells(3, 0, QStringLiteral("Цена"));
  MenuSetPriceList->setText(QStringLiteral("Добавить/удалить товар в матрицу"));
  StGInfo->AsStringXE = [](TStGCollect* g, int col, int row) -> QString {
    const TBzElem* e = g->As<TBzElem>(row);
    const Globals& gl = globals();
    switch (col) {
      case 0: return e->F ? QStringLiteral("Удал.") : QString::number(row + 1);
      case 1: {
        const QString name = TovNameOfBaz(e->b);
        if (!gl.UseCode) return name;
        // The fraction of the model is cut off and the rest padded to five digits: 1234.5 gives
        // "01234 " before the name.
        return QStringLiteral("%1 ").arg(static_cast<qint64>(std::trunc(e->b.model())), 5, 10, QLatin1Char('0')) + name;
      }
      case 2: return FmtKolType(10, gl.DigitsKol, QStringLiteral("f"), e->b.min_kl());
      case 3: return FmtNumPoint(10, gl.DigCen, e->b.p_c());
      default: return {};
    }
  };
  StGInfo->AsColorBkXE = [](TStGCollect* g, int, int row) -> TColor {
    return g->As<TBzElem>(row)->b.flag_price() ? QColor(0x00, 0xFF, 0xFF) : QColor();
  };
  // Typing searches only in the name column.
  StGInfo->OnKeyPress = [this](QChar ch) {
    if (StGInfo->Col() != 1) return false;
    return TypeFind(ch);
  };
  // Mouse presses on the cells arrive at the viewport and not at the grid, so the filter has to
  // sit there.
  StGInfo->viewport()->installEventFilter(this);
  Reload();
  setWindowTitle(ModeCaption(windowTitle()));
  FormCreate();
}

void TFormTovMat::FlipMatrix() { SetPriceFlag(); }

bool TFormTovMat::eventFilter(QObject* o, QEvent* e) {
  if (o == StGInfo->viewport() && e->type() == QEvent::MouseButtonPress) {
    auto* m = static_cast<QMouseEvent*>(e);
    if (m->button() == Qt::LeftButton && (m->modifiers() & Qt::ControlModifier)) {
      const QModelIndex at = StGInfo->indexAt(m->position().toPoint());
      // FlipMatrix takes no row, so the clicked one is made current first. The index counts data
      // rows and SetRow counts the heading too: with one fixed row, index 4 becomes grid row 5.
      if (at.isValid()) StGInfo->SetRow(at.row() + StGInfo->FixedRows());
      FlipMatrix();
      // Consumes the press, so the grid does not apply its own Ctrl+click handling to the
      // selection.
      return true;
    }
  }
  return TFormAddT::eventFilter(o, e);
}

}  // namespace lmw::goods
