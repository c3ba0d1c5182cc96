#include "exchange/handhelds/packages/ui/FormProfTP.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTextEdit>
#include <QVBoxLayout>

#include "base/Globals.h"
#include "base/messages/MessageCatalog.h"
#include "base/SmallProcs.h"
#include "common/ui/fields/NamedListFill.h"
#include "common/ui/windows/SmallDialogs.h"
#include "exchange/handhelds/packages/HandheldProfile.h"
#include "exchange/handhelds/packages/HandheldStorage.h"
#include "exchange/handhelds/packages/ProfTPInfo.h"
#include "exchange/handhelds/packages/ProfTPLists.h"
#include "platform/fs/Path.h"
#include "store/lock/FlatStoreLock.h"

namespace lmw::reps {

namespace {

void fill(QComboBox* box, const ChoiceList& items) {
  box->clear();
  for (const auto& [text, code] : items) box->addItem(text, code);
  if (box->count() > 0) box->setCurrentIndex(0);
}

QComboBox* combo(QWidget* owner, const QString& name) {
  auto* c = new QComboBox(owner);
  c->setObjectName(name);
  return c;
}

QCheckBox* check(QWidget* owner, const char* name, const QString& text) {
  auto* c = new QCheckBox(text, owner);
  c->setObjectName(QString::fromLatin1(name));
  return c;
}

QLineEdit* edit(QWidget* owner, const QString& name) {
  auto* e = new QLineEdit(owner);
  e->setObjectName(name);
  return e;
}

}  // namespace

TFormProfTP::TFormProfTP(QWidget* parent) : TFormFundament(parent) {
  setObjectName(QStringLiteral("FormProfTP"));
  build();
  fillLists();
  Core.onInfo = [this](const QString& l) { MemoInfo->appendPlainText(l); };
  Core.onLastTime = [this] { ShowLastTime(); };
  setWindowTitle(ModeCaption(QStringLiteral("Пакетная загрузка КПК")));
  resize(860, 620);
  FormCreate();
}

TFormProfTP::~TFormProfTP() = default;

QLineEdit* TFormProfTP::dirEdit(QWidget* page, const char* name, const QString& label) {
  auto* row = new QHBoxLayout;
  auto* e = edit(page, QString::fromLatin1(name));
  auto* b = new QPushButton(QStringLiteral("Обзор"), page);
  b->setObjectName(QStringLiteral("ButDir_") + QString::fromLatin1(name));
  connect(b, &QPushButton::clicked, this, [this, e] {
    TFormSetDir d(this);
    d.SetCurrentFolder(e->text());
    if (d.exec() == QDialog::Accepted) e->setText(d.CurrentFolder());
  });
  row->addWidget(new QLabel(label, page));
  row->addWidget(e, 1);
  row->addWidget(b);
  static_cast<QVBoxLayout*>(page->layout())->addLayout(row);
  return e;
}

void TFormProfTP::build() {
  auto* root = new QVBoxLayout(this);
  auto* top = new QHBoxLayout;
  top->addWidget(new QLabel(QStringLiteral("Торговый представитель"), this));
  ComBoxM = combo(this, QStringLiteral("ComBoxM"));
  ComBoxM->setMaxVisibleItems(45);
  top->addWidget(ComBoxM, 1);
  ButSave = new QPushButton(QStringLiteral("Сохранить профиль"), this);
  top->addWidget(ButSave);
  root->addLayout(top);
  PageControl1 = new QTabWidget(this);
  root->addWidget(PageControl1, 1);

  // Page 1: the package.
  auto* p1 = new QWidget;
  auto* v1 = new QVBoxLayout(p1);
  dirEdit(p1, "EdMobDir", QStringLiteral("Папка КПК"));
  dirEdit(p1, "EdFTPDir", QStringLiteral("Папка FTP"));
  {
    auto* row = new QHBoxLayout;
    row->addWidget(new QLabel(QStringLiteral("Папка на сервере FTP"), p1));
    row->addWidget(edit(p1, QStringLiteral("EdFTP")), 1);
    v1->addLayout(row);
  }
  {
    auto* row = new QHBoxLayout;
    BLoadInPPC = new QPushButton(QStringLiteral("Загрузить в папку КПК"), p1);
    BLoadInFTP = new QPushButton(QStringLiteral("Загрузить в папку FTP"), p1);
    BSendFTP = new QPushButton(QStringLiteral("Загрузить на сервер FTP"), p1);
    row->addWidget(BLoadInPPC);
    row->addWidget(BLoadInFTP);
    row->addWidget(BSendFTP);
    v1->addLayout(row);
  }
  PageControl2 = new QTabWidget(p1);
  v1->addWidget(PageControl2, 1);
  // Loading parameters.
  {
    auto* p = new QWidget;
    auto* g = new QGridLayout(p);
    int r = 0;
    auto addCombo = [&](const QString& name, const QString& label, int col) {
      g->addWidget(new QLabel(label, p), r, col * 2);
      g->addWidget(combo(p, name), r, col * 2 + 1);
    };
    addCombo(QStringLiteral("ComBoxKl"), QStringLiteral("Основная группа клиентов"), 0);
    addCombo(QStringLiteral("ComBoxSh"), QStringLiteral("Учетный счет склада (заказ)"), 1);
    ++r;
    for (int i = 1; i <= 7; ++i) {
      addCombo(QStringLiteral("ComBoxDopKl%1").arg(i), QStringLiteral("Доп. группа %1").arg(i), 0);
      if (i == 1) addCombo(QStringLiteral("ComBoxShVAN"), QStringLiteral("Учетный счет склада (VAN)"), 1);
      if (i == 2) addCombo(QStringLiteral("ComBoxMoney"), QStringLiteral("Учетный счет для денег"), 1);
      if (i == 3) addCombo(QStringLiteral("ComBoxPrice"), QStringLiteral("Основной прайс-лист"), 1);
      if (i == 4) addCombo(QStringLiteral("ComBoxDL"), QStringLiteral("Доверенное лицо"), 1);
      if (i == 5) addCombo(QStringLiteral("ComBoxMg"), QStringLiteral("Только клиенты менеджера"), 1);
      ++r;
    }
    auto* boxes = new QVBoxLayout;
    boxes->addWidget(check(p, "CBoxDolg", QStringLiteral("Загружать долги клиентов основной гр.")));
    boxes->addWidget(check(p, "CBoxHist", QStringLiteral("Загружать историю продаж основной гр.")));
    boxes->addWidget(check(p, "CBoxDolgDop", QStringLiteral("Загружать долги клиентов доп. групп")));
    boxes->addWidget(check(p, "CBoxHistDop", QStringLiteral("Загружать историю продаж доп. групп")));
    boxes->addWidget(check(p, "CBoxInitDolg", QStringLiteral("Загружать начальный долг клиентов")));
    boxes->addWidget(check(p, "CBoxAutoOst", QStringLiteral("Разрешить автоматическое обновление остатков")));
    boxes->addWidget(check(p, "CBoxNotControlBox", QStringLiteral("Не применять контроль упаковок")));
    auto* nums = new QFormLayout;
    auto* max = edit(p, QStringLiteral("EdMaxSaleProc"));
    max->setInputMask(QStringLiteral("999"));
    nums->addRow(QStringLiteral("Максимальный процент скидки"), max);
    nums->addRow(QStringLiteral("Обязательная наценка"), edit(p, QStringLiteral("EdTotalNac")));
    nums->addRow(QStringLiteral("Наценка в прайс-листе"), edit(p, QStringLiteral("EdPriceNac")));
    nums->addRow(QStringLiteral("Минимальная сумма заказа"), edit(p, QStringLiteral("EdMinSum")));
    boxes->addLayout(nums);
    g->addLayout(boxes, r, 0, 1, 2);
    auto* gb = new QGroupBox(QStringLiteral("Товарные группы"), p);
    auto* gl = new QVBoxLayout(gb);
    CLBoxGr = new QListWidget(gb);
    CLBoxGr->setObjectName(QStringLiteral("CLBoxGr"));
    CLBoxGr->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(CLBoxGr, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
      QMenu m;
      m.addAction(QStringLiteral("Выбрать все"), this, [this] {
        for (int i = 0; i < CLBoxGr->count(); ++i) CLBoxGr->item(i)->setCheckState(Qt::Checked);
      });
      m.addAction(QStringLiteral("Обратить выделение"), this, [this] {
        for (int i = 0; i < CLBoxGr->count(); ++i)
          CLBoxGr->item(i)->setCheckState(CLBoxGr->item(i)->checkState() == Qt::Checked ? Qt::Unchecked : Qt::Checked);
      });
      m.exec(CLBoxGr->mapToGlobal(at));
    });
    gl->addWidget(CLBoxGr);
    g->addWidget(gb, r, 2, 1, 2);
    PageControl2->addTab(p, QStringLiteral("Параметры загрузки"));
  }
  {
    auto* p = new QWidget;
    auto* g = new QGridLayout(p);
    for (int i = 1; i <= 15; ++i) {
      g->addWidget(new QLabel(QString::number(i), p), i - 1, 0);
      g->addWidget(combo(p, QStringLiteral("ComBoxDopPrice%1").arg(i)), i - 1, 1);
      g->addWidget(edit(p, QStringLiteral("EdDopPrice%1").arg(i)), i - 1, 2);
    }
    PageControl2->addTab(p, QStringLiteral("Доп. прайс-листы (1)"));
  }
  {
    auto* p = new QWidget;
    auto* g = new QGridLayout(p);
    for (int i = 16; i <= 18; ++i) {
      g->addWidget(new QLabel(QString::number(i), p), i - 16, 0);
      g->addWidget(combo(p, QStringLiteral("ComBoxDP%1").arg(i)), i - 16, 1);
      g->addWidget(new QLabel(QStringLiteral("плюс"), p), i - 16, 2);
      g->addWidget(edit(p, QStringLiteral("EdProc%1").arg(i)), i - 16, 3);
      g->addWidget(new QLabel(QStringLiteral("%"), p), i - 16, 4);
    }
    g->addWidget(new QLabel(QStringLiteral("Шаблон прайс-листов по видам цен"), p), 3, 0);
    g->addWidget(combo(p, QStringLiteral("ComBoxPriceDC")), 3, 1, 1, 3);
    g->addWidget(check(p, "CBoxUseSaleGr",
                       QStringLiteral("Использовать наценку по товарным группам в основнов прайс-листе")),
                 4, 0, 1, 5);
    for (int i = 2; i <= 4; ++i) {
      g->addWidget(new QLabel(QStringLiteral("Учетный счет доп.склад %1").arg(i), p), 3 + i, 0);
      g->addWidget(combo(p, QStringLiteral("ComBoxDopSh%1").arg(i)), 3 + i, 1, 1, 3);
    }
    g->setRowStretch(8, 1);
    PageControl2->addTab(p, QStringLiteral("Доп. прайс-листы (2)"));
  }
  {
    auto* p = new QWidget;
    auto* g = new QGridLayout(p);
    for (int i = 8; i <= 24; ++i) {
      g->addWidget(new QLabel(QStringLiteral("Доп. группа %1").arg(i), p), (i - 8) % 9, ((i - 8) / 9) * 2);
      g->addWidget(combo(p, QStringLiteral("ComBoxDopKl%1").arg(i)), (i - 8) % 9, ((i - 8) / 9) * 2 + 1);
    }
    PageControl2->addTab(p, QStringLiteral("Дополнительные группы клиентов"));
  }
  PageControl1->addTab(p1, QStringLiteral("Загрузка данных на КПК"));

  // Page 2: returned files.
  {
    auto* p = new QWidget;
    new QVBoxLayout(p);
    dirEdit(p, "EdInput", QStringLiteral("Входящие "));
    BInput = new QPushButton(QStringLiteral("Получить информацию"), p);
    p->layout()->addWidget(BInput);
    auto* gb = new QGroupBox(QStringLiteral("Время последнего получения данных"), p);
    auto* gl = new QVBoxLayout(gb);
    VLEd = new QTableWidget(0, 2, gb);
    VLEd->setObjectName(QStringLiteral("VLEd"));
    VLEd->setHorizontalHeaderLabels({QStringLiteral("Торговый представитель"), QStringLiteral("Время")});
    VLEd->horizontalHeader()->setStretchLastSection(true);
    VLEd->setEditTriggers(QAbstractItemView::NoEditTriggers);
    gl->addWidget(VLEd);
    ButRef = new QPushButton(QStringLiteral("Обновить"), gb);
    gl->addWidget(ButRef);
    p->layout()->addWidget(gb);
    PageControl1->addTab(p, QStringLiteral("Получение данных с КПК"));
  }
  // Page 3: FTP download.
  {
    auto* p = new QWidget;
    auto* v = new QVBoxLayout(p);
    LabServer = new QLabel(p);
    LabLocal = new QLabel(p);
    v->addWidget(LabServer);
    v->addWidget(LabLocal);
    ButGetOfFTP = new QPushButton(QStringLiteral("Получить данные с сервера FTP"), p);
    v->addWidget(ButGetOfFTP);
    CBoxOverwrite = new QCheckBox(QStringLiteral("Перезаписывать при совпадении имени файла"), p);
    CBoxOverwrite->setChecked(true);
    v->addWidget(CBoxOverwrite);
    MemoInfo = new QPlainTextEdit(p);
    MemoInfo->setObjectName(QStringLiteral("MemoInfo"));
    MemoInfo->setReadOnly(true);
    v->addWidget(MemoInfo, 1);
    PageControl1->addTab(p, QStringLiteral("Получение данных с сервера FTP"));
  }
  // Page 4: the information message.
  {
    auto* p = new QWidget;
    auto* v = new QVBoxLayout(p);
    REInfo = new QTextEdit(p);
    REInfo->setObjectName(QStringLiteral("REInfo"));
    REInfo->setAcceptRichText(false);
    v->addWidget(REInfo, 1);
    EdDirInfo = dirEdit(p, "EdDirInfo", QStringLiteral("Папка"));
    ButSendInfo = new QPushButton(QStringLiteral("Отправить в папку"), p);
    v->addWidget(ButSendInfo);
    PageControl1->addTab(p, QStringLiteral("Рассылка на КПК"));
  }
  // Page 5: promotion goods.
  {
    TSAction = new QWidget;
    TSAction->setObjectName(QStringLiteral("TSAction"));
    auto* v = new QVBoxLayout(TSAction);
    ButRunActionInfo = new QPushButton(QStringLiteral("Получить информацию"), TSAction);
    v->addWidget(ButRunActionInfo);
    MemoAction = new QPlainTextEdit(TSAction);
    MemoAction->setObjectName(QStringLiteral("MemoAction"));
    MemoAction->setReadOnly(true);
    v->addWidget(MemoAction, 1);
  }

  // A file or store error ends the operation with its message; nothing
  // leaves the handler.
  auto guarded = [this](auto f) {
    return [this, f] {
      try {
        f();
      } catch (const std::exception& e) {
        MesError(QString::fromUtf8(e.what()));
      }
    };
  };
  connect(ComBoxM, &QComboBox::activated, this, guarded([this] { LoadProfile(); }));
  connect(ButSave, &QPushButton::clicked, this, guarded([this] { SaveProfile(); }));
  connect(BLoadInPPC, &QPushButton::clicked, this, guarded([this] { LoadInPPC(); }));
  connect(BLoadInFTP, &QPushButton::clicked, this, guarded([this] { LoadInFTP(); }));
  connect(BSendFTP, &QPushButton::clicked, this, guarded([this] { SendToFTP(); }));
  connect(BInput, &QPushButton::clicked, this, guarded([this] { InputOfPPC(); }));
  connect(ButRef, &QPushButton::clicked, this, guarded([this] { ShowLastTime(); }));
  connect(ButGetOfFTP, &QPushButton::clicked, this, guarded([this] { GetOfFTP(); }));
  connect(ButSendInfo, &QPushButton::clicked, this, guarded([this] { ButSendInfoClick(); }));
  connect(ButRunActionInfo, &QPushButton::clicked, this, guarded([this] { ShowActionInfo(); }));
}

void TFormProfTP::fillLists() {
  Core.FlagAuto = false;
  fill(ComBoxM, RepresentativeItems());
  IndM = ComBoxM->count() > 0 ? ComBoxM->currentData().toInt() : 0;
  VLEd->setRowCount(ComBoxM->count());
  for (int i = 0; i < ComBoxM->count(); ++i) {
    VLEd->setItem(i, 0, new QTableWidgetItem(ComBoxM->itemText(i)));
    VLEd->setItem(i, 1, new QTableWidgetItem);
  }
  ShowLastTime();
  const ChoiceList groups = ClientGroupItems();
  fill(control<QComboBox>(QStringLiteral("ComBoxKl")), groups);
  ChoiceList extra = {{QStringLiteral("(нет) "), 0}};
  extra.insert(extra.end(), groups.begin(), groups.end());
  for (int i = 1; i <= 24; ++i) fill(control<QComboBox>(QStringLiteral("ComBoxDopKl%1").arg(i)), extra);
  const ChoiceList accounts = AccountItems();
  for (const char* n : {"ComBoxSh", "ComBoxShVAN", "ComBoxMoney", "ComBoxDopSh2", "ComBoxDopSh3", "ComBoxDopSh4"})
    fill(control<QComboBox>(QString::fromLatin1(n)), accounts);
  ChoiceList mg = {{QStringLiteral("(все)"), -1}};
  for (const Representative& r : Representatives()) mg.emplace_back(r.Name, r.Kod);
  fill(control<QComboBox>(QStringLiteral("ComBoxMg")), mg);
  const ChoiceList blanks = PriceBlankItems();
  fill(control<QComboBox>(QStringLiteral("ComBoxPrice")), blanks);
  fill(control<QComboBox>(QStringLiteral("ComBoxPriceDC")), blanks);
  const ChoiceList sets = PriceSetItems();
  for (int i = 1; i <= 15; ++i) fill(control<QComboBox>(QStringLiteral("ComBoxDopPrice%1").arg(i)), sets);
  const ChoiceList kinds = PriceKindItems();
  for (int i = 16; i <= 18; ++i) fill(control<QComboBox>(QStringLiteral("ComBoxDP%1").arg(i)), kinds);
  const bool fileMode = !handheldStorage().KeepsOpeningDebts();
  auto* initDolg = control<QCheckBox>(QStringLiteral("CBoxInitDolg"));
  auto* autoOst = control<QCheckBox>(QStringLiteral("CBoxAutoOst"));
  if (fileMode) {
    initDolg->setVisible(false);
    initDolg->setChecked(false);
    autoOst->setVisible(globals().ConfigCode == QLatin1String("Varnet"));
  }
  for (const auto& [text, code] : GoodsGroupItems()) {
    auto* it = new QListWidgetItem(text, CLBoxGr);
    it->setData(Qt::UserRole, code);
    it->setFlags(it->flags() | Qt::ItemIsUserCheckable);
    it->setCheckState(Qt::Unchecked);
  }
  FillListDL();
  LoadProfile();
  EdDirInfo->setText(ReadInfoDir());
  REInfo->setPlainText(ReadInfoMessage());
  const QString code = globals().ConfigCode;
  if (code == QLatin1String("Varnet") || code == QLatin1String("Kamvel"))
    PageControl1->addTab(TSAction, QStringLiteral("Акция/распродажа"));
  PageControl1->setCurrentIndex(0);
}

void TFormProfTP::FillListDL() { fill(control<QComboBox>(QStringLiteral("ComBoxDL")), TrustedItems()); }

HandheldProfile TFormProfTP::ProfileOfControls() const {
  HandheldProfile p = LoadHandheldProfile(IndM);
  for (const ProfileKey& k : ProfileKeys()) {
    switch (k.kind) {
      case ProfileKind::Check:
        if (auto* c = control<QCheckBox>(k.control)) k.set(p, c->isChecked() ? QStringLiteral("1") : QStringLiteral("0"));
        break;
      case ProfileKind::Code:
        if (auto* c = control<QComboBox>(k.control)) k.set(p, QString::number(GetComboKod(c)));
        break;
      case ProfileKind::ItemText:
        if (auto* c = control<QComboBox>(k.control)) k.set(p, c->currentText());
        break;
      case ProfileKind::Text:
      case ProfileKind::Trimmed:
        if (auto* e = control<QLineEdit>(k.control)) k.set(p, e->text());
        break;
      case ProfileKind::Number:
        // As typed: a text that is no number loads back as 0.
        if (auto* e = control<QLineEdit>(k.control)) p.Proc[size_t(k.key.mid(4).toInt() - 16)] = e->text();
        break;
      case ProfileKind::GroupSet: {
        Set200 s{};
        for (int i = 0; i < CLBoxGr->count(); ++i)
          if (CLBoxGr->item(i)->checkState() == Qt::Checked) includeInSet(s, CheckListKod(CLBoxGr, i));
        p.SetGr = s;
        break;
      }
      case ProfileKind::Stamp:
        break;
    }
  }
  p.IndM = IndM;
  return p;
}

void TFormProfTP::LoadProfile() {
  IndM = ComBoxM->currentIndex() >= 0 ? ComBoxM->currentData().toInt() : 0;
  const HandheldProfile p = LoadHandheldProfile(IndM);
  for (const ProfileKey& k : ProfileKeys()) {
    const QString v = k.get(p);
    switch (k.kind) {
      case ProfileKind::Check:
        if (auto* c = control<QCheckBox>(k.control)) c->setChecked(v == QLatin1String("1"));
        break;
      case ProfileKind::Code:
        if (auto* c = control<QComboBox>(k.control)) SetComboKod(c, v.toInt());
        break;
      case ProfileKind::ItemText:
        if (auto* c = control<QComboBox>(k.control)) SetComboText(c, v);
        break;
      case ProfileKind::Text:
      case ProfileKind::Trimmed:
      case ProfileKind::Number:
        if (auto* e = control<QLineEdit>(k.control)) e->setText(v);
        break;
      case ProfileKind::GroupSet:
      case ProfileKind::Stamp:
        break;
    }
  }
  // The data folder keeps no opening debts for a package.
  if (!handheldStorage().KeepsOpeningDebts()) control<QCheckBox>(QStringLiteral("CBoxInitDolg"))->setChecked(false);
  Core.SelectProfile(p, ComBoxM->currentText());
  LabServer->setText(QStringLiteral("Папка на сервере ") + control<QLineEdit>(QStringLiteral("EdFTP"))->text());
  LabLocal->setText(QStringLiteral("Локальная папка ") + control<QLineEdit>(QStringLiteral("EdFTPDir"))->text());
  SetGrToList();
}

void TFormProfTP::SetGrToList() {
  for (int i = 0; i < CLBoxGr->count(); ++i)
    CLBoxGr->item(i)->setCheckState(inSet(Core.P.SetGr, CheckListKod(CLBoxGr, i)) ? Qt::Checked : Qt::Unchecked);
}

void TFormProfTP::ListToSetGr() { Core.P.SetGr = ProfileOfControls().SetGr; }

void TFormProfTP::SaveProfile() {
  IndM = ComBoxM->currentIndex() >= 0 ? ComBoxM->currentData().toInt() : 0;
  const HandheldProfile p = ProfileOfControls();
  SaveHandheldProfile(p);
  Core.SelectProfile(p, ComBoxM->currentText());
  LabServer->setText(QStringLiteral("Папка на сервере ") + p.FTP);
  LabLocal->setText(QStringLiteral("Локальная папка ") + p.FTPDir);
}

bool TFormProfTP::SelectTP(int code) {
  for (int i = 0; i < ComBoxM->count(); ++i) {
    if (ComBoxM->itemData(i).toInt() != code) continue;
    ComBoxM->setCurrentIndex(i);
    LoadProfile();
    return true;
  }
  return false;
}

void TFormProfTP::ShowLastTime() {
  for (int i = 0; i < ComBoxM->count() && i < VLEd->rowCount(); ++i)
    VLEd->item(i, 1)->setText(ReadLastTime(ComBoxM->itemData(i).toInt()));
}

void TFormProfTP::ShowActionInfo() {
  MemoAction->clear();
  for (const QString& l : ActionInfoLines()) MemoAction->appendPlainText(l);
}

bool TFormProfTP::LoadInPPC() {
  Core.SelectProfile(ProfileOfControls(), ComBoxM->currentText());
  return Core.LoadInPPC();
}
bool TFormProfTP::LoadInFTP() {
  Core.SelectProfile(ProfileOfControls(), ComBoxM->currentText());
  return Core.LoadInFTP();
}
bool TFormProfTP::SendToFTP() {
  Core.SelectProfile(ProfileOfControls(), ComBoxM->currentText());
  return Core.SendToFTP();
}
int TFormProfTP::GetOfFTP() {
  Core.SelectProfile(ProfileOfControls(), ComBoxM->currentText());
  Core.Overwrite = CBoxOverwrite->isChecked();
  return Core.GetOfFTP();
}
bool TFormProfTP::InputOfPPC() {
  Core.SelectProfile(ProfileOfControls(), ComBoxM->currentText());
  return Core.InputOfPPC();
}

void TFormProfTP::ButSendInfoClick() {
  EdDirInfo->setText(EdDirInfo->text().trimmed());
  SendInfoMessage(REInfo->toPlainText().split(QLatin1Char('\n')), EdDirInfo->text());
}

}  // namespace lmw::reps
