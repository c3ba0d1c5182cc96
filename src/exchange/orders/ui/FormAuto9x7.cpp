#include "exchange/orders/ui/FormAuto9x7.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

#include "base/SmallProcs.h"
#include "clients/KlientDir.h"
#include "common/ui/SmallDialogs.h"
#include "docs/ui/ShowErrors.h"
#include "exchange/orders/OrderWatch.h"
#include "model/clients/KlientLookup.h"
#include "platform/sys/Clock.h"
#include "shell/WindowRegistry.h"
#include "shell/menu/MainMenu.h"

namespace lmw::orders {

namespace {

QTableWidget* mapEditor(QWidget* owner, const QString& key, const QString& value, const TextKeyMap& map) {
  auto* t = new QTableWidget(owner);
  t->setColumnCount(2);
  t->setHorizontalHeaderLabels({key, value});
  t->horizontalHeader()->setStretchLastSection(true);
  // One empty row at the end to add a pair.
  t->setRowCount(int(map.rows().size()) + 1);
  int r = 0;
  for (const auto& [k, v] : map.rows()) {
    t->setItem(r, 0, new QTableWidgetItem(k));
    t->setItem(r, 1, new QTableWidgetItem(v));
    ++r;
  }
  return t;
}

void editorToMap(QTableWidget* t, TextKeyMap& map) {
  map.clear();
  for (int r = 0; r < t->rowCount(); ++r) {
    const QString k = t->item(r, 0) ? t->item(r, 0)->text() : QString();
    if (k.trimmed().isEmpty()) continue;
    map.set(k, t->item(r, 1) ? t->item(r, 1)->text() : QString());  // a key stands once
  }
}

}  // namespace

TFormAuto9x7::TFormAuto9x7(QWidget* parent, int number, bool viewOnly) : TFormFundament(parent) {
  const WatcherMember* m = FindWatcherMember(number);
  core_ = std::make_unique<OrderWatch>(*m, viewOnly);
  OrderWatch& c = *core_;
  MonitorSettings& s = c.Settings;
  setObjectName(QLatin1String(m->className));
  auto* root = new QVBoxLayout(this);
  auto* tabs = new QTabWidget(this);
  root->addWidget(tabs);

  // "Журнал"
  auto* pj = new QWidget(tabs);
  auto* lj = new QVBoxLayout(pj);
  StGMag = new QTableWidget(pj);
  StGMag->setObjectName(QStringLiteral("StGMag"));
  StGMag->setColumnCount(12);
  StGMag->setHorizontalHeaderLabels(OrderJournal::Headings());
  StGMag->setSelectionBehavior(QAbstractItemView::SelectRows);
  StGMag->setEditTriggers(QAbstractItemView::NoEditTriggers);
  lj->addWidget(StGMag);
  auto* bj = new QHBoxLayout;
  ButShow = new QPushButton(QStringLiteral("Показать документ"), pj);
  ButMark = new QPushButton(QStringLiteral("Отметить документ"), pj);
  ButTest = new QPushButton(QStringLiteral("Проверить немедленно"), pj);
  ButClearFlag = new QPushButton(QStringLiteral("Убрать флаг блокировки"), pj);
  ButExit = new QPushButton(QStringLiteral("Выход"), pj);
  for (QPushButton* b : {ButShow, ButMark, ButTest, ButClearFlag, ButExit}) bj->addWidget(b);
  lj->addLayout(bj);
  tabs->addTab(pj, QStringLiteral("Журнал"));

  // "Настройка"
  auto* ps = new QWidget(tabs);
  auto* fs = new QFormLayout(ps);
  EdNameM = new QLineEdit(s.NameM, ps);
  fs->addRow(QStringLiteral("Наименование монитора"), EdNameM);
  ComBoxInt = new QComboBox(ps);
  ComBoxInt->setEditable(true);
  for (int v : {1, 5, 10, 15, 20, 25, 30, 35, 40, 45, 50, 60}) ComBoxInt->addItem(QString::number(v));
  ComBoxInt->setCurrentText(QString::number(s.TimeInt));
  LabInfo = new QLabel(QString::number(c.IntervalMs()), ps);
  auto* li = new QHBoxLayout;
  li->addWidget(ComBoxInt);
  li->addWidget(LabInfo);
  fs->addRow(QStringLiteral("Интервал проверки (минуты)"), li);
  EdMinProcExe = new QSpinBox(ps);
  EdMinProcExe->setRange(0, 100);
  EdMinProcExe->setValue(s.MinProcExe);
  fs->addRow(QStringLiteral("Минимальный % исполнения"), EdMinProcExe);
  LBoxDir = new QListWidget(ps);
  LBoxDir->setSelectionMode(QAbstractItemView::ExtendedSelection);
  LBoxDir->addItems(c.Folders);
  fs->addRow(QStringLiteral("Папки"), LBoxDir);
  EdDir = new QLineEdit(ps);
  ButDirFTP = new QPushButton(QStringLiteral("Обзор"), ps);
  ButAdd = new QPushButton(QStringLiteral("Добавить"), ps);
  ButDel = new QPushButton(QStringLiteral("Удалить"), ps);
  ButClear = new QPushButton(QStringLiteral("Очистка"), ps);
  auto* ld = new QHBoxLayout;
  for (QWidget* w : std::initializer_list<QWidget*>{EdDir, ButDirFTP, ButAdd, ButDel, ButClear}) ld->addWidget(w);
  fs->addRow(QString(), ld);
  struct Opt {
    QCheckBox** box;
    const char* key;
    const char* label;
    bool* field;
  };
  const Opt opts[] = {
      {&CBoxItOnly, "ItOnly", "только проверка итогов дня", &s.ItOnly},
      {&CBoxZOnly, "ZOnly", "только проверка заказов", &s.ZOnly},
      {&CBoxAutoCar, "AutoCar", "автоматическое добавление документов в маршрутный лист", &s.AutoCar},
      {&CBoxUseSale, "UseSale", "использовать скидки из карточки клиента", &s.UseSale},
      {&CBoxDivSek, "DivSek", "разбивать накладные по секциям", &s.DivSek},
      {&CBoxUseOrg, "UseOrg", "использовать организацию из карточки клиента", &s.UseOrg},
      {&CBoxUseLastDay, "UseLastDay", "ставить в накладные завтрашнее число", &s.UseLastDay},
      {&CBoxUseSelPrc, "UseSelPrc", "использовать матрицу", &s.UseSelPrc},
      {&CBoxUseNetReserv, "UseNetReserv", "учитывать резерв для сетей", &s.UseNetReserv},
  };
  for (const Opt& o : opts) {
    auto* b = new QCheckBox(QString::fromUtf8(o.label), ps);
    b->setChecked(*o.field);
    *o.box = b;
    fs->addRow(QString(), b);
    connect(b, &QCheckBox::toggled, this, [this, o](bool on) {
      *o.field = on;
      core_->Settings.writeBool(o.key, on);
      // The two check kinds exclude each other.
      if (on && o.box == &CBoxItOnly && CBoxZOnly->isChecked()) CBoxZOnly->setChecked(false);
      if (on && o.box == &CBoxZOnly && CBoxItOnly->isChecked()) CBoxItOnly->setChecked(false);
    });
  }
  ComBoxSh = new QComboBox(ps);
  for (int sh = 0; sh <= 100; ++sh) {
    const QString n = NameKl(sh, false);
    if (!n.trimmed().isEmpty()) ComBoxSh->addItem(QString::number(sh) + QLatin1Char(' ') + n, sh);
  }
  if (ComBoxSh->count() == 0) ComBoxSh->addItem(QString::number(s.ShCode), s.ShCode);
  ComBoxDocType = new QComboBox(ps);
  for (int t = 1; t <= 9; ++t) ComBoxDocType->addItem(QString::number(t), t);
  ComBoxOrg = new QComboBox(ps);
  for (int o = 1; o <= 50; ++o) {
    const QString n = NameOrg(o);
    if (!n.trimmed().isEmpty()) ComBoxOrg->addItem(n, o + 100);
  }
  if (ComBoxOrg->count() == 0) ComBoxOrg->addItem(QStringLiteral("*"), s.OrgCode);
  auto select = [](QComboBox* b, int v) {
    const int i = b->findData(v);
    b->setCurrentIndex(i < 0 ? 0 : i);
  };
  select(ComBoxSh, s.ShCode);
  select(ComBoxDocType, s.DocType);
  select(ComBoxOrg, s.OrgCode);
  fs->addRow(QStringLiteral("Учетный счет склада"), ComBoxSh);
  fs->addRow(QStringLiteral("Организация"), ComBoxOrg);
  fs->addRow(QStringLiteral("Тип документа"), ComBoxDocType);
  tabs->addTab(ps, QStringLiteral("Настройка"));

  // "Настройка 2"
  auto* p2 = new QWidget(tabs);
  auto* l2 = new QHBoxLayout(p2);
  ValEdKlient = mapEditor(p2, QStringLiteral("Магазин 9х7"), QStringLiteral("Код клиента"), c.ClientMap);
  ValEdCode = mapEditor(p2, QStringLiteral("Код товара 9х7"), QStringLiteral("Штрих-код"), c.GoodsMap);
  l2->addWidget(ValEdKlient);
  l2->addWidget(ValEdCode);
  tabs->addTab(p2, QStringLiteral("Настройка 2"));

  auto* bar = new QHBoxLayout;
  LInfo0 = new QLabel(this);
  LInfo1 = new QLabel(this);
  bar->addWidget(LInfo0, 1);
  bar->addWidget(LInfo1, 1);
  root->addLayout(bar);

  // In read-only mode no cycle runs, and nothing may answer or change what
  // the workstation holding the window does.
  if (viewOnly)
    for (QPushButton* b : {ButMark, ButTest, ButClear, ButClearFlag}) b->setEnabled(false);

  c.onStatus = [this] {
    LInfo0->setText(core_->Panel0);
    LInfo1->setText(core_->Panel1);
  };
  c.onJournal = [this] { FillJournal(); };
  auto sel = [this] {
    core_->Settings.ShCode = ComBoxSh->currentData().toInt();
    core_->Settings.DocType = ComBoxDocType->currentData().toInt();
    core_->Settings.OrgCode = ComBoxOrg->currentData().toInt();
  };
  sel();
  for (QComboBox* b : {ComBoxSh, ComBoxDocType, ComBoxOrg})
    connect(b, qOverload<int>(&QComboBox::currentIndexChanged), this, sel);
  connect(ComBoxInt, &QComboBox::currentTextChanged, this, [this](const QString& t) {
    core_->ComBoxIntChange(t);
    LabInfo->setText(QString::number(core_->IntervalMs()));
  });
  connect(EdMinProcExe, qOverload<int>(&QSpinBox::valueChanged), this,
          [this](int v) { core_->Settings.setMinProcExeText(QString::number(v)); });
  connect(EdNameM, &QLineEdit::editingFinished, this,
          [this] { core_->Settings.writeString("NameM", EdNameM->text().trimmed()); });
  connect(ButTest, &QPushButton::clicked, this, [this] {
    mapsFromEditors();
    core_->ButTestClick();
    FillJournal();
  });
  connect(ButMark, &QPushButton::clicked, this, [this] {
    core_->Journal.Row = StGMag->currentRow();
    ShowErrorsOf([this] { core_->Journal.MarkDoc(); });
    FillJournal();
  });
  connect(ButClearFlag, &QPushButton::clicked, this, [this] {
    core_->Journal.Row = StGMag->currentRow();
    ShowErrorsOf([this] { core_->Journal.ClearBlockFlag(); });
    FillJournal();
  });
  connect(ButClear, &QPushButton::clicked, this, [this] {
    core_->StopWatch();
    try {
      core_->Journal.ClearJournal(sys::clock().now());
    } catch (...) {
      // A clearing that fails stops where it failed.
    }
    core_->StartWatch();
    FillJournal();
  });
  connect(ButExit, &QPushButton::clicked, this, &QWidget::close);
  connect(ButAdd, &QPushButton::clicked, this, &TFormAuto9x7::ButAddClick);
  connect(ButDel, &QPushButton::clicked, this, &TFormAuto9x7::ButDelClick);
  connect(ButDirFTP, &QPushButton::clicked, this, [this] {
    TFormSetDir d(this);
    d.SetCurrentFolder(EdDir->text());
    if (d.exec() == QDialog::Accepted) EdDir->setText(d.CurrentFolder());
  });

  setWindowTitle(ModeCaption(c.Caption()));
  resize(900, 560);
  FillJournal();
  FormCreate();
}

TFormAuto9x7::~TFormAuto9x7() = default;

void TFormAuto9x7::FillJournal() {
  const OrderJournal& j = core_->Journal;
  StGMag->setRowCount(int(j.Items.size()));
  const QColor win = palette().color(QPalette::Base), text = palette().color(QPalette::Text);
  for (int r = 0; r < int(j.Items.size()); ++r)
    for (int col = 0; col < 12; ++col) {
      auto* it = new QTableWidgetItem(j.Cell(col, r));
      it->setForeground(j.TextColor(r, text));
      it->setBackground(j.BackColor(col, r, win));
      StGMag->setItem(r, col, it);
    }
  if (j.Row >= 0) StGMag->selectRow(j.Row);
}

void TFormAuto9x7::ButAddClick() {
  if (EdDir->text().trimmed().isEmpty()) return;
  core_->Folders << EdDir->text();
  LBoxDir->addItem(EdDir->text());
  EdDir->clear();
  ShowErrorsOf([this] { SaveFolderList(core_->WinName, core_->Folders); });
}

void TFormAuto9x7::ButDelClick() {
  for (int i = LBoxDir->count() - 1; i >= 0; --i)
    if (LBoxDir->item(i)->isSelected()) {
      core_->Folders.removeAt(i);
      delete LBoxDir->takeItem(i);
    }
  ShowErrorsOf([this] { SaveFolderList(core_->WinName, core_->Folders); });
}

void TFormAuto9x7::mapsFromEditors() {
  editorToMap(ValEdKlient, core_->ClientMap);
  editorToMap(ValEdCode, core_->GoodsMap);
}

void TFormAuto9x7::closeEvent(QCloseEvent* e) {
  mapsFromEditors();
  ShowErrorsOf([this] { core_->FormClose(); });
  TFormFundament::closeEvent(e);
}

void registerOrderWindows(shell::WindowRegistry& r) {
  r.add(QStringLiteral("TFormAuto9x7"), 33, [](QObject* owner, const QVariantList&) -> QObject* {
    const auto& m = shell::menuState().monitors[QStringLiteral("TFormAuto9x7")];
    auto* w = new TFormAuto9x7(qobject_cast<QWidget*>(owner), 99, m.passive);
    w->setAttribute(Qt::WA_DeleteOnClose, true);
    return w;
  });
}

}  // namespace lmw::orders
