/*
 * Edits the 200 buyer types in a plain table. The name and the on/off state come from the shared
 * TTNames list, the outlet type code from a separate store of text values. Rows holds the working
 * copy: an edit goes into Rows first and showRow then repaints the line from it. The shared list
 * and the stores are written by SaveData, which the save button calls. FlagEdit marks unsaved
 * changes and decides whether closing asks first.
 */
#include "goods/ui/lists/FormEditTTorgSQL.h"
#include "goods/GoodsDbValues.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "base/Globals.h"
#include "base/messages/MessageCatalog.h"
#include "goods/NamedListSave.h"
#include "goods/GoodsOptions.h"
#include "store/NamedLists.h"

namespace lmw::goods {

namespace {
constexpr int32_t kTTCodeInfo = 510;
}

TFormEditTTorgSQL::TFormEditTTorgSQL(QWidget* parent) : TFormFundament(parent) {
  setObjectName(QStringLiteral("FormEditTTorgSQL"));
  setWindowTitle(QStringLiteral("Список типов покупателей"));
  auto* top = new QVBoxLayout(this);
  StGEdit = new QTableWidget(this);
  StGEdit->setObjectName(QStringLiteral("StGEdit"));
  StGEdit->setColumnCount(4);
  StGEdit->setHorizontalHeaderLabels({QStringLiteral("Код"), QStringLiteral(" Тип торговой точки"),
                                      QStringLiteral(" Код типа торговой точки"), QStringLiteral("Вкл/Выкл")});
  const int widths[] = {45, 220, 150, 64};
  for (int c = 0; c < 4; ++c) StGEdit->setColumnWidth(c, widths[c]);
  StGEdit->verticalHeader()->hide();
  top->addWidget(StGEdit);
  auto* bl = new QHBoxLayout;
  BNotSave = new QPushButton(QStringLiteral("Не сохранять"));
  BSave = new QPushButton(QStringLiteral("Сохранить"));
  bl->addStretch();
  bl->addWidget(BNotSave);
  bl->addWidget(BSave);
  top->addLayout(bl);
  MenuAkt = new QAction(QStringLiteral("Сделать активным / не активным"), this);
  MenuAkt->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_A));
  MenuAkt->setShortcutContext(Qt::WidgetWithChildrenShortcut);
  addAction(MenuAkt);
  connect(MenuAkt, &QAction::triggered, this, [this] { ChAkt(); });
  connect(BSave, &QPushButton::clicked, this, [this] { BSaveClick(); });
  connect(BNotSave, &QPushButton::clicked, this, [this] { close(); });
  connect(StGEdit, &QTableWidget::cellDoubleClicked, this, [this](int, int c) {
    if (c == 3) ChAkt();
  });
  // setItem raises cellChanged too, so filling_ has to hide the window's own painting. Without it
  // every showRow would come back here as a user edit and call InGrid, which calls showRow again.
  connect(StGEdit, &QTableWidget::cellChanged, this, [this](int r, int c) {
    if (!filling_) InGrid(r, c, StGEdit->item(r, c)->text());
  });
  const int w = ReadOptInt(OptSection(objectName()), QStringLiteral("W"), width()),
            h = ReadOptInt(OptSection(objectName()), QStringLiteral("H"), height());
  if (w > 0 && h > 0) resize(w, h);
  SetData();
  FormCreate();
}

void TFormEditTTorgSQL::SetData() {
  Rows.clear();
  // Entries count from 1 and the list from 0, so entry 1 is TTNames[0] and sits in table row 0.
  // The outlet code is read under the position n but saved under Kod(), so the two agree only
  // while entry n carries code n.
  for (int n = 1; n <= 200; ++n) {
    TGrElem e = TGrElem::CreateNew(namedLists().TTNames[static_cast<size_t>(n - 1)]);
    e.DopName = LoadGoodsInfoString(kTTCodeInfo, QString::number(n)).trimmed();
    Rows.push_back(e);
  }
  filling_ = true;
  StGEdit->setRowCount(static_cast<int>(Rows.size()));
  for (int r = 0; r < StGEdit->rowCount(); ++r) showRow(r);
  filling_ = false;
  FlagEdit = false;
}

// Puts back the previous value of filling_ instead of false, because SetData calls this in a loop
// with the guard already on. Clearing it here would expose the later rows to InGrid.
void TFormEditTTorgSQL::showRow(int r) {
  const bool was = filling_;
  filling_ = true;
  const TGrElem& e = Rows[static_cast<size_t>(r)];
  auto item = [](const QString& t, bool edit) {
    auto* i = new QTableWidgetItem(t);
    if (!edit) i->setFlags(i->flags() & ~Qt::ItemIsEditable);
    return i;
  };
  StGEdit->setItem(r, 0, item(QString::asprintf("%5d", e.RecGr.Kod()), false));
  StGEdit->setItem(r, 1, item(e.RecGr.Name(), true));
  StGEdit->setItem(r, 2, item(e.DopName, true));
  StGEdit->setItem(r, 3, item(e.RecGr.Nom() >= 1 ? QStringLiteral("Акт.") : QStringLiteral("Неакт."), false));
  filling_ = was;
}

// Repainting from Rows shows the name as it was kept: of 45 typed characters the last five
// disappear from the cell at once.
void TFormEditTTorgSQL::InGrid(int row, int col, const QString& text) {
  if (row < 0 || row >= static_cast<int>(Rows.size())) return;
  TGrElem& e = Rows[static_cast<size_t>(row)];
  if (col == 1) e.RecGr.setName(text.left(40));
  else if (col == 2) e.DopName = text;
  else return;
  FlagEdit = true;
  showRow(row);
}

void TFormEditTTorgSQL::ChAkt() {
  const int r = StGEdit->currentRow();
  if (r < 0 || r >= static_cast<int>(Rows.size())) return;
  TGrupName& g = Rows[static_cast<size_t>(r)].RecGr;
  // Entry 7 with number 7 goes to -1, and the next call gives 7 again. An entry with number 0 also
  // reads as inactive, but goes to -1 first and needs a second call to become active.
  g.setNom(g.Nom() == -1 ? g.Kod() : -1);
  FlagEdit = true;
  showRow(r);
}

// SaveNamedList is told only which table to save, so the rows must be in the shared list before it
// is called. The range test keeps the index within the 200 entries. All rows are written, changed
// or not.
void TFormEditTTorgSQL::SaveData() {
  TGrupNameList& list = namedLists().TTNames;
  for (const TGrElem& e : Rows)
    if (e.RecGr.Kod() >= 1 && e.RecGr.Kod() <= 200) list[static_cast<size_t>(e.RecGr.Kod() - 1)] = e.RecGr;
  SaveNamedList(&NamedLists::TTNames);
  for (const TGrElem& e : Rows)
    SaveGoodsInfoString(kTTCodeInfo, QString::number(e.RecGr.Kod()), e.DopName.trimmed());
}

void TFormEditTTorgSQL::BSaveClick() {
  SaveData();
  // Cleared before close(), or closeEvent would ask about changes that were just saved.
  FlagEdit = false;
  close();
}

void TFormEditTTorgSQL::closeEvent(QCloseEvent* e) {
  // A refused close leaves the window and its edits as they are, and the size is not stored. With
  // FlagCD set the question is skipped and unsaved edits are dropped.
  if (FlagEdit && !globals().FlagCD && !MesQuestionWarn(QStringLiteral("Выйти без сохранения изменений ?"))) {
    e->ignore();
    return;
  }
  WriteOptInt(OptSection(objectName()), QStringLiteral("W"), width());
  WriteOptInt(OptSection(objectName()), QStringLiteral("H"), height());
  TFormFundament::closeEvent(e);
}

}  // namespace lmw::goods
