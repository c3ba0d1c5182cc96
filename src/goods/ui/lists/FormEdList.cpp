/*
 * Edits the named lists of the goods and documents with one window class. A table of definitions
 * gives each list its captions, its table in NamedLists and its kind; the constructor turns the
 * kind and the global switches into columns and menu items. SetData copies the lists into grid
 * items, edits change only those copies, and SaveData writes them back by code. Selecting a cell
 * sets FEdit, which decides whether a double click opens the cell editor, and InGrid puts the
 * typed text into the item. Column numbers tie the widths, headers, cellText, editable and InGrid
 * together, so a column must be moved in all of them.
 */
#include "goods/ui/lists/FormEdList.h"
#include "goods/GoodsDbValues.h"
#include "goods/GoodsStorage.h"

#include <climits>
#include <stdexcept>

#include "base/Globals.h"
#include "base/NumberText.h"
#include "common/FileCopy.h"
#include "goods/NamedListPrint.h"
#include "goods/NamedListSave.h"
#include "platform/fs/Path.h"
#include "shell/WindowRegistry.h"

namespace lmw::goods {

namespace {

using K = ListEditorKind;
constexpr const char16_t* kName = u"        Наименование";
constexpr const char16_t* kGroupAkt = u"Сделать группу активной / не активной";
constexpr const char16_t* kTypeAkt = u"Сделать тип активным / не активным";
constexpr const char16_t* kAkt = u"Сделать активным / не активным";

// Takes null because a definition may leave out the second caption or the print title.
QString text(const char16_t* s) { return s ? QString::fromUtf16(s) : QString(); }

// The value table's code of the forwarders' priorities.
constexpr int32_t kPriorityCode = 4001;

// Seven characters, one decimal unless whole, blank for none.
QString bonusText(double v) {
  // The cast drops the fraction, so 12.0 equals its cast and gives "12", while 2.5 differs from 2
  // and gives "2.5"; both are then padded on the left to seven characters.
  if (v == 0) return {};
  const bool whole = v == static_cast<double>(static_cast<qint64>(v));
  return QString::number(v, 'f', whole ? 0 : 1).rightJustified(7);
}

// The index is the item's place in the grid, not its code. While sets are in use, the first name
// of a list marked fixedFirst cannot be edited.
bool complectFixed(const ListEditorDef& d, int index) { return d.fixedFirst && globals().OptUseComplect && index == 0; }

}  // namespace

const std::vector<ListEditorDef>& ListEditorDefs() {
  // Built once on the first call and constant afterwards, so the pointers that ListEditorDefOf
  // returns into it stay valid. The table is held as a pointer to member, which lets SetData and
  // SaveData reach any list through the same expression.
  static const std::vector<ListEditorDef> defs = {
      {"TFormEdGrT", &NamedLists::GrupNames, u"Список товарных групп", nullptr, K::Groups, kName, kGroupAkt, false,
       "grup.txt", u" Список товарных групп "},
      {"TFormEdGrT2", &NamedLists::FacetNames, u"Список фасетов/брендов", u"Список производителей", K::Facets, kName,
       kGroupAkt, false, "grup2.txt", u" Список фасетов "},
      {"TFormEdArt2", &NamedLists::Art1Names, u"Список артикулов 1", nullptr, K::Plain, kName, kGroupAkt, true,
       "art2.txt", u" Список артикулов 1"},
      {"TFormEdArt3", &NamedLists::Art2Names, u"Список артикулов 2", nullptr, K::Plain, kName, kGroupAkt, true,
       "art3.txt", u" Список артикулов 2 "},
      {"TFormEdProv", &NamedLists::ProvNames, u"Список типов документов", nullptr, K::Types, kName, kTypeAkt, false},
      {"TFormEdAcT", &NamedLists::ActNames, u"Список типов оплаты", nullptr, K::Types, kName, kTypeAkt, false},
      {"TFormEditSek", &NamedLists::SekNames, u"Список секций", nullptr, K::Plain, kName,
       u"Сделать секцию активной / не активной", false, "sek.txt", u" Список секций "},
      {"TFormEditSize", &NamedLists::SizeNames, u"Список размеров", nullptr, K::Plain, kName,
       u"Сделать размер активным / не активным", true},
      {"TFormEditColor", &NamedLists::ColorNames, u"Список цветов", nullptr, K::Plain, kName, kAkt, true},
      {"TFormEditCar", &NamedLists::CarNames, u"Список экспедиторов (машин)", nullptr, K::Cars, kName, kAkt, false},
      {"TFormEditMg", &NamedLists::ManagerNames, u"Список менеджеров (продавцов)", u"Список профилей деятельности",
       K::Plain, kName, kAkt, false},
      {"TFormEditCell", &NamedLists::CellNames, u"Список сот (районов)", u"Список магазинов", K::Plain, kName,
       u"Сделать соту активной / не активной", false},
      {"TFormEditNabor", &NamedLists::NabNames, u"Список кладовщиков (наборщиков)", nullptr, K::Plain, kName, kAkt,
       false},
      {"TFormEditTTorg", &NamedLists::TTNames, u"Список типов покупателей", nullptr, K::Plain, u" Тип торговой точки",
       kAkt, false},
      {"TFormEditNetName", &NamedLists::NetNames, u"Список торговых сетей", nullptr, K::Plain,
       u" Наименование торговой сети", kAkt, false},
      // The client and goods classification lists.
      {"TFormEdGrT3", &NamedLists::ClusterNames, u"Список товарных кластеров", nullptr, K::Plain, kName, kAkt, false,
       "grup2.txt", u" Список товарных кластеров "},
      {"TFormEdChanName", &NamedLists::ChanNames, u"Список каналов сбыта", nullptr, K::Plain, kName, kAkt, false,
       "grup3.txt", u" Список каналов сбыта "},
      {"TFormEdTeam", &NamedLists::TeamNames, u"Список команд по продажам", nullptr, K::Plain, kName, kAkt, false,
       "grup5.txt", u" Список команд по продажам "},
  };
  return defs;
}

// The class name must match exactly, case included; an unknown one gives null, which the caller
// has to check.
const ListEditorDef* ListEditorDefOf(const QString& cls) {
  for (const ListEditorDef& d : ListEditorDefs())
    if (cls == QLatin1String(d.cls)) return &d;
  return nullptr;
}

// The kind and the settings are read into flags once, here. Columns are created from the same
// flags, so a setting changed later does not alter an open window's layout.
TFormEdList::TFormEdList(const ListEditorDef& def, QWidget* parent)
    : TFormEditStandart(parent), def_(def),       groups_(def.kind == K::Groups),
      facets_(def.kind == K::Facets),
      priority_(def.kind == K::Cars && globals().ConfigCode == QLatin1String("Varnet")),
      bonus_(def.kind == K::Groups && GroupBonusesKept()) {
  // Drops the leading T: "TFormEdGrT" becomes "FormEdGrT".
  setObjectName(QString::fromLatin1(def.cls).mid(1));
  const bool alt = facets_ && globals().FlagUseMaxSale;
  setWindowTitle(text(alt ? def.altCaption : def.caption));
  SetFind.reset();  // typing never searches in these lists
  std::vector<int> widths;
  switch (def.kind) {
    case K::Types: widths = {45, 214, 64}; break;
    case K::Plain: widths = {45, 214, 50}; break;
    case K::Cars: widths = priority_ ? std::vector<int>{45, 214, 50, 50} : std::vector<int>{45, 214, 50}; break;
    case K::Groups:
      widths = bonus_ ? std::vector<int>{45, 220, 50, 50, 150, 80} : std::vector<int>{45, 220, 50, 50, 150};
      break;
    case K::Facets:
      widths = globals().FlagUseMaxSale ? std::vector<int>{45, 220, 50, 150, 150, 150} : std::vector<int>{45, 220, 50};
      break;
  }
  // The number of widths is the number of columns. The facets get six with FlagUseMaxSale and
  // three without, and headers looks at this count before it writes the legal details.
  StGEdit->SetColCount(static_cast<int>(widths.size()));
  for (size_t c = 0; c < widths.size(); ++c) StGEdit->SetColWidth(static_cast<int>(c), widths[c]);
  StGEdit->BindTexts<TGrElem>([this](const TGrElem& e, int col, int) { return cellText(e, col); });
  StGEdit->BindCompare<TGrElem>([this](const TGrElem& a, const TGrElem& b) {
    // Sorted by code unless FSortNom is on. By number, an inactive item (-1) counts as INT_MAX and
    // goes to the end: numbers 3, -1, 1 come out as 1, 3, -1.
    auto key = [this](const TGrElem& e) -> qint64 {
      if (!FSortNom) return e.RecGr.Kod();
      return e.RecGr.Nom() == -1 ? INT_MAX : e.RecGr.Nom();
    };
    // Never equal: an item goes after those with its key, so ties keep
    // their order and none is refused.
    return key(a) > key(b) ? 1 : -1;
  });
  StGEdit->OnSelectCell = [this](int acol, int arow) { selectCell(acol, arow); };
  // The cell text is trimmed because codes, numbers and bonuses are padded with blanks for
  // display. In a cell that is not editable only column 2 reacts, switching the item on or off.
  StGEdit->OnDblClick = [this] {
    if (FEdit)
      OpenGEdit(StGEdit->Cells(StGEdit->Col(), StGEdit->Row()).trimmed(), false);
    else if (StGEdit->Col() == 2)
      ChAkt();
  };
  PMenu = new QMenu(this);
  MenuAkt = PMenu->addAction(text(def.aktItem));
  MenuAkt->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_A));
  connect(MenuAkt, &QAction::triggered, this, [this] { ChAkt(); });
  if (groups_) {
    MenuSort = PMenu->addAction(QStringLiteral("Сортировка по номерам"));
    MenuSort->setCheckable(true);
    MenuSort->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
    connect(MenuSort, &QAction::toggled, this, [this](bool on) { MenuSortClick(on); });
  }
  if (def.printFile) {
    MenuPrint = PMenu->addAction(QStringLiteral("Печать списка"));
    connect(MenuPrint, &QAction::triggered, this, [this] { MenuPrintClick(); });
  }
  // Actions that sit only in a popup menu do not get their shortcuts from the window, so each is
  // added to the form too, working while the focus is in the form or its children. The cluster
  // items come later, have no shortcuts and stay out of this loop.
  for (QAction* a : PMenu->actions()) {
    a->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    addAction(a);
  }
  StGEdit->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(StGEdit, &QWidget::customContextMenuRequested, this,
          [this](const QPoint& p) { PMenu->popup(StGEdit->viewport()->mapToGlobal(p)); });
  // Comes last, when the columns, cell texts, order and menu are in place. At this point virtual
  // calls also reach this class's overrides, which they would not from the base constructor.
  FormCreate();
}

void TFormEdList::mouseDoubleClickEvent(QMouseEvent* e) {
  // The payment types take a double click beside the grid as one on it.
  if (def_.table == &NamedLists::ActNames && StGEdit->OnDblClick) StGEdit->OnDblClick();
  TFormEditStandart::mouseDoubleClickEvent(e);
}

bool TFormEdList::UseBlock() { return goodsStorage().listEditorsLock(); }

void TFormEdList::showEvent(QShowEvent* e) {
  TFormEditStandart::showEvent(e);
  // The facets chose their second caption in the constructor by FlagUseMaxSale; the other lists
  // that have one take it here by UseOptCen.
  if (def_.altCaption && !facets_ && globals().UseOptCen) setWindowTitle(text(def_.altCaption));
  headers();
  // The window may be shown more than once. The "(нет)" item is added even when no cluster has a
  // name, so a filled ClusterItems means the menu is complete and nothing is added twice.
  if (groups_ && ClusterItems.isEmpty()) addClusterItems();
}

void TFormEdList::headers() {
  StGEdit->SetCells(0, 0, QStringLiteral("Код"));
  StGEdit->SetCells(1, 0, text(def_.nameHeader));
  StGEdit->SetCells(2, 0, def_.kind == K::Types ? QString() : QStringLiteral("Вкл/Выкл"));
  if (groups_) {
    StGEdit->SetCells(3, 0, QStringLiteral("Номер"));
    StGEdit->SetCells(4, 0, QStringLiteral("   Кластер"));
    if (bonus_) StGEdit->SetCells(5, 0, QStringLiteral("Бонус"));
  }
  if (priority_) StGEdit->SetCells(3, 0, QStringLiteral("Приоритет"));
  // The facets have these columns only with FlagUseMaxSale; otherwise the grid ends at column 2.
  if (facets_ && StGEdit->ColCount() > 3) {
    StGEdit->SetCells(3, 0, QStringLiteral("  ИНН"));
    StGEdit->SetCells(4, 0, QStringLiteral("  КПП"));
    StGEdit->SetCells(5, 0, QStringLiteral("  Адрес"));
  }
}

void TFormEdList::addClusterItems() {
  PMenu->addSeparator();
  // The code is captured by value, since the lambda runs long after the loop variable is gone.
  auto add = [this](const QString& caption, int code) {
    QAction* a = PMenu->addAction(caption);
    connect(a, &QAction::triggered, this, [this, code] { MenuClusterClick(code); });
    ClusterItems << a;
  };
  add(QStringLiteral("(нет)"), 0);
  const TGrupNameList& clusters = namedLists().ClusterNames;
  // Cluster codes start at 1 and table places at 0, so code 7 is read from place 6. Inactive and
  // nameless clusters are not offered.
  for (int n = 1; n <= 200; ++n) {
    const TGrupName& c = clusters[static_cast<size_t>(n - 1)];
    if (c.Nom() > 0 && !c.Name().trimmed().isEmpty()) add(c.Name(), n);
  }
}

QString TFormEdList::cellText(const TGrElem& e, int col) const {
  switch (col) {
    case 0: return QString::number(e.RecGr.Kod()).rightJustified(5);
    // Groups show and edit the long name; the short one in RecGr is derived from it on saving.
    case 1: return groups_ ? e.RecGrLong.Name() : e.RecGr.Name();
    case 2: return e.RecGr.Nom() >= 1 ? QStringLiteral("Акт.") : QStringLiteral("Неакт.");
    default: break;
  }
  // Numbers below 1, the inactive mark -1 among them, show as blank.
  if (groups_ && col == 3) return e.RecGr.Nom() >= 1 ? QString::number(e.RecGr.Nom()).rightJustified(5) : QString();
  if (groups_ && col == 4)
    return e.ClusterCode >= 1 && e.ClusterCode <= 200 ? ClusterNameStr(e.ClusterCode) : QString();
  if (priority_ && col == 3) return QString::number(e.OrderKod);
  if (bonus_ && col == 5) return bonusText(e.Bonus);
  if (facets_ && col == 3) return e.RecINN.StINN();
  if (facets_ && col == 4) return e.RecINN.StKPP();
  if (facets_ && col == 5) return e.RecINN.StAdres();
  return {};
}

bool TFormEdList::editable(int col, int index) const {
  if (col == 1) return !complectFixed(def_, index);
  // A group's number can be typed only while the list is sorted by numbers.
  if (groups_ && col == 3) return FSortNom;
  if (priority_ && col == 3) return true;
  if (bonus_ && col == 5) return true;
  // Nothing keeps the legal details in SQL mode: they are shown, not edited.
  if (facets_ && col >= 3 && col <= 5) return goodsStorage().keepsFacetDetails();
  return false;
}

// The grid row counts the header, the item index does not: with one fixed row, grid row 1 is item
// 0.
void TFormEdList::selectCell(int acol, int arow) { FEdit = editable(acol, arow - StGEdit->FixedRows()); }

void TFormEdList::SetData() {
  // Emptying the grid first keeps a repeated load from doubling the rows.
  StGEdit->FreeAll();
  NamedLists& l = namedLists();
  const TGrupNameList& table = l.*def_.table;
  for (size_t i = 0; i < table.size(); ++i) {
    TGrElem e;
    if (groups_) {
      e = TGrElem::CreateNew(l.GrupNamesLong[i], l.ClusterOfGrup[i]);
    } else if (facets_) {
      e = TGrElem::CreateNew(table[i], l.FacetINN[i]);
    }
    // Set for every kind, after CreateNew: the code, number and short name come from the list's
    // own table.
    e.RecGr = table[i];
    // The bonus is looked up by place plus one, which is the entry's code, and SaveData stores it
    // under the code.
    if (bonus_) e.Bonus = LoadGroupBonus(static_cast<int32_t>(i + 1));
    // Nothing stored reads as 0: such a forwarder comes last.
    if (priority_) {
      const int32_t p = LoadGoodsInfoInt(kPriorityCode, QString::number(i + 1));
      // A 0 typed by the operator is therefore shown as 99 after the next load.
      e.OrderKod = p == 0 ? 99 : p;
    }
    // The grid owns this copy. NamedLists keeps its old values until SaveData runs.
    StGEdit->Insert(std::make_unique<TGrElem>(e));
  }
}

void TFormEdList::SaveData() {
  if (priority_)
    for (int i = 0; i < StGEdit->Count(); ++i)
      SaveGoodsInfoInt(kPriorityCode, QString::number(Item(i)->RecGr.Kod()), Item(i)->OrderKod);
  NamedLists& l = namedLists();
  TGrupNameList& table = l.*def_.table;
  // Rows may be sorted by number, so each item goes back to the place its code gives, not its row:
  // code 7 is written to place 6 from any row.
  for (int i = 0; i < StGEdit->Count(); ++i) {
    TGrElem& e = *Item(i);
    const int kod = e.RecGr.Kod();
    // A code outside 1..200 has no place in the tables; raising here stops the save before
    // SaveNamedList stores the list.
    if (kod < 1 || kod > 200) throw std::out_of_range("Ошибка диапазона");
    const size_t at = static_cast<size_t>(kod - 1);
    if (groups_) {
      // The short name is the first 40 characters of the long one. The code and number are copied
      // the other way, because ChAkt and InGrid change them only in RecGr.
      e.RecGr.setName(e.RecGrLong.Name().left(40));
      e.RecGrLong.setKod(e.RecGr.Kod());
      e.RecGrLong.setNom(e.RecGr.Nom());
      l.GrupNamesLong[at] = e.RecGrLong;
      l.ClusterOfGrup[at] = e.ClusterCode;
    }
    if (facets_) l.FacetINN[at] = e.RecINN;
    table[at] = e.RecGr;
  }
  // Has to follow the loop: it is given only which table to store, so the edits must already be in
  // it. Priorities and bonuses are stored by their own calls.
  SaveNamedList(def_.table);
  if (bonus_)
    for (int i = 0; i < StGEdit->Count(); ++i)
      SaveGroupBonus(Item(i)->RecGr.Kod(), Item(i)->Bonus);
}

void TFormEdList::InGrid(int acol, int arow) {
  // Here the row is an item index from 0, without the header that selectCell has to subtract.
  if (arow < 0 || arow >= StGEdit->Count()) return;
  TGrElem& e = *Item(arow);
  const QString t = GEditText();
  if (acol == 1) {
    if (groups_)
      e.RecGrLong.setName(t.left(250));
    else
      e.RecGr.setName(t.left(40));
  } else if (groups_ && acol == 3) {
    int32_t nom = 0;
    if (!ReadWholeNumber(t, nom)) return;  // not a number: it stays
    e.RecGr.setNom(nom);
    // The number is the sort key, so the item has to be placed anew. The row may then hold another
    // item.
    StGEdit->ReInsert();
    StGEdit->GridRefresh();
  } else if (bonus_ && acol == 5) {
    bool ok = false;
    // A decimal comma is accepted: "2,5" is read as 2.5. Empty text is not a number and keeps the
    // old bonus, so a bonus is removed by typing 0.
    const double v = QString(t).replace(QLatin1Char(','), QLatin1Char('.')).trimmed().toDouble(&ok);
    if (ok) e.Bonus = v;  // not a number: it stays
  } else if (priority_ && acol == 3) {
    int32_t p = 0;
    if (ReadWholeNumber(t, p)) e.OrderKod = p;  // not a number: it stays
  } else if (facets_ && acol == 3) {
    e.RecINN.setStINN(t.left(30));
  } else if (facets_ && acol == 4) {
    e.RecINN.setStKPP(t.left(30));
  } else if (facets_ && acol == 5) {
    e.RecINN.setStAdres(t.left(150));
  }
}

void TFormEdList::ChAkt() {
  const int i = SelectedIndex();
  if (i < 0 || i >= StGEdit->Count()) return;
  TGrupName& r = Item(i)->RecGr;
  // Being inactive is stored as number -1, which overwrites the old number. Code 12 with number 3
  // becomes -1 and, switched on again, gets number 12.
  r.setNom(r.Nom() == -1 ? r.Kod() : -1);
  StGEdit->GridRefresh();
}

// Returns the path of the written file, or empty text for a list that has no print file. The rows
// follow the grid's current order, and items numbered -1 are left out.
QString TFormEdList::MenuPrintClick() {
  if (!def_.printFile) return {};
  std::vector<std::pair<int, QString>> rows;
  for (int i = 0; i < StGEdit->Count(); ++i) {
    const TGrElem& e = *Item(i);
    if (e.RecGr.Nom() >= 0) rows.emplace_back(e.RecGr.Kod(), groups_ ? e.RecGrLong.Name() : e.RecGr.Name());
  }
  const QString path = fs::joinPath(globals().DirTemp, QString::fromLatin1(def_.printFile));
  WriteFileReplacing(path, NamedListPrintText(text(def_.printTitle), rows));
  QObject* editor = shell::windowRegistry().create({QStringLiteral("TEditForm"), 15, QString(), this, {path}});
  // When no editor window could be created, the file is still written and its path returned.
  if (editor) shell::ShowWindowModal(editor);
  return path;
}

void TFormEdList::MenuSortClick(bool on) {
  // Setting the check mark emits toggled, which calls this method again; by then the mark equals
  // the argument, so the nesting ends there. A click in the menu arrives with the mark already
  // set.
  if (MenuSort && MenuSort->isChecked() != on) MenuSort->setChecked(on);
  FSortNom = on;
  StGEdit->ReInsert();
  StGEdit->GridRefresh();
  // FEdit is otherwise renewed only when a cell is selected. With the cursor already in the number
  // column, it would keep the answer of the previous order.
  if (StGEdit->Col() == 3) FEdit = on;
}

void TFormEdList::MenuClusterClick(int code) {
  const int i = SelectedIndex();
  if (i < 0 || i >= StGEdit->Count()) return;
  // Code 0, the "(нет)" item, takes the group out of its cluster: cellText then shows a blank. The
  // choice reaches ClusterOfGrup when SaveData runs.
  Item(i)->ClusterCode = code;
  StGEdit->GridRefresh();
}

}  // namespace lmw::goods
