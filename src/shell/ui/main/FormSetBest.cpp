#include "shell/ui/main/FormSetBest.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "base/Globals.h"
#include "base/messages/MessageCatalog.h"
#include "common/ui/windows/SmallDialogs.h"

namespace lmw::shell {

namespace {

constexpr int kNameRole = Qt::UserRole + 1;

void addEntry(QListWidget* list, const QString& caption, const QString& name) {
  auto* it = new QListWidgetItem(caption, list);
  it->setData(kNameRole, name);
}

int firstSelected(const QListWidget* list) {
  for (int i = 0; i < list->count(); ++i)
    if (list->item(i)->isSelected()) return i;
  return -1;
}

void selectOnly(QListWidget* list, int row) {
  list->clearSelection();
  if (row >= 0 && row < list->count()) {
    list->item(row)->setSelected(true);
    list->setCurrentRow(row, QItemSelectionModel::Current);
  }
}

}  // namespace

TFormSetBest::TFormSetBest(QWidget* parent) : TFormFundament(parent) {
  setWindowTitle(QStringLiteral("Настройка меню \"Избранное\""));
  SrcList = new QListWidget(this);
  DstList = new QListWidget(this);
  for (QListWidget* l : {SrcList, DstList}) l->setSelectionMode(QAbstractItemView::ExtendedSelection);
  auto button = [this](const QString& t) { return new QPushButton(t, this); };
  IncludeBtn = button(QStringLiteral(">"));
  IncAllBtn = button(QStringLiteral(">>"));
  ExcludeBtn = button(QStringLiteral("<"));
  ExcAllBtn = button(QStringLiteral("<<"));
  SBUp = button(QStringLiteral("↑"));
  SBDown = button(QStringLiteral("↓"));
  OKBtn = button(QStringLiteral("Сохранить"));
  CancelBtn = button(QStringLiteral("Выход"));
  HelpBtn = button(QStringLiteral("Помощь"));
  OKBtn->setDefault(true);
  auto* g = new QGridLayout;
  g->addWidget(new QLabel(QStringLiteral("Основное меню"), this), 0, 0);
  g->addWidget(new QLabel(QStringLiteral("Избранное"), this), 0, 2);
  g->addWidget(SrcList, 1, 0);
  auto* mid = new QVBoxLayout;
  for (QPushButton* b : {IncludeBtn, IncAllBtn, ExcludeBtn, ExcAllBtn}) mid->addWidget(b);
  mid->addStretch();
  g->addLayout(mid, 1, 1);
  g->addWidget(DstList, 1, 2);
  auto* arrows = new QVBoxLayout;
  arrows->addWidget(SBUp);
  arrows->addWidget(SBDown);
  arrows->addStretch();
  g->addLayout(arrows, 1, 3);
  auto* bottom = new QHBoxLayout;
  bottom->addStretch();
  for (QPushButton* b : {OKBtn, CancelBtn, HelpBtn}) bottom->addWidget(b);
  auto* l = new QVBoxLayout(this);
  l->addLayout(g, 1);
  l->addLayout(bottom);
  resize(640, 440);
  connect(IncludeBtn, &QPushButton::clicked, this, [this] { IncludeBtnClick(); });
  connect(IncAllBtn, &QPushButton::clicked, this, [this] { IncAllBtnClick(); });
  connect(ExcludeBtn, &QPushButton::clicked, this, [this] { ExcludeBtnClick(); });
  connect(ExcAllBtn, &QPushButton::clicked, this, [this] { ExcAllBtnClick(); });
  connect(SBUp, &QPushButton::clicked, this, [this] { SBUpClick(); });
  connect(SBDown, &QPushButton::clicked, this, [this] { SBDownClick(); });
  connect(OKBtn, &QPushButton::clicked, this, [this] { OKBtnClick(); });
  connect(CancelBtn, &QPushButton::clicked, this, [this] { done(mrCancel); });
  FormShow();
  FormCreate();
}

void TFormSetBest::FormShow() {
  SrcList->clear();
  DstList->clear();
  try {
    const FavouriteChoice c = ReadFavourites(FavouriteCandidates(MainMenuTree()), globals().CurOperCode);
    for (const FavouriteItem& it : c.main) addEntry(SrcList, it.caption, it.name);
    for (const FavouriteItem& it : c.favourites) addEntry(DstList, it.caption, it.name);
  } catch (const std::exception& e) {
    MesError(QString::fromUtf8(e.what()));
  }
  SetButtons();
}

void TFormSetBest::moveSelected(QListWidget* from, QListWidget* to) {
  const int first = firstSelected(from);
  for (int i = from->count() - 1; i >= 0; --i) {
    if (!from->item(i)->isSelected()) continue;
    QListWidgetItem* it = from->takeItem(i);
    it->setSelected(false);
    to->addItem(it);
  }
  // The entry now at the first selected place (the last one past the end).
  selectOnly(from, first < 0 ? 0 : std::min(first, from->count() - 1));
  SetButtons();
}

void TFormSetBest::moveAll(QListWidget* from, QListWidget* to) {
  while (from->count() > 0) {
    QListWidgetItem* it = from->takeItem(0);
    it->setSelected(false);
    to->addItem(it);
  }
  selectOnly(from, 0);
  SetButtons();
}

void TFormSetBest::shiftFirstSelected(int step) {
  const int i = firstSelected(DstList);
  const int j = i + step;
  if (i < 0 || j < 0 || j >= DstList->count()) return;
  QListWidgetItem* it = DstList->takeItem(i);
  DstList->insertItem(j, it);
  selectOnly(DstList, j);
}

void TFormSetBest::SetButtons() {
  const bool src = SrcList->count() > 0, dst = DstList->count() > 0;
  IncludeBtn->setEnabled(src);
  IncAllBtn->setEnabled(src);
  for (QPushButton* b : {ExcludeBtn, ExcAllBtn, SBUp, SBDown}) b->setEnabled(dst);
}

void TFormSetBest::OKBtnClick() {
  QList<FavouriteItem> chosen;
  for (int i = 0; i < DstList->count(); ++i)
    chosen.push_back({DstList->item(i)->data(kNameRole).toString(), DstList->item(i)->text(), i});
  try {
    WriteFavourites(chosen, globals().CurOperCode);
  } catch (const std::exception& e) {
    MesError(QString::fromUtf8(e.what()));
    return;
  }
  done(mrOk);
}

}  // namespace lmw::shell
