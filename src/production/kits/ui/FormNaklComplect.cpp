/*
 * Puts the kit invoice on screen: the cash invoice window is given a kit core, its grid and menu
 * are rewired to that core, and a dialog collects the product, attributes and quantity of a new
 * kit. The dialog only fills Result; MenuInsClick passes it to AddKit and then refreshes the grid
 * and status bar. The grid hooks hold a reference to the core, so the core has to outlive their
 * use.
 */
#include "production/kits/ui/FormNaklComplect.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLayout>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include "base/Globals.h"
#include "common/StGCollect.h"
#include "common/ui/NamedListFill.h"
#include "common/ui/StGGrid.h"
#include "model/goods/BzElem.h"
#include "production/recipes/FoodList.h"
#include "production/ui/LineMenu.h"
#include "store/NamedLists.h"
#include "store/lock/FlatStoreLock.h"

namespace lmw {

namespace {
// The base window builds its core through this factory. Kit() casts that core to TNaklComplect
// without a check, so the factory must keep returning this type.
TFormNakl::CoreFactory kitCore() {
  return [](const QString& name, TStGCollect* baza, TStGCollect* body) -> std::unique_ptr<TNakl> {
    return std::make_unique<TNaklComplect>(name, baza, body);
  };
}
}  // namespace

// ---- The kit dialog ----

TFormNewComplect::TFormNewComplect(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("FormNewComplect"));
  setWindowTitle(QStringLiteral("Добавление комплекта"));
  auto* l = new QVBoxLayout(this);
  auto* f = new QFormLayout;
  const auto combo = [&](QComboBox*& c, const char* name, const QString& label) {
    c = new QComboBox(this);
    c->setObjectName(QLatin1String(name));
    f->addRow(label, c);
  };
  combo(ComBoxName, "ComBoxName", QStringLiteral("Наименование"));
  combo(ComBoxSize, "ComBoxSize", QStringLiteral("Размер (толщина)"));
  combo(ComBoxColor, "ComBoxColor", QStringLiteral("Цвет"));
  combo(ComBoxArt2, "ComBoxArt2", QStringLiteral("Артикул 1"));
  combo(ComBoxArt3, "ComBoxArt3", QStringLiteral("Артикул 2"));
  EdKol = new QLineEdit(QStringLiteral("1"), this);
  EdKol->setObjectName(QStringLiteral("EdKol"));
  f->addRow(QStringLiteral("Количество"), EdKol);
  l->addLayout(f);
  auto* b = new QHBoxLayout;
  ButSave = new QPushButton(QStringLiteral("Сохранить"), this);
  ButSave->setObjectName(QStringLiteral("ButSave"));
  ButNotSave = new QPushButton(QStringLiteral("Не сохранять"), this);
  ButNotSave->setObjectName(QStringLiteral("ButNotSave"));
  b->addStretch();
  b->addWidget(ButSave);
  b->addWidget(ButNotSave);
  l->addLayout(b);
  // Result is filled before accept, so it is ready when exec returns to the caller.
  connect(ButSave, &QPushButton::clicked, this, [this] {
    ButSaveClick();
    accept();
  });
  connect(ButNotSave, &QPushButton::clicked, this, [this] { reject(); });
  // The lock is released once the records are read, before the dialog is shown.
  std::vector<TFoodList> recs;
  {
    FlatStoreLockerIfFree lock(FlatLockRead);
    recs = ReadFoodList();
  }
  for (const TFoodList& r : recs) {
    // products_ and the items of ComBoxName grow together, so the combo index is also the index of
    // the record. Sorting or filtering one alone would pick the wrong product.
    products_.push_back(TBzElem::Create08(r).b);
    ComBoxName->addItem(r.Name().trimmed());
  }
  if (ComBoxName->count() > 0) ComBoxName->setCurrentIndex(0);
  const NamedLists& n = namedLists();
  const std::pair<QComboBox*, const TGrupNameList*> lists[] = {
      {ComBoxSize, &n.SizeNames}, {ComBoxColor, &n.ColorNames}, {ComBoxArt2, &n.Art1Names}, {ComBoxArt3, &n.Art2Names}};
  for (const auto& [box, list] : lists) {
    FillComboGrupTrim(box, *list, QString());
    if (box->count() > 0) box->setCurrentIndex(0);
  }
}

// Starts from a copy of the chosen product's record, or an empty one when nothing is selected, and
// writes the attributes over it. A typed 2,5 is read as 2.5, and a text that is no number gives
// quantity 0.
void TFormNewComplect::ButSaveClick() {
  const int i = ComBoxName->currentIndex();
  Result = i >= 0 && i < static_cast<int>(products_.size()) ? products_[static_cast<size_t>(i)] : Baz();
  QString t = EdKol->text().trimmed();
  t.replace(QLatin1Char(','), QLatin1Char('.'));
  bool ok = false;
  const double v = t.toDouble(&ok);
  Result.setKl(ok ? v : 0);
  Result.setSize_code(GetComboKod(ComBoxSize));
  Result.setColor_code(GetComboKod(ComBoxColor));
  Result.setArt2(static_cast<uint8_t>(GetComboKod(ComBoxArt2)));
  Result.setArt3(static_cast<uint8_t>(GetComboKod(ComBoxArt3)));
}

// ---- The window ----

TFormNaklComplect::TFormNaklComplect(QWidget* parent) : TFormNaklNal(parent, QStringLiteral("FormNaklComplect"), kitCore()) {
  setWindowTitle(QStringLiteral("Расходные накладные (комплектация)"));
  TNaklComplect& k = Kit();
  // The page is hidden, not removed, so the base can go on using it; the core's BazaSheetExit does
  // nothing.
  PCDoc->setTabVisible(PCDoc->indexOf(BazaSheet), false);
  // Price and sum wide enough for thousands; the base's other columns say
  // nothing of kits.
  StGBody->SetColWidth(3, 90);
  StGBody->SetColWidth(4, 100);
  for (int c = 5; c < StGBody->ColCount(); ++c) StGBody->setColumnHidden(c, true);
  // The core pads its texts to a fixed width, and the trim takes that off for the cell.
  StGBody->AsStringXE = [&k](TStGCollect*, int c, int r) { return k.StGBodyAsStringKit(c, r).trimmed(); };
  StGBody->AsColorXE = [&k](TStGCollect*, int, int r) { return k.StGBodyAsColorKit(r); };
  StGBody->TestEdit = [&k](TStGCollect*, int c, int r) { return k.StGBodyTestEdit(c, r); };
  // The refresh also follows a refused entry, so the cell shows the stored value again.
  StGBody->InGrid = [this, &k](QObject*, int c, int r, const QString& st) {
    k.StGBodyInGrid(c, r, st);
    StGBody->GridRefresh();
    StatusBarRefresh();
  };
  // The kit lines' own menu in place of the sales invoice's.
  disconnect(StGBody, &QWidget::customContextMenuRequested, nullptr, nullptr);
  // Attached only after the disconnect above, which drops all connections of that signal and would
  // take the new menu's with them.
  PMenuBody = AddInsDelMenu(this, StGBody, MenuIns, MenuDel);
  connect(MenuIns, &QAction::triggered, this, [this] { MenuInsClick(); });
  connect(MenuDel, &QAction::triggered, this, [this, &k] {
    k.MenuDelClick(StGBody->SelInd());
    StGBody->GridRefresh();
    StatusBarRefresh();
  });
  CBoxVid = new QCheckBox(QStringLiteral("Развернутый вид"), CBoxRC->parentWidget());
  CBoxVid->setObjectName(QStringLiteral("CBoxVid"));
  if (auto* l = CBoxRC->parentWidget()->layout()) l->addWidget(CBoxVid);
  // Only the print page depends on this flag, so it is entered anew if it is showing; otherwise
  // the choice waits in Expanded for the next print.
  connect(CBoxVid, &QCheckBox::clicked, this, [this, &k](bool on) {
    k.Expanded = on;
    if (PCDoc->currentWidget() == PrintSheet) PageEntered(PCDoc->currentIndex());
  });
  // The base constructor could not reach the override below, and the menu actions did not exist
  // then, so status 0 is applied here to start with both disabled.
  ApplyButtonStatus(0);
  RefreshGrids();
}

bool TFormNaklComplect::MenuInsClick() {
  TNaklComplect& k = Kit();
  if (!k.FEdit) return false;
  TFormNewComplect d(this);
  if (d.exec() != QDialog::Accepted) return false;
  // Result lives in the dialog object, which stays alive until this function returns, so the
  // reference is valid for the AddKit call.
  const Baz& b = d.Result;
  const bool added = k.AddKit(b.size_code(), b.color_code(), b.model(), b.art2(), b.art3(), b.p_c(), b.kl());
  StGBody->GridRefresh();
  StatusBarRefresh();
  return added;
}

void TFormNaklComplect::ApplyButtonStatus(int status) {
  TFormNaklNal::ApplyButtonStatus(status);
  // The actions are null until the constructor has made the menu. Only status 1, the one Red sets
  // for editing, enables them.
  if (MenuIns) MenuIns->setEnabled(status == 1);
  if (MenuDel) MenuDel->setEnabled(status == 1);
}

}  // namespace lmw
