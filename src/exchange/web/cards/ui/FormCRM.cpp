#include "exchange/web/cards/ui/FormCRM.h"

#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>
#include <cmath>

#include "base/Globals.h"
#include "base/messages/MessageCatalog.h"
#include "base/NumberText.h"
#include "base/text/StrUtils.h"
#include "common/ui/grids/GridExport.h"
#include "exchange/web/cards/Crm.h"
#include "exchange/web/cards/ui/CardsGrid.h"
#include "exchange/web/cards/ui/CardsPreview.h"
#include "platform/report/Report.h"
#include "platform/sys/Clock.h"

namespace lmw::web {

TFormCRM::TFormCRM(QWidget* parent) : TFormFundament(parent) {
  setObjectName(QStringLiteral("FormCRM"));
  setWindowTitle(QStringLiteral("CRM-система"));
  resize(1150, 620);
  auto* top = new QVBoxLayout(this);
  auto* pages = new QTabWidget(this);
  top->addWidget(pages);
  auto* p = new QWidget(pages);
  pages->addTab(p, QStringLiteral("Список"));
  auto* l = new QHBoxLayout(p);
  auto* left = new QVBoxLayout;
  const QDateTime now = sys::clock().now();
  DTPBegin = CardsDateEdit(p, now.addSecs(-720 * 3600).date(), "DTPBegin");
  DTPEnd = CardsDateEdit(p, now.addSecs(720 * 3600).date(), "DTPEnd");
  ComBoxTT = new QComboBox(p);
  ComBoxTT->setObjectName(QStringLiteral("ComBoxTT"));
  ComBoxTT->addItem(kCrmAllShops);
  EdFind = new QLineEdit(p);
  EdFind->setObjectName(QStringLiteral("EdFind"));
  CLBoxWork = new QListWidget(p);
  CLBoxWork->setObjectName(QStringLiteral("CLBoxWork"));
  for (const QString& k : CrmKinds()) {
    auto* it = new QListWidgetItem(k, CLBoxWork);
    it->setFlags(it->flags() | Qt::ItemIsUserCheckable);
    it->setCheckState(Qt::Unchecked);
  }
  left->addLayout(Labeled(QStringLiteral("Дата"), DTPBegin));
  left->addLayout(Labeled(QStringLiteral("до"), DTPEnd));
  left->addLayout(Labeled(QStringLiteral("Магазин"), ComBoxTT));
  left->addLayout(Labeled(QStringLiteral("Поиск"), EdFind));
  left->addWidget(CLBoxWork);
  ButRefresh = CardsButton(p, QStringLiteral("Обновить"), "ButRefresh");
  ButEdit = CardsButton(p, QStringLiteral("Изменить"), "ButEdit");
  ButDel = CardsButton(p, QStringLiteral("Удалить"), "ButDel");
  ButAdd = CardsButton(p, QStringLiteral("Добавить"), "ButAdd");
  ButCopy = CardsButton(p, QStringLiteral("Копировать"), "ButCopy");
  ButPrint = CardsButton(p, QStringLiteral("Печать отчета"), "ButPrint");
  for (QPushButton* b : {ButRefresh, ButEdit, ButDel, ButAdd, ButCopy, ButPrint}) left->addWidget(b);
  left->addStretch(1);
  l->addLayout(left);
  auto* right = new QVBoxLayout;
  StGList = new TCardsGrid(p,
                           {QString(), QStringLiteral("Магазин"), QStringLiteral("Дата"),
                            QStringLiteral("Наименование товара"), QStringLiteral("Действие"),
                            QStringLiteral("Примечание"), QStringLiteral("Сумма залога"), QStringLiteral("Дата покупки"),
                            QStringLiteral("ФИО"), QStringLiteral("Телефон")},
                           "StGList");
  StGList->count = [this] { return int(Items.size()); };
  StGList->text = [this](int r, int c) { return CrmCell(Items[size_t(r)], c, r); };
  StGList->setWidths({40, 70, 80, 200, 80, 160, 90, 80, 150, 100});
  AddGridExportActions(StGList, this, false);
  connect(StGList, &QTableView::doubleClicked, this, [this] { ButEditClick(); });
  right->addWidget(StGList, 1);
  MemoInfo = CardsMemo(p, "MemoInfo");
  MemoInfo->setMaximumHeight(80);
  right->addWidget(MemoInfo);
  l->addLayout(right, 1);
  post_.setProtocol([this](const QString& s) { MemoInfo->appendPlainText(s); });

  connect(ButRefresh, &QPushButton::clicked, this, [this] { LoadList(); });
  connect(ButEdit, &QPushButton::clicked, this, [this] { ButEditClick(); });
  connect(ButDel, &QPushButton::clicked, this, [this] { ButDelClick(); });
  connect(ButAdd, &QPushButton::clicked, this, [this] { ButAddClick(); });
  connect(ButCopy, &QPushButton::clicked, this, [this] { ButCopyClick(); });
  connect(ButPrint, &QPushButton::clicked, this, [this] { ButPrintClick(); });
  editRecord = [this](TRecCRM& r, bool flagEdit) {
    TFormRecCRM d(this, flagEdit, r);
    d.setAttribute(Qt::WA_DeleteOnClose, false);
    return d.exec() == QDialog::Accepted;
  };
  ComBoxTT->setCurrentIndex(0);
  LoadList();
  FormCreate();
}

TFormCRM::~TFormCRM() = default;

const TRecCRM* TFormCRM::selected() const {
  return StGList->selectedOf(Items);
}

void TFormCRM::LoadList() {
  TCrmQuery q;
  q.from = DayOf(DTPBegin);
  q.to = DayOf(DTPEnd);
  q.shop = ComBoxTT->currentText();
  q.find = EdFind->text();
  for (int i = 0; i < CLBoxWork->count(); ++i)
    if (CLBoxWork->item(i)->checkState() == Qt::Checked) q.kinds << CLBoxWork->item(i)->text();
  Items.clear();
  StGList->refresh();
  const TCrmList res = CrmSelect(post_, q, [this](const QString& s) { MemoInfo->appendPlainText(s); });
  Items = res.rows;
  // The shop list only grows while the window is open; kept sorted after "(все)".
  const QString keep = ComBoxTT->currentText();
  QStringList shops;
  for (int i = 1; i < ComBoxTT->count(); ++i) shops << ComBoxTT->itemText(i);
  bool added = false;
  for (const QString& s : res.shops)
    if (!shops.contains(s)) {
      shops << s;
      added = true;
    }
  if (added) {
    shops.sort();
    ComBoxTT->blockSignals(true);
    ComBoxTT->clear();
    ComBoxTT->addItem(kCrmAllShops);
    ComBoxTT->addItems(shops);
    ComBoxTT->setCurrentText(keep);
    ComBoxTT->blockSignals(false);
  }
  StGList->refresh();
}

void TFormCRM::afterChange() {
  LoadList();  // the server's state, also after a failed change
  if (StGList->isEnabled()) StGList->setFocus();
}

void TFormCRM::ButAddClick() {
  TRecCRM r = TRecCRM::Create01();
  if (!editRecord || !editRecord(r, false)) return;
  CrmInsert(post_, r);
  afterChange();
}

void TFormCRM::ButCopyClick() {
  const TRecCRM* s = selected();
  if (!s) return;
  TRecCRM r = TRecCRM::Create01();
  r.TovName = s->TovName;
  r.Prim = s->Prim;
  r.FIO = s->FIO;
  r.Tel = s->Tel;
  if (!editRecord || !editRecord(r, false)) return;
  CrmInsert(post_, r);
  afterChange();
}

void TFormCRM::ButEditClick() {
  const TRecCRM* s = selected();
  if (!s) return;
  TRecCRM r = *s;
  if (!editRecord || !editRecord(r, true)) return;
  CrmInsert(post_, r);
  afterChange();
}

void TFormCRM::ButDelClick() {
  const TRecCRM* s = selected();
  if (!s || !MesQuestionWarn(QStringLiteral("Удалить запись без возможности восстановления ?"))) return;
  const QString reply = CrmDelete(post_, s->ID);
  if (!reply.isEmpty()) MemoInfo->appendPlainText(reply);
  afterChange();
}

void TFormCRM::ButPrintClick() {
  std::unique_ptr<report::Report> r = LoadCardsTemplate(QStringLiteral("FRCrm"));
  if (!r) return;
  const std::vector<TRecCRM> rows = Items;
  const QString at = sys::clock().now().toString(QStringLiteral("dd.MM.yyyy HH:mm:ss"));
  r->addDataSet({QStringLiteral("FRDataSetT"), int(rows.size()), [rows, at](int i, const QString& v, QVariant& out) {
                   if (v == QLatin1String("PrintTime")) {
                     out = at;
                     return;
                   }
                   if (i >= 0 && size_t(i) < rows.size()) out = CrmReportValue(rows[size_t(i)], v, i);
                 }});
  Preview = PreviewCardsReport(this, std::move(r));
}

// ---- "Запись CRM" ----

TFormRecCRM::TFormRecCRM(QWidget* parent, bool newFlagEdit, TRecCRM& rec)
    : TFormFundament(parent), FlagEdit(newFlagEdit), SelRec(rec) {
  setObjectName(QStringLiteral("FormRecCRM"));
  setWindowTitle(QStringLiteral("Запись CRM"));
  auto* l = new QVBoxLayout(this);
  auto* f = new QFormLayout;
  DTPDat = CardsDateEdit(this, toQDate(rec.Dat), "DTPDat");
  f->addRow(QStringLiteral("Дата"), DTPDat);
  EdTovName = CardsField(this, f, QStringLiteral("Товар"), rec.TovName, "EdTovName");
  ComBoxWork = new QComboBox(this);
  ComBoxWork->setObjectName(QStringLiteral("ComBoxWork"));
  // Editable, so a kind of another list stays as it was written.
  ComBoxWork->setEditable(true);
  ComBoxWork->addItems(CrmKinds());
  ComBoxWork->setCurrentIndex(ComBoxWork->findText(rec.Work));
  if (ComBoxWork->currentIndex() < 0) ComBoxWork->setEditText(rec.Work);
  f->addRow(QStringLiteral("Действие"), ComBoxWork);
  EdPrim = CardsField(this, f, QStringLiteral("Примечание"), rec.Prim, "EdPrim");
  EdFIO = CardsField(this, f, QStringLiteral("ФИО"), rec.FIO, "EdFIO");
  EdTel = CardsField(this, f, QStringLiteral("Телефон"), rec.Tel, "EdTel");
  EdDepoSum = CardsField(this, f, QStringLiteral("Сумма залога"), FmtKolType(1, 2, QStringLiteral("f"), rec.DepoSum),
                         "EdDepoSum");
  DTPDepoDat = CardsDateEdit(this, toQDate(rec.DepoDat), "DTPDepoDat");
  f->addRow(QStringLiteral("Дата покупки"), DTPDepoDat);
  l->addLayout(f);
  SaveCancelRow(this, l, ButSave, ButCancel, [this] { ButSaveClick(); });
  FormCreate();
}

void TFormRecCRM::ButSaveClick() {
  SelRec.Dat = fromQDate(DTPDat->date());
  SelRec.TovName = EdTovName->text().trimmed();
  SelRec.Work = ComBoxWork->currentText().trimmed();
  SelRec.Prim = EdPrim->text().trimmed();
  SelRec.FIO = EdFIO->text().trimmed();
  SelRec.Tel = EdTel->text().trimmed();
  SelRec.DepoSum = StrToFloatDefDot(EdDepoSum->text(), SelRec.DepoSum);
  SelRec.DepoDat = fromQDate(DTPDepoDat->date());
  accept();
}

// ---- "Поиск продаж" ----

TFormFindSale::TFormFindSale(QWidget* parent) : TFormFundament(parent) {
  setObjectName(QStringLiteral("FormFindSale"));
  setWindowTitle(QStringLiteral("Поиск продаж"));
  resize(1000, 560);
  auto* l = new QVBoxLayout(this);
  auto* row = new QHBoxLayout;
  const QDateTime now = sys::clock().now();
  EdFind = new QLineEdit(this);
  EdFind->setObjectName(QStringLiteral("EdFind"));
  DTPBegin = CardsDateEdit(this, QDate(now.date().year(), 1, 1), "DTPBegin");
  DTPEnd = CardsDateEdit(this, now.addSecs(24 * 3600).date(), "DTPEnd");
  ButFind = CardsButton(this, QStringLiteral("Поиск"), "ButFind");
  ButFind->setAutoDefault(false);
  row->addLayout(Labeled(QStringLiteral("Наименование или серийный номер"), EdFind), 1);
  row->addLayout(Labeled(QStringLiteral("Даты с"), DTPBegin));
  row->addLayout(Labeled(QStringLiteral("по"), DTPEnd));
  row->addWidget(ButFind);
  l->addLayout(row);
  StGFindSet = new TCardsGrid(this,
                              {QString(), QStringLiteral("Дата"), QStringLiteral("Магазин"),
                               QStringLiteral("Наименование"), QStringLiteral("Кол-во"),
                               QStringLiteral("Цена со скидкой"), QStringLiteral("Цена витрины"),
                               QStringLiteral("Серийный номер"), QStringLiteral("Номер дисконтной карты")},
                              "StGFindSet");
  StGFindSet->count = [this] { return int(Items.size()); };
  StGFindSet->text = [this](int r, int c) { return FindSaleCell(Items[size_t(r)], c, r); };
  StGFindSet->setWidths({40, 80, 70, 280, 60, 100, 100, 120, 140});
  AddGridExportActions(StGFindSet, this, false);
  l->addWidget(StGFindSet, 1);
  MemoInfo = CardsMemo(this, "MemoInfo");
  MemoInfo->setMaximumHeight(80);
  l->addWidget(MemoInfo);
  connect(ButFind, &QPushButton::clicked, this, [this] { ButFindClick(); });
  connect(EdFind, &QLineEdit::returnPressed, this, [this] { ButFindClick(); });
  FormCreate();
}

TFormFindSale::~TFormFindSale() = default;

void TFormFindSale::ButFindClick() {
  const QString refusal = FindSaleRefusal(EdFind->text());
  if (!refusal.isEmpty()) {
    MesInfo(refusal);
    return;
  }
  Items.clear();
  StGFindSet->refresh();
  const TFindSaleResult r = FindSales(post_, DayOf(DTPBegin), DayOf(DTPEnd), EdFind->text());
  if (r.status == 200) {
    Items = r.rows;
    if (!r.blank)
      MemoInfo->appendPlainText(QStringLiteral("Найдено строк - ") + QString::number(Items.size()));
    else
      MemoInfo->appendPlainText(QStringLiteral("Продажи удовлетворяющие условиям поиска не найдены."));
  } else if (r.status != 0) {
    MemoInfo->appendPlainText(QStringLiteral("Ошибка соединения с сервером. Проверьте наличие соединения с интернет."));
  }
  StGFindSet->refresh();
}

}  // namespace lmw::web
