/*
 * Puts the portal's lists of groups, goods and buyers into grids and edits their records. Each
 * list window owns a Core object whose vector L matches the grid row for row, so the current row
 * serves as the index into L. Group names are edited in the cell and saved from the itemChanged
 * signal. Goods and buyers are edited in a modal dialog that works on a copy of the record; the
 * copy is saved and the list reloaded only when the dialog is accepted. After a reload the old row
 * number is selected again, limited to the rows that remain.
 */
#include "exchange/web/portal/ui/FormListSI.h"

#include <QCheckBox>
#include <algorithm>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "base/messages/MessageCatalog.h"
#include "clients/KlientDir.h"
#include "clients/ui/FormKlient.h"
#include "common/StGCollect.h"
#include "model/clients/KlElem.h"
#include "shell/WindowRegistry.h"

namespace lmw::web {

namespace {
// Shared grid setup for the list windows: whole-row, single selection, so currentRow alone
// identifies the record. Edit triggers are left to the caller, because the group list allows
// typing in cells and the other two do not.
QTableWidget* listGrid(QWidget* owner, const QStringList& heads) {
  auto* t = new QTableWidget(owner);
  t->setObjectName(QStringLiteral("StGList"));
  t->setColumnCount(int(heads.size()));
  t->setHorizontalHeaderLabels(heads);
  t->setSelectionBehavior(QAbstractItemView::SelectRows);
  t->setSelectionMode(QAbstractItemView::SingleSelection);
  t->verticalHeader()->hide();
  t->horizontalHeader()->setStretchLastSection(true);
  return t;
}

// Qt items are editable by default, so the flag is removed unless asked for. In the group list
// this keeps the number column fixed while the name column stays open to editing.
QTableWidgetItem* cell(const QString& text, bool editable = false) {
  auto* it = new QTableWidgetItem(text);
  if (!editable) it->setFlags(it->flags() & ~Qt::ItemIsEditable);
  return it;
}

QPushButton* addButton(QWidget* owner, QHBoxLayout* into, const QString& caption) {
  auto* b = new QPushButton(caption, owner);
  into->addWidget(b);
  return b;
}

// Selects the nearest row that exists. If row 4 was the last of five and has been deleted, the
// clamp to 0..3 selects row 3. An empty grid returns first, since clamping to an upper bound of -1
// would be undefined.
void selectRow(QTableWidget* t, int row) {
  if (t->rowCount() == 0) return;
  t->setCurrentCell(std::clamp(row, 0, t->rowCount() - 1), 1);
}
}  // namespace

// ---- TFormListSI ----

TFormListSI::TFormListSI(QWidget* parent, int32_t codeL) : TFormFundament(parent), Core(codeL) {
  setObjectName(QStringLiteral("FormListSI"));
  setWindowTitle(Core.Caption());
  resize(520, 560);
  auto* l = new QVBoxLayout(this);
  StGList = listGrid(this, {QStringLiteral("N"), QStringLiteral("Наименование")});
  StGList->setEditTriggers(QAbstractItemView::EditKeyPressed | QAbstractItemView::DoubleClicked);
  l->addWidget(StGList, 1);
  auto* b = new QHBoxLayout;
  ButEdit = addButton(this, b, QStringLiteral("Изменить"));
  ButDel = addButton(this, b, QStringLiteral("Удалить"));
  ButIns = addButton(this, b, QStringLiteral("Добавить"));
  b->addStretch(1);
  l->addLayout(b);
  connect(ButEdit, &QPushButton::clicked, this, [this] { ButEditClick(); });
  connect(ButDel, &QPushButton::clicked, this, [this] { ButDelClick(); });
  connect(ButIns, &QPushButton::clicked, this, [this] { ButInsClick(); });
  // Connected before the first LoadList, so filling_ has to keep the grid's own filling from being
  // taken for user edits. Only column 1 holds a name to save.
  connect(StGList, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* it) {
    if (filling_ || it->column() != 1) return;
    Core.SaveRec(size_t(it->row()), it->text());
    // The name is written back from the core so that the cell shows what L holds after the save.
    // Without the flag a changed text would fire itemChanged again and save a second time.
    filling_ = true;
    it->setText(Core.L[size_t(it->row())].Name);
    filling_ = false;
  });
  LoadList();
  FormCreate();
}

void TFormListSI::LoadList() {
  Core.LoadList();
  // Every setItem here can fire itemChanged, which would save each name just loaded. The flag is
  // cleared only after the last row is in place.
  filling_ = true;
  StGList->setRowCount(int(Core.L.size()));
  for (int i = 0; i < int(Core.L.size()); ++i) {
    StGList->setItem(i, 0, cell(QString::number(i + 1)));
    StGList->setItem(i, 1, cell(Core.L[size_t(i)].Name, true));
  }
  filling_ = false;
}

void TFormListSI::ButEditClick() {
  const int r = StGList->currentRow();
  if (r < 0) return;
  // Moves to the name column first, because the user may have clicked the number cell, which
  // cannot be edited.
  StGList->setCurrentCell(r, 1);
  StGList->editItem(StGList->item(r, 1));
}

void TFormListSI::ButInsClick() {
  // When the core refuses the insert, the grid is left untouched. Otherwise the new record is
  // taken from the end of L and one row is added for it without reloading; with 7 records after
  // the insert it becomes row 6 and shows number 7.
  if (!Core.InsertRec()) return;
  const int r = int(Core.L.size()) - 1;
  filling_ = true;
  StGList->setRowCount(r + 1);
  StGList->setItem(r, 0, cell(QString::number(r + 1)));
  StGList->setItem(r, 1, cell(Core.L.back().Name, true));
  filling_ = false;
  selectRow(StGList, r);
}

void TFormListSI::ButDelClick() {
  const int r = StGList->currentRow();
  if (Core.L.empty() || r < 0) return;
  if (!MesQuestionWarn(QStringLiteral("Удалить текущую запись без возможности восстановления ?"))) return;
  Core.DeleteRec(size_t(r));
  // Reloading renumbers the first column and brings the rows back in line with L before the
  // neighbouring row is selected.
  LoadList();
  selectRow(StGList, r);
}

// ---- TFormListGoodsSI ----

TFormListGoodsSI::TFormListGoodsSI(QWidget* parent) : TFormFundament(parent) {
  setObjectName(QStringLiteral("FormListGoodsSI"));
  setWindowTitle(QStringLiteral("Список товаров"));
  resize(1000, 600);
  auto* l = new QVBoxLayout(this);
  auto* f = new QHBoxLayout;
  f->addWidget(new QLabel(QStringLiteral("Поиск"), this));
  EdFind = new QLineEdit(this);
  f->addWidget(EdFind, 1);
  l->addLayout(f);
  StGList = listGrid(this, {QString(), QStringLiteral("     Наименование"), QStringLiteral("     Наименоание в интернете"),
                            QStringLiteral("Товарная группа"), QStringLiteral("Использовать"),
                            QStringLiteral("Остаток")});
  StGList->setEditTriggers(QAbstractItemView::NoEditTriggers);
  l->addWidget(StGList, 1);
  // Each change of the search text reloads the list with that text as the filter. EdFind and
  // StGList must both exist before the first LoadList, which reads from one and fills the other.
  connect(EdFind, &QLineEdit::textChanged, this, [this] { LoadList(); });
  connect(StGList, &QTableWidget::cellDoubleClicked, this, [this] { EditRec(); });
  LoadList();
  FormCreate();
}

void TFormListGoodsSI::LoadList() {
  const int keep = StGList->currentRow();
  Core.LoadList(EdFind->text());
  StGList->setRowCount(int(Core.L.size()));
  for (int i = 0; i < int(Core.L.size()); ++i)
    for (int c = 0; c < 6; ++c) {
      auto* it = cell(TListGoodsSI::Cell(Core.L[size_t(i)], c, size_t(i)));
      if (c == 5) it->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
      StGList->setItem(i, c, it);
    }
  if (keep >= 0) selectRow(StGList, keep);
}

void TFormListGoodsSI::EditRec() {
  const int r = StGList->currentRow();
  if (Core.L.empty() || r < 0) return;
  // The dialog holds a reference to this local copy, so rec must outlive it, and L does not change
  // while the dialog is open. After a save, LoadList brings the new values into L.
  TRecGood rec = Core.L[size_t(r)];
  auto* e = new TFormEditGoodsSI(this, rec);
  const bool ok = e->exec() == QDialog::Accepted;
  // Deleted by hand because the dialog switches off deletion on close.
  delete e;
  if (ok) {
    TListGoodsSI::SaveRec(rec);
    LoadList();
  }
  StGList->setFocus();
}

// ---- TFormEditGoodsSI ----

TFormEditGoodsSI::TFormEditGoodsSI(QWidget* parent, TRecGood& rec) : TFormFundament(parent), SelRec(rec) {
  setObjectName(QStringLiteral("FormEditGoodsSI"));
  setAttribute(Qt::WA_DeleteOnClose, false);  // the caller reads the record after it closes
  setWindowTitle(QStringLiteral("Информация о товаре"));
  resize(640, 420);
  auto* l = new QVBoxLayout(this);
  LabLocalName = new QLabel(SelRec.LocalName + QStringLiteral("   [") + QString::number(SelRec.Code) + QLatin1Char(']'),
                            this);
  l->addWidget(LabLocalName);
  l->addWidget(new QLabel(QStringLiteral("Наименование в интернете"), this));
  EdName = new QLineEdit(SelRec.Name, this);
  l->addWidget(EdName);
  l->addWidget(new QLabel(QStringLiteral("Товарная группа"), this));
  ComBoxGr = new QComboBox(this);
  Groups = TListGoodsSI::GroupChoices();
  int sel = 0;
  for (int i = 0; i < int(Groups.size()); ++i) {
    ComBoxGr->addItem(Groups[size_t(i)].Name, Groups[size_t(i)].Code);
    // The first group with the record's code wins: with codes 3, 5, 7, 5 and GrCode 5, sel becomes
    // 1 and the later 5 is passed over. If no code matches, sel stays 0 and the first group is
    // shown.
    if (Groups[size_t(i)].Code == SelRec.GrCode && sel == 0) sel = i;
  }
  ComBoxGr->setCurrentIndex(sel);
  l->addWidget(ComBoxGr);
  CBoxFlagUse = new QCheckBox(QStringLiteral("Использовать в прайс-листе"), this);
  CBoxFlagUse->setChecked(SelRec.FlagUse);
  l->addWidget(CBoxFlagUse);
  l->addWidget(new QLabel(QStringLiteral("Описание товара"), this));
  MemoLongInfo = new QPlainTextEdit(this);
  // The stored description is split into lines for the editor, and ButSaveClick joins them again,
  // so the two helpers have to remain each other's counterparts.
  MemoLongInfo->setPlainText(SplitLongInfo(SelRec.LongInfo).join(QLatin1Char('\n')));
  l->addWidget(MemoLongInfo, 1);
  auto* b = new QHBoxLayout;
  b->addStretch(1);
  ButSave = addButton(this, b, QStringLiteral("Сохранить"));
  ButNotSave = addButton(this, b, QStringLiteral("Не сохранять"));
  l->addLayout(b);
  connect(ButSave, &QPushButton::clicked, this, [this] { ButSaveClick(); });
  connect(ButNotSave, &QPushButton::clicked, this, [this] { reject(); });
  FormCreate();
}

void TFormEditGoodsSI::ButSaveClick() {
  SelRec.Name = EdName->text().trimmed();
  SelRec.GrCode = ComBoxGr->currentData().toInt();
  SelRec.FlagUse = CBoxFlagUse->isChecked();
  QString text = MemoLongInfo->toPlainText();
  // Splitting an empty string would give a list with one empty line, so empty text is made an
  // empty list and stored as an empty string without going through JoinLongInfo.
  QStringList lines = text.isEmpty() ? QStringList() : text.split(QLatin1Char('\n'));
  SelRec.LongInfo = lines.isEmpty() ? QString() : JoinLongInfo(lines);
  accept();
}

// ---- TFormListKlientSI ----

std::function<int32_t(QWidget*)>& TFormListKlientSI::ChooseClient() {
  static std::function<int32_t(QWidget*)> f = [](QWidget* owner) -> int32_t {
    auto* w = qobject_cast<TFormKlient*>(shell::windowRegistry().create({"TFormKlient", 9, {}, owner, {}}));
    if (!w) return -1;
    w->SetVideoType(3);
    return w->Choose().kod();
  };
  return f;
}

TFormListKlientSI::TFormListKlientSI(QWidget* parent) : TFormFundament(parent) {
  setObjectName(QStringLiteral("FormListKlientSI"));
  setWindowTitle(QStringLiteral("Список покупателей"));
  resize(560, 600);
  auto* l = new QVBoxLayout(this);
  StGList = listGrid(this, {QStringLiteral("N"), QStringLiteral("Покупатель")});
  StGList->setEditTriggers(QAbstractItemView::NoEditTriggers);
  l->addWidget(StGList, 1);
  auto* b = new QHBoxLayout;
  ButEdit = addButton(this, b, QStringLiteral("Изменить"));
  ButIns = addButton(this, b, QStringLiteral("Добавить"));
  b->addStretch(1);
  l->addLayout(b);
  connect(ButEdit, &QPushButton::clicked, this, [this] { EditRec(); });
  connect(ButIns, &QPushButton::clicked, this, [this] { InsertRec(); });
  connect(StGList, &QTableWidget::cellDoubleClicked, this, [this] { EditRec(); });
  LoadList();
  FormCreate();
}

void TFormListKlientSI::LoadList() {
  const int keep = StGList->currentRow();
  Core.LoadList();
  StGList->setRowCount(int(Core.L.size()));
  for (int i = 0; i < int(Core.L.size()); ++i) {
    StGList->setItem(i, 0, cell(QString::number(i + 1)));
    StGList->setItem(i, 1, cell(Core.L[size_t(i)].LocalName));
  }
  if (keep >= 0) selectRow(StGList, keep);
}

void TFormListKlientSI::EditRec() {
  const int r = StGList->currentRow();
  if (Core.L.empty() || r < 0) return;
  // Same copy and reference scheme as in the goods list: the dialog writes to rec, and cancelling
  // simply drops it.
  TRecKlient rec = Core.L[size_t(r)];
  auto* e = new TFormEditKlientsSI(this, rec);
  const bool ok = e->exec() == QDialog::Accepted;
  delete e;
  if (ok) {
    TListKlientSI::SaveRec(rec);
    LoadList();
  }
  StGList->setFocus();
}

void TFormListKlientSI::InsertRec() {
  // Checked before the picker opens, so the user is not asked to choose a client when the insert
  // cannot go on.
  if (!TListKlientSI::Kept()) return;
  // The first call only tests whether a picker is set; the second runs it with this window as
  // owner. An empty function counts as no choice, -1, and InsertRec decides what to do with the
  // code.
  const int32_t code = ChooseClient() ? ChooseClient()(this) : -1;
  if (Core.InsertRec(code)) LoadList();
}

// ---- TFormEditKlientsSI ----

TFormEditKlientsSI::TFormEditKlientsSI(QWidget* parent, TRecKlient& rec)
    : TFormFundament(parent), SelRec(rec), Token(rec.Token) {
  setObjectName(QStringLiteral("FormEditKlientsSI"));
  setAttribute(Qt::WA_DeleteOnClose, false);  // the caller reads the record after it closes
  setWindowTitle(QStringLiteral("Информация о покупателе"));
  auto* l = new QVBoxLayout(this);
  LabLocalName = new QLabel(SelRec.LocalName, this);
  l->addWidget(LabLocalName);
  auto* t = new QHBoxLayout;
  t->addWidget(new QLabel(QStringLiteral("Код доступа"), this));
  LabToken = new QLabel(Token, this);
  LabToken->setObjectName(QStringLiteral("LabToken"));
  t->addWidget(LabToken, 1);
  ButNewToken = new QPushButton(QStringLiteral("Новый код доступа"), this);
  t->addWidget(ButNewToken);
  l->addLayout(t);
  l->addWidget(new QLabel(QStringLiteral("Прайс-лист"), this));
  ComBoxPrice = new QComboBox(this);
  ComBoxPrice->addItem(QStringLiteral("Базовый"), 0);
  ComBoxPrice->setCurrentIndex(0);
  l->addWidget(ComBoxPrice);
  l->addWidget(new QLabel(QStringLiteral("Склад"), this));
  ComBoxSh = new QComboBox(this);
  TKlientDir& dir = KlientDir();
  // The directory's shared buffer has to be filled before the loop below reads it.
  dir.StGBufShSetData();
  int sel = 0;
  for (int i = 0; i < dir.StGBufSh.Count(); ++i) {
    const TKlElemOpt& e = *dir.StGBufSh.As<TKlElemOpt>(i);
    if (e.Name.trimmed().isEmpty()) continue;
    // The combo position is taken from its current count, not from i, because unnamed entries are
    // skipped. If entry 0 has no name and entry 2 matches, one item is already present and sel
    // becomes 1.
    if (e.Kod == SelRec.ShCode) sel = ComBoxSh->count();
    ComBoxSh->addItem(QString::number(e.Kod) + QLatin1Char(' ') + e.Name.trimmed(), e.Kod);
  }
  ComBoxSh->setCurrentIndex(ComBoxSh->count() ? sel : -1);
  l->addWidget(ComBoxSh);
  CBoxFlagBlock = new QCheckBox(QStringLiteral("Блокировать покупателя"), this);
  CBoxFlagBlock->setChecked(SelRec.FlagBlock);
  l->addWidget(CBoxFlagBlock);
  auto* b = new QHBoxLayout;
  b->addStretch(1);
  ButSave = addButton(this, b, QStringLiteral("Сохранить"));
  ButNotSave = addButton(this, b, QStringLiteral("Не сохранять"));
  l->addLayout(b);
  connect(ButNewToken, &QPushButton::clicked, this, [this] { ButNewTokenClick(); });
  connect(ButSave, &QPushButton::clicked, this, [this] { ButSaveClick(); });
  connect(ButNotSave, &QPushButton::clicked, this, [this] { reject(); });
  FormCreate();
}

// The new code goes only into Token and the label. SelRec gets it in ButSaveClick, so closing
// without saving keeps the old code.
void TFormEditKlientsSI::ButNewTokenClick() {
  if (!MesQuestion(QStringLiteral("Создать новый код доступа ?"))) return;
  Token = NewToken(SelRec.Code);
  LabToken->setText(Token);
}

void TFormEditKlientsSI::ButSaveClick() {
  SelRec.Token = Token;
  SelRec.PriceCode = ComBoxPrice->currentData().toInt();
  // With no warehouse in the combo its index is -1, and the record keeps the code it had instead
  // of getting 0 from empty item data.
  SelRec.ShCode = ComBoxSh->currentIndex() >= 0 ? ComBoxSh->currentData().toInt() : SelRec.ShCode;
  SelRec.FlagBlock = CBoxFlagBlock->isChecked();
  accept();
}

}  // namespace lmw::web
