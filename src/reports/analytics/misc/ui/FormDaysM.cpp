#include "reports/analytics/misc/ui/FormDaysM.h"

#include <QComboBox>
#include <QDate>
#include <QDateEdit>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>
#include <cmath>
#include <memory>

#include "base/Dates.h"
#include "base/Globals.h"
#include "base/messages/MessageCatalog.h"
#include "base/NumberText.h"
#include "base/text/StrUtils.h"
#include "common/ui/grids/GridExport.h"
#include "goods/ListBz.h"
#include "model/RowHelpers.h"
#include "shell/WindowRegistry.h"
#include "store/NamedLists.h"

namespace lmw::reports {

TFormEdDaysM::TFormEdDaysM(QWidget* owner, TRecDaysM* entry) : TFormFundament(owner), SelRec(entry) {
  setObjectName(QStringLiteral("FormEdDaysM"));
  setWindowTitle(QStringLiteral("Редактирование"));
  auto* form = new QFormLayout(this);
  auto* goods = new QHBoxLayout;
  ButSelT = new QPushButton(QStringLiteral("Товар"), this);
  LabNameT = new QLabel(this);
  LabNameT->setMinimumWidth(300);
  goods->addWidget(ButSelT);
  goods->addWidget(LabNameT, 1);
  form->addRow(goods);
  DTPDatReal = new QDateEdit(this);
  DTPDatReal->setCalendarPopup(true);
  DTPDatReal->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
  form->addRow(QStringLiteral("Дата реализации"), DTPDatReal);
  EdKol = new QLineEdit(this);
  form->addRow(QStringLiteral("Проблемное кол-во"), EdKol);
  DTPDatIns = new QDateEdit(this);
  DTPDatIns->setCalendarPopup(true);
  DTPDatIns->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
  form->addRow(QStringLiteral("Дата добавления"), DTPDatIns);
  ComBoxPrim = new QComboBox(this);
  ComBoxPrim->setEditable(true);
  ComBoxPrim->setMaxVisibleItems(24);
  ComBoxPrim->setInsertPolicy(QComboBox::NoInsert);
  form->addRow(QStringLiteral("Команда/примечание"), ComBoxPrim);
  auto* bar = new QHBoxLayout;
  ButSave = new QPushButton(QStringLiteral("Сохранить"), this);
  ButNotSave = new QPushButton(QStringLiteral("Не сохранять"), this);
  bar->addStretch();
  bar->addWidget(ButSave);
  bar->addWidget(ButNotSave);
  form->addRow(bar);
  connect(ButSelT, &QPushButton::clicked, this, &TFormEdDaysM::ButSelTClick);
  connect(ButSave, &QPushButton::clicked, this, &TFormEdDaysM::ButSaveClick);
  connect(ButNotSave, &QPushButton::clicked, this, &QDialog::reject);  // Esc does the same

  QStringList notes = TDaysMJournal::NoteSuggestions();
  notes.sort();
  ComBoxPrim->addItems(notes);
  LocalCodeT = SelRec->CodeT;
  LabNameT->setText(SelRec->NameT);
  EdKol->setText(FmtKolType(1, 2, QStringLiteral("f"), SelRec->Kol).trimmed());
  DTPDatReal->setDate(toQDate(SelRec->DatReal));
  DTPDatIns->setDate(toQDate(SelRec->DatIns));
  ComBoxPrim->setEditText(SelRec->Prim);
  FormCreate();
}

void TFormEdDaysM::ButSelTClick() {
  goods::ResetChosenBaz();
  QObject* w = shell::windowRegistry().create({QStringLiteral("TFormListBz"), 8, QString(), this, {}});
  if (!w || shell::ShowWindowModal(w) != QDialog::Accepted) return;
  const Baz& b = goods::goodsChoice().ChosenBaz;
  LocalCodeT = TruncInt32(b.model());
  LabNameT->setText(TrimStrMode(b.name(), 5));
}

void TFormEdDaysM::ButSaveClick() {
  SelRec->CodeT = LocalCodeT;
  SelRec->NameT = LabNameT->text();
  // Blanks removed, "," read as "."; letters keep the quantity.
  SelRec->Kol = StrToFloatDefDot(EdKol->text(), SelRec->Kol);
  SelRec->DatReal = fromQDate(DTPDatReal->date());
  SelRec->DatIns = fromQDate(DTPDatIns->date());
  SelRec->Prim = ComBoxPrim->currentText().trimmed();
  accept();
}

TFormDaysM::TFormDaysM(QWidget* parent) : TFormFundament(parent) {
  setObjectName(QStringLiteral("FormDaysM"));
  setWindowTitle(QStringLiteral("Мониторинг сроков реализации"));
  auto* top = new QVBoxLayout(this);
  auto* bar = new QHBoxLayout;
  ButRef = new QPushButton(QStringLiteral("Обновить"), this);
  ButIns = new QPushButton(QStringLiteral("Добавить"), this);
  ButEdit = new QPushButton(QStringLiteral("Изменить"), this);
  ButDel = new QPushButton(QStringLiteral("Удалить"), this);
  for (QPushButton* b : {ButRef, ButIns, ButEdit, ButDel}) bar->addWidget(b);
  bar->addStretch();
  top->addLayout(bar);
  StGMag = new QTableWidget(0, TDaysMJournal::ColCount, this);
  StGMag->setObjectName(QStringLiteral("StGMag"));
  QStringList heads;
  for (int c = 0; c < TDaysMJournal::ColCount; ++c) {
    heads << TDaysMJournal::Heading(c);
    StGMag->setColumnWidth(c, TDaysMJournal::Width(c));
  }
  StGMag->setHorizontalHeaderLabels(heads);
  StGMag->verticalHeader()->setVisible(false);
  StGMag->verticalHeader()->setDefaultSectionSize(15);
  StGMag->setSelectionBehavior(QAbstractItemView::SelectRows);
  StGMag->setSelectionMode(QAbstractItemView::SingleSelection);
  StGMag->setEditTriggers(QAbstractItemView::NoEditTriggers);
  StGMag->setContextMenuPolicy(Qt::CustomContextMenu);
  top->addWidget(StGMag);
  auto* menu = new QMenu(this);
  menu->addAction(QStringLiteral("Экспорт в Excel"), this, [this] { ExportStGToExcel(StGMag, this); });
  menu->addAction(QStringLiteral("Экспорт в OpenOffice.org Calc"), this, [this] {
    try {
      ExportStGToCalc(StGMag, this);
    } catch (...) {
    }
  });
  menu->addAction(QStringLiteral("Экспорт в файл с разделителями"), this, [this] { ExportStGToCsv(StGMag, this); });
  connect(StGMag, &QWidget::customContextMenuRequested, this,
          [this, menu](const QPoint& p) { menu->popup(StGMag->viewport()->mapToGlobal(p)); });
  connect(ButRef, &QPushButton::clicked, this, &TFormDaysM::LoadEntries);
  connect(ButIns, &QPushButton::clicked, this, &TFormDaysM::AddEntry);
  connect(ButEdit, &QPushButton::clicked, this, &TFormDaysM::EditEntry);
  connect(StGMag, &QTableWidget::cellDoubleClicked, this, &TFormDaysM::EditEntry);
  connect(ButDel, &QPushButton::clicked, this, &TFormDaysM::DeleteEntry);
  resize(1100, 600);
  FormCreate();
  LoadEntries();
}

void TFormDaysM::Refresh() {
  const auto& rows = Journal.Rows;
  StGMag->setRowCount(int(rows.size()));
  for (int r = 0; r < int(rows.size()); ++r)
    for (int c = 0; c < TDaysMJournal::ColCount; ++c) {
      auto* it = new QTableWidgetItem(TDaysMJournal::CellText(rows[size_t(r)], r, c));
      if (c >= 5 && c <= 10) it->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
      StGMag->setItem(r, c, it);
    }
}

int TFormDaysM::current() const {
  const int r = StGMag->currentRow();
  return r >= 0 && r < int(Journal.Rows.size()) ? r : -1;
}

void TFormDaysM::select(int32_t id) {
  for (int r = 0; r < int(Journal.Rows.size()); ++r)
    if (Journal.Rows[size_t(r)].ID == id) StGMag->setCurrentCell(r, 0);
}

void TFormDaysM::LoadEntries() {
  Journal.Load();
  Refresh();
}

bool TFormDaysM::runEditor(TRecDaysM& r) {
  std::unique_ptr<TFormEdDaysM> ed(new TFormEdDaysM(this, &r));
  ed->setAttribute(Qt::WA_DeleteOnClose, false);
  return ed->exec() == QDialog::Accepted;
}

void TFormDaysM::AddEntry() {
  TRecDaysM r;
  if (!Journal.NewEntry(r)) return;
  if (!runEditor(r)) return;
  Journal.Store(r);
  r.CName = ClusterNameOfGrup(r.CodeGr);
  Journal.Insert(r);
  Refresh();
  select(r.ID);
}

void TFormDaysM::EditEntry() {
  const int i = current();
  if (i < 0) return;
  TRecDaysM r = Journal.Rows[size_t(i)];
  if (!runEditor(r)) return;
  Journal.Store(r);
  // The computed columns keep their values until "Обновить".
  Journal.Rows.erase(Journal.Rows.begin() + i);
  Journal.Insert(r);
  Refresh();
  select(r.ID);
}

void TFormDaysM::DeleteEntry() {
  const int i = current();
  if (i < 0) return;
  if (!MesQuestionWarn(QStringLiteral("Удалить запись без возможности восстановления ?"))) return;
  Journal.Remove(Journal.Rows[size_t(i)]);
  LoadEntries();
}

}  // namespace lmw::reports
