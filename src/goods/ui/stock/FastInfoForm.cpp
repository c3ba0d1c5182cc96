/*
 * Shows goods batches in a frameless strip, with group headings mixed in on request; cell
 * callbacks read the items when the grid paints. Reload fills the list, and the menu handlers
 * either call it again or reorder the rows already there. Headings are ordinary items with a model
 * up to 200, and colouring and removal tell them from goods by that bound. Column 4 switches
 * between remainder and totals, a choice stored per operator, and an eleventh column exists while
 * one buyer's last sales are shown. The strip shrinks when it loses activation and widens when it
 * regains it.
 */
#include "goods/ui/stock/FastInfoForm.h"
#include "goods/GoodsStorage.h"

#include <QApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QScreen>
#include <QVBoxLayout>
#include <cmath>

#include "base/Dates.h"
#include "base/Globals.h"
#include "base/messages/MessageCatalog.h"
#include "base/NumberText.h"
#include "base/Packs.h"
#include "common/AccessChecks.h"
#include "common/ui/FormFundament.h"
#include "goods/info/FastInfoList.h"
#include "goods/info/InfoTCen.h"
#include "goods/ui/stock/InfoTForm.h"
#include "model/clients/KlientLookup.h"
#include "platform/fs/IoError.h"
#include "shell/operators/OperRights.h"
#include "store/FileTable.h"
#include "store/NamedLists.h"

namespace lmw::goods {

namespace {
QString num12(double x) { return FormatFixed(12, 2, x, DefaultFormatSettings(), true); }
// Entry c is the heading of column c, so the order has to match the widths in the constructor and
// the cases of the text callback. Column 10 gets its heading in ShowLastSales.
const char16_t* kHeads[] = {u"NN",       u"Наименование", u"МП",        u"Ост.кол.", u"Ост. МП/кол.",
                            u"Цена",     u"Дата пр.",     u"Дата реал.", u"Поставщик", u"Зак.цена"};
}  // namespace

// Holds an empty function until a chooser is installed. The context menu hides the sales entry
// while it is empty, and the action checks again because its shortcut does not go through the
// menu.
std::function<int(QWidget*, int)>& TFormFastInfo::ChooseBuyer() {
  static std::function<int(QWidget*, int)> f;
  return f;
}

TFormFastInfo::TFormFastInfo(QWidget* parent) : QWidget(parent, Qt::Window | Qt::FramelessWindowHint) {
  setObjectName(QStringLiteral("FormFastInfo"));
  setWindowTitle(QStringLiteral("Информация"));
  StGInfo = new TStGGrid(this);
  StGInfo->SetColCount(10);
  const int widths[] = {30, 250, 30, 55, 60, 55, 55, 55, 100, 55};
  for (int c = 0; c < 10; ++c) {
    StGInfo->SetColWidth(c, widths[c]);
    StGInfo->SetCells(c, 0, QString::fromUtf16(kHeads[c]));
  }
  const Globals& g = globals();
  // Unused columns are narrowed to 2 pixels and not removed, so the column numbers in the
  // callbacks stay valid.
  if (!g.DivDate) StGInfo->SetColWidth(6, 2);
  if (!g.VideoDate) StGInfo->SetColWidth(7, 2);
  if (!g.DivPost) StGInfo->SetColWidth(8, 2);
  StGInfo->SetRowSelect(true);
  auto* lay = new QVBoxLayout(this);
  lay->setContentsMargins(0, 0, 0, 0);
  lay->addWidget(StGInfo);
  // The callback reads MenuItKol, which is created further down, so no row may be added before the
  // menu is complete.
  StGInfo->AsStringXE = [this](TStGCollect* gr, int col, int row) -> QString {
    const TBzElem* e = gr->As<TBzElem>(row);
    const Globals& gl = globals();
    // Looked up on each call and not captured, so a change of the operator's rights shows at the
    // next repaint. Without the right, columns 6 to 9 give a single blank.
    const bool r31 = shell::CurrentOperDopRight(31);
    switch (col) {
      case 0: return QStringLiteral("%1 ").arg(row + 1, 4, 10, QLatin1Char('0'));
      // The code is padded to six digits, 1234 giving "001234 ". TypeFind builds its search key
      // the same way, so what is typed matches what is shown; change both together.
      case 1:
        return gl.UseCode ? QStringLiteral("%1 ").arg(static_cast<qint64>(std::trunc(e->b.model())), 6, 10, QLatin1Char('0')) +
                                e->b.name()
                          : e->b.name();
      case 2: return FmtKolType(4, 1, QStringLiteral("f"), e->b.mip());
      case 3: return FmtKolType(10, gl.DigitsKol, QStringLiteral("f"), e->b.kl());
      case 4:
        return MenuItKol->isChecked() ? FmtKolType(10, gl.DigitsKol, QStringLiteral("f"), e->ItKol)
                                      : KolToStrBoxSl(e->b.kl(), e->b.mip());
      case 5: return num12(e->b.p_c());
      case 6: return r31 ? QStringLiteral(" ") + PackDateToStr(e->b.dt_pr(), true) : QStringLiteral(" ");
      case 7: return r31 ? QStringLiteral(" ") + DateToShortStr(e->b.dat_real()) : QStringLiteral(" ");
      case 8: return r31 ? NameKl(e->b.ps(), false) : QStringLiteral(" ");
      case 9: return r31 ? num12(e->b.z_c()) : QStringLiteral(" ");
      case 10: return e->InfoString();
      default: return {};
    }
  };
  // Later tests override earlier ones: a batch that meets both expiry checks ends up red, not
  // cyan. Model 200 is still a yellow heading, 201 is goods.
  StGInfo->AsColorBkXE = [](TStGCollect* gr, int, int row) -> TColor {
    const TBzElem* e = gr->As<TBzElem>(row);
    QColor c;
    if (e->b.model() > 200 && IsSrokGodnWarnPrim(e->b)) c = QColor(0x00, 0xFF, 0xFF);
    if (e->b.model() > 200 && IsSrokGodnWarn(e->b)) c = QColor(Qt::red);
    if (e->b.model() <= 200) c = QColor(Qt::yellow);
    return c;
  };
  StGInfo->OnKeyPress = [this](QChar ch) { return StGInfo->Col() == 1 && TypeFind(ch); };
  StGInfo->OnSelectCell = [this](int acol, int) {
    // Resets the search when the cursor enters or leaves the name column. Going from column 1 to 3
    // clears it; moving between rows of column 1 does not, so the jump TypeFind makes keeps the
    // typed text.
    if ((StGInfo->Col() == 1) != (acol == 1)) {
      StFind.clear();
      StGInfo->SetCells(1, 0, QStringLiteral("Наименование"));
    }
  };
  PMenu = new QMenu(this);
  auto add = [this](const QString& t, const QKeySequence& k, auto fn) {
    QAction* a = PMenu->addAction(t);
    if (!k.isEmpty()) {
      a->setShortcut(k);
      a->setShortcutContext(Qt::WidgetWithChildrenShortcut);
      // Adding the action to the window as well lets its shortcut work while the menu is closed;
      // the context set above covers focus in the grid.
      addAction(a);
    }
    connect(a, &QAction::triggered, this, fn);
    return a;
  };
  MenuReSort = add(QStringLiteral("Смена порядка сортировки"), QKeySequence(Qt::CTRL | Qt::Key_S), [this] { MenuReSortClick(); });
  MenuRef = add(QStringLiteral("Обновление данных"), QKeySequence(Qt::Key_F12), [this] { Reload(); });
  MenuSortGrup = add(QStringLiteral("Сортировка по группам"), {}, [this] { MenuSortGrupClick(); });
  MenuSortGrup->setCheckable(true);
  MenuInsCen = add(QStringLiteral("Добавить строку в печать ценников"), QKeySequence(Qt::CTRL | Qt::Key_L), [this] { MenuInsCenClick(); });
  MenuEraseCen = add(QStringLiteral("Очистить список для печати ценников"), {}, [] { EraseListCen(); });
  PMenu->addSeparator();
  MenuHistory = add(QStringLiteral("История покупок"), QKeySequence(Qt::CTRL | Qt::Key_I), [this] {
    const int i = StGInfo->SelInd();
    if (i >= 0 && i < StGInfo->Count() && infoTMenuHooks().purchaseHistory) infoTMenuHooks().purchaseHistory(this, *Item(i));
  });
  MenuInfSale = add(QStringLiteral("Информация о продажах"), QKeySequence(Qt::CTRL | Qt::Key_P), [this] {
    if (!ChooseBuyer()) return;
    const int code = ChooseBuyer()(this, globals().DefKodPl);
    // Codes below 1001 count as no buyer and remove the sales column; from 1001 on the sales are
    // loaded.
    if (code < 1001)
      HideLastSales();
    else
      ShowLastSales(code);
  });
  MenuMoveT = add(QStringLiteral("Карточка перемещений товара"), QKeySequence(Qt::CTRL | Qt::Key_M), [this] {
    const int i = StGInfo->SelInd();
    if (i < 0 || i >= StGInfo->Count() || !infoTMenuHooks().movementCard) return;
    const Baz& b = Item(i)->b;
    infoTMenuHooks().movementCard(this, b.name().trimmed() + QLatin1Char(' ') + b.name5(), b.model(), b.mip());
  });
  // The triggered signal passes the new check state, which arrives here as on. MenuNullClick, by
  // contrast, flips FlagNull itself and sets the check mark from it.
  MenuItKol = add(QStringLiteral("Показывать итоговое количествово"), {}, [this](bool on) { MenuItKolClick(on); });
  MenuItKol->setCheckable(true);
  MenuNull = add(QStringLiteral("Показывать нулевые позиции"), {}, [this] { MenuNullClick(); });
  MenuNull->setCheckable(true);
  StGInfo->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(StGInfo, &QWidget::customContextMenuRequested, this, [this](const QPoint& p) {
    // Settings and rights can change while the window lives, so visibility and the group check
    // mark are worked out each time the menu opens.
    const Globals& gl = globals();
    MenuSortGrup->setVisible(!gl.FlagUseFastOpt && !gl.UseSortN);
    MenuSortGrup->setChecked(gl.UseSortGrup);
    MenuHistory->setVisible(shell::CurrentOperDopRight(31) && bool(infoTMenuHooks().purchaseHistory));
    MenuMoveT->setVisible((!gl.FlagVideoS || shell::CurrentOperDopRight(16)) && bool(infoTMenuHooks().movementCard));
    MenuInfSale->setVisible(goodsStorage().showsLastSales() && bool(ChooseBuyer()));
    PMenu->exec(StGInfo->viewport()->mapToGlobal(p));
  });
  TFormFundament::SetFastInfoWindow(this);
  Place(true);
  // Has to come after the menu is built, since loading sets the check mark of MenuItKol.
  Reload();
}

// The operator's code keeps the settings apart: operator 7 gets "FormFastInfo_7". The object name
// is part of the storage key, so renaming the window loses the saved choice.
QString TFormFastInfo::OptionSection() const {
  return objectName() + QLatin1Char('_') + QString::number(globals().CurOperCode);
}

// The pointers are borrowed from the grid, which owns the items, and become invalid once rows are
// freed. Group headings are included.
std::vector<TBzElem*> TFormFastInfo::Items() const {
  std::vector<TBzElem*> out;
  for (int i = 0; i < StGInfo->Count(); ++i) out.push_back(Item(i));
  return out;
}

void TFormFastInfo::AddGroupRows() {
  // Group numbers start at 1 and the array at 0, hence s - 1; slots without a positive number are
  // skipped. Insert is given no position, so Reload binds the comparison before calling this.
  for (int s = 1; s <= 200; ++s) {
    const TGrupName& g = namedLists().GrupNames[static_cast<size_t>(s - 1)];
    if (g.Nom() > 0) StGInfo->Insert(std::make_unique<TBzElem>(TBzElem::Create09(g)));
  }
}

void TFormFastInfo::Reload() {
  StGInfo->FreeAll();
  std::vector<TBzElem> items;
  try {
    // The old rows are already gone at this point. If loading throws, the message is shown and the
    // rest runs with an empty list, leaving at most the group headings.
    items = LoadFastInfo(globals().DefShSkl, FlagNull);
  } catch (const std::exception& e) {
    MesError(QString::fromStdString(e.what()));
  }
  FastInfoSort(items);
  // The batches come sorted from FastInfoSort, so they are appended in that order with the
  // comparison switched off. It is bound afterwards for the headings and for later ReInsert calls.
  StGInfo->CompXE = nullptr;
  StGInfo->SetCapacity(static_cast<int>(items.size()));
  for (TBzElem& e : items) StGInfo->AtInsert(StGInfo->Count(), std::make_unique<TBzElem>(std::move(e)));
  StGInfo->BindCompare<TBzElem>([](const TBzElem& a, const TBzElem& b) { return FastInfoCompare(a, b); });
  if (globals().UseSortGrup) AddGroupRows();
  ApplyTotalKol();
  // The sales texts belonged to the freed items, so the column goes too and the buyer has to be
  // chosen again.
  HideLastSales();
}

void TFormFastInfo::ApplyTotalKol() {
  bool on = false;
  try {
    on = goodsStorage().readOptBool(OptionSection(), QStringLiteral("ItKol"), false);
  } catch (...) {
  }
  // Changing the mark from code emits toggled but not triggered, so MenuItKolClick does not run
  // and write the option back. A failed read leaves the totals off.
  MenuItKol->setChecked(on);
  if (on) {
    std::vector<TBzElem*> v = Items();
    // The namespace is needed: inside the class the plain name finds the member function, which
    // takes no arguments.
    goods::ApplyTotalKol(v);
  }
  StGInfo->SetCells(4, 0, on ? QStringLiteral("Ост. итог") : QStringLiteral("Ост. МП/кол."));
  StGInfo->GridRefresh();
}

void TFormFastInfo::MenuItKolClick(bool on) {
  // The totals are computed at once, so the column is right before the next load.
  std::vector<TBzElem*> v = Items();
  goods::ApplyTotalKol(v);
  StGInfo->SetCells(4, 0, on ? QStringLiteral("Ост. итог") : QStringLiteral("Ост. МП/кол."));
  try {
    // A failed write is ignored and the column still switches, but the next Reload reads the
    // stored option again and follows that.
    goodsStorage().writeOptBool(OptionSection(), QStringLiteral("ItKol"), on);
  } catch (...) {
  }
  StGInfo->GridRefresh();
}

void TFormFastInfo::MenuNullClick() {
  FlagNull = !FlagNull;
  MenuNull->setChecked(FlagNull);
  Reload();
}

void TFormFastInfo::MenuReSortClick() {
  // UseCode is a global setting, so the flip also reaches other lists that read it. Besides the
  // order it decides whether codes are shown before the names here.
  globals().UseCode = !globals().UseCode;
  StGInfo->ReInsert();
  StGInfo->GridRefresh();
}

void TFormFastInfo::MenuSortGrupClick() {
  globals().UseSortGrup = !globals().UseSortGrup;
  if (globals().UseSortGrup) {
    AddGroupRows();
  } else {
    // Goes from the end, because freeing row i shifts the rows after it; the indexes still to be
    // visited stay correct.
    for (int i = StGInfo->Count() - 1; i >= 0; --i)
      if (Item(i)->b.model() <= 200) StGInfo->AtFree(i);
  }
  StGInfo->ReInsert();
  StGInfo->GridRefresh();
}

void TFormFastInfo::MenuInsCenClick() {
  const int i = StGInfo->SelInd();
  if (i < 0 || i >= StGInfo->Count()) return;
  Baz b = Item(i)->b;
  TListCen t = BuildListCen(b);
  // The strip's tag: no unit, the accounting price as it stands.
  t.setMera(QString());
  t.setCen(b.p_c());
  t.setACen2(7, b.p_c());
  t.setDat(DateToPackDateNull(b.dat_real()));
  AppendListCen({t});
}

void TFormFastInfo::ShowLastSales(int buyer) {
  // The column has to exist before the texts can show; the cell callback serves it as case 10 from
  // each item's InfoString.
  StGInfo->SetColCount(11);
  StGInfo->SetColWidth(10, 200);
  BuyerName = NameKl(buyer, true);
  StGInfo->SetCells(10, 0, QStringLiteral("Последняя продажа ") + BuyerName);
  std::vector<TBzElem*> v = Items();
  try {
    goods::ShowLastSales(v, buyer);
  } catch (const std::exception& e) {
    MesError(QString::fromStdString(e.what()));
  }
  StGInfo->GridRefresh();
}

void TFormFastInfo::HideLastSales() {
  StGInfo->SetColCount(10);
  // Clears the texts as well as the column, so one buyer's sales cannot appear under the next
  // buyer's heading.
  for (TBzElem* e : Items()) e->ClearInfo();
  StGInfo->GridRefresh();
}

// Finds the first row whose shown name starts with the typed text, ignoring case, and searches
// from the top on each key. The text gathered so far stands in the column heading.
bool TFormFastInfo::TypeFind(QChar ch) {
  const ushort u = ch.unicode();
  const bool set = (u < 128 && (ch.isLetterOrNumber() || QStringLiteral(" (),-./\"").contains(ch))) ||
                   (u >= 0x0410 && u <= 0x044F);
  // With "мол" gathered, "о" searches for "моло", and backspace (code 8) goes back to "мо". A
  // character outside the set gives an empty text, which ends the search.
  const QString t = set ? StFind + ch : (u == 8 ? StFind.left(std::max<qsizetype>(0, StFind.size() - 1)) : QString());
  if (t.isEmpty()) {
    StFind.clear();
    StGInfo->SetCells(1, 0, QStringLiteral("Наименование"));
    return true;
  }
  const QString up = t.toUpper();
  for (int i = 0; i < StGInfo->Count(); ++i) {
    const TBzElem* e = Item(i);
    const QString key = globals().UseCode
                            ? QStringLiteral("%1 ").arg(static_cast<qint64>(std::trunc(e->b.model())), 6, 10, QLatin1Char('0')) + e->b.name()
                            : e->b.name();
    if (key.left(up.size()).toUpper() == up) {
      StGInfo->GoToInd(i);
      StFind = t;
      StGInfo->SetCells(1, 0, StFind);
      return true;
    }
  }
  // StFind is left as it was, so the character that found nothing is dropped and typing goes on
  // from the last match.
  QApplication::beep();
  return true;
}

void TFormFastInfo::Place(bool active) {
  const QWidget* m = TFormFundament::MainWindow();
  const QScreen* s = QGuiApplication::primaryScreen();
  const QRect scr = s ? s->geometry() : QRect(0, 0, 1024, 768);
  const int mh = m ? m->frameGeometry().height() : 0;
  // With a screen 1080 high and a main window of 130, the strip starts at 135 and is 900 high. Its
  // height does not fall below 50, and while inactive it is 10 pixels wide.
  setGeometry(0, mh + 5, active ? scr.width() : 10, std::max(50, scr.height() - mh - 50));
}

void TFormFastInfo::changeEvent(QEvent* e) {
  if (e->type() == QEvent::ActivationChange) Place(isActiveWindow());
  QWidget::changeEvent(e);
}

void TFormFastInfo::keyPressEvent(QKeyEvent* e) {
  if (e->key() == Qt::Key_Escape) {
    // Escape moves activation to the main window and keeps the strip open; losing activation then
    // narrows it through changeEvent.
    if (QWidget* m = TFormFundament::MainWindow()) m->activateWindow();
    return;
  }
  QWidget::keyPressEvent(e);
}

}  // namespace lmw::goods
