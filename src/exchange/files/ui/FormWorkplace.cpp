#include "exchange/files/ui/FormWorkplace.h"

#include <QCheckBox>
#include <QFont>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTextEdit>
#include <QVBoxLayout>

#include "base/messages/FileDialog.h"
#include "base/Globals.h"
#include "base/messages/MessageBox.h"
#include "base/messages/MessageCatalog.h"
#include "common/ui/windows/FormDuma.h"
#include "common/ui/windows/SmallDialogs.h"
#include "exchange/files/ui/FormEditSinhroKl.h"
#include "exchange/files/ui/FormExpBuh7.h"
#include "exchange/files/ui/FormIEZ.h"
#include "exchange/files/ui/FormPortalV.h"
#include "exchange/files/workplace/WorkplaceStorage.h"
#include "shell/WindowRegistry.h"

namespace lmw::exchange {

namespace {

QCheckBox* box(QWidget* parent, QLayout* l, const char* name, const QString& caption) {
  auto* b = new QCheckBox(caption, parent);
  b->setObjectName(QString::fromLatin1(name));
  l->addWidget(b);
  return b;
}

bool readPeriod(TFormIE& w) {
  if (w.ReadCond()) return true;
  MesError(QStringLiteral("Неверная дата: введите дату в виде ДД.ММ.ГГ."));
  return false;
}

}  // namespace

RunProgress::RunProgress(QWidget* owner) : duma_(std::make_unique<TFormDuma>(owner)) {}
RunProgress::~RunProgress() = default;
void RunProgress::hide() { duma_->hide(); }
WpProgress RunProgress::fn() {
  return [this](qint64 pos, qint64 max, int stages, int stage) {
    if (!duma_->isVisible()) duma_->show();
    duma_->SetGProcInt(int(pos), int(qMax<qint64>(1, max)), stage, stages);
  };
}

void ShowExchangeInfo(QWidget* owner, QWidget*& box, const QStringList& lines) {
  delete box;
  auto* b = new TInfoBox(owner);
  b->setObjectName(QStringLiteral("FormInfoBox"));
  b->setWindowTitle(QStringLiteral("Информация"));
  const Globals& g = globals();
  if (!g.VideoFontName.isEmpty()) b->REdInfo->setFont(QFont(g.VideoFontName, g.VideoFontSize > 0 ? g.VideoFontSize : 10));
  for (const QString& l : lines) b->AddLine(l);
  box = b;
  b->show();
}

// ---- export ----

TFormExport::TFormExport(QWidget* parent) : TFormIE(parent) {
  setWindowTitle(QStringLiteral("Экспорт документов"));
  EdWorkP->setText(QString::number(globals().DBNumber));
  CBoxAutoCalc->hide();
  FormCreate();
}

void TFormExport::Work() {
  if (!readPeriod(*this)) return;
  RunProgress p(this);
  try {
    ExportWorkplaceSet(cond, p.fn());
  } catch (const std::exception& e) {
    p.hide();
    ShowExportError(e);
  }
}

// ---- import ----

TFormImport::TFormImport(QWidget* parent) : TFormIE(parent) {
  setWindowTitle(QStringLiteral("Импорт документов"));
  ButInfo = new QPushButton(QStringLiteral("Информация об импорте"), ShCom);
  ButInfo->setObjectName(QStringLiteral("ButInfo"));
  ButProt = new QPushButton(QStringLiteral("Показать протокол"), ShCom);
  ButProt->setObjectName(QStringLiteral("ButProt"));
  auto* row = new QHBoxLayout;
  row->addWidget(ButInfo);
  row->addWidget(ButProt);
  row->addStretch();
  ComBox->addLayout(row);
  GBoxOptCen = new QGroupBox(ShCom);
  GBoxOptCen->setObjectName(QStringLiteral("GBoxOptCen"));
  auto* g = new QVBoxLayout(GBoxOptCen);
  CBoxBuhCen = box(GBoxOptCen, g, "CBoxBuhCen", QStringLiteral("Цены для бухгалтерии"));
  CBoxDadez = box(GBoxOptCen, g, "CBoxDadez", QStringLiteral("Оптимизация"));
  ComBox->addWidget(GBoxOptCen);
  CBoxStopStrange = box(ShCom, ComBox, "CBoxStopStrange", QStringLiteral("Не импортировать \"чужие\" товары"));
  CBoxNotDec = box(ShCom, ComBox, "CBoxNotDec", QStringLiteral("Не выполнять перекодировку"));
  CBoxNotNum = box(ShCom, ComBox, "CBoxNotNum", QStringLiteral("Не изменять порядковые номера"));
  CBoxStopGrup = box(ShCom, ComBox, "CBoxStopGrup", QStringLiteral("Запрет импорта товаров  \"чужих\" пост."));
  ComBox->addStretch();
  const Globals& gl = globals();
  GBoxOptCen->setVisible(gl.UseOptCen);
  CBoxBuhCen->setChecked(gl.UseOptCen);
  CBoxDadez->setChecked(gl.UseOptCen);
  CBoxNotNum->setVisible(gl.UseSortN);
  EdDir->setText(gl.DirBase + QStringLiteral("/IMPORT"));
  FSours = TestNumWP(false);
  ButDir->disconnect();
  connect(ButDir, &QPushButton::clicked, this, [this] { ButDirClick(); });
  connect(CBoxNotDec, &QCheckBox::clicked, this, [this] { CBoxNotDecClick(); });
  connect(ButProt, &QPushButton::clicked, this, [this] { ButProtClick(); });
  connect(ButInfo, &QPushButton::clicked, this, [this] { ButInfoClick(); });
  FormCreate();
}

bool TFormImport::TestNumWP(bool visible) {
  TWorkplaceImport imp;
  imp.cond.Dir = EdDir->text();
  const bool ok = imp.TestNumWP(visible);
  EdWorkP->setText(QString::number(imp.cond.WorkP));
  return ok;
}

void TFormImport::ButDirClick() {
  const QString d = AskFolder(this, QStringLiteral("Выбор папки"), EdDir->text());
  if (d.isEmpty()) return;
  EdDir->setText(d);
  FSours = TestNumWP(true);
}

void TFormImport::CBoxNotDecClick() {
  if (CBoxNotDec->isChecked() && !MesQuestionWarn(QStringLiteral("Отменить перекодировку товаров и клиентов ?")))
    CBoxNotDec->setChecked(false);
}

void TFormImport::ButProtClick() { shell::EditTextFileModal(this, WpProtocolPath()); }

void TFormImport::ButInfoClick() {
  TWorkplaceImport imp;
  imp.cond.Dir = EdDir->text();
  QStringList lines;
  try {
    lines = imp.Info();
  } catch (const std::exception& e) {
    ShowExportError(e);
    return;
  }
  EdWorkP->setText(QString::number(imp.cond.WorkP));
  if (!lines.isEmpty()) ShowExchangeInfo(this, infoBox, lines);
}

void TFormImport::Work() {
  if (!readPeriod(*this)) return;
  TWorkplaceImport imp;
  imp.cond = cond;
  imp.opt.BuhCen = CBoxBuhCen->isChecked() && GBoxOptCen->isVisible();
  imp.opt.Dadez = CBoxDadez->isChecked() && GBoxOptCen->isVisible();
  imp.opt.StopStrange = CBoxStopStrange->isChecked();
  imp.opt.NotDec = CBoxNotDec->isChecked();
  imp.opt.StopGrup = CBoxStopGrup->isChecked();
  RunProgress p(this);
  imp.progress = p.fn();
  bool done = false;
  try {
    done = FSours = imp.Work();
  } catch (const std::exception& e) {
    p.hide();
    ShowExportError(e);
  }
  EdWorkP->setText(QString::number(imp.cond.WorkP));
  if (done && cond.AutoCalc) RecountStock();
}

void TFormImport::RecountStock() {
  // The service's check and restore of the stock, its question off; it
  // renumbers serial numbers unless "Не изменять порядковые номера" is ticked.
  QObject* w = shell::windowRegistry().create({QStringLiteral("TFormBRestore"), 39, QString(), this, {}});
  if (!w) return;
  for (QCheckBox* b : w->findChildren<QCheckBox*>())
    if (b->text() == CBoxNotNum->text()) b->setChecked(CBoxNotNum->isVisible() && CBoxNotNum->isChecked());
  shell::SetWindowProperty(w, "FlagAuto", true);
  shell::InvokeWindow(w, "RunAutoRep");
  delete w;
}

// ---- database number ----

TFormNumWP::TFormNumWP(QWidget* parent) : TFormFundament(parent) {
  setWindowTitle(QStringLiteral("Номер базы данных"));
  auto* v = new QVBoxLayout(this);
  auto* row = new QHBoxLayout;
  row->addWidget(new QLabel(QStringLiteral("Номер базы данных"), this));
  EdWP = new QLineEdit(QString::number(globals().DBNumber), this);
  EdWP->setObjectName(QStringLiteral("EdWP"));
  row->addWidget(EdWP);
  v->addLayout(row);
  auto* buttons = new QHBoxLayout;
  ButSave = new QPushButton(QStringLiteral("Сохранить"), this);
  ButSave->setObjectName(QStringLiteral("ButSave"));
  ButClose = new QPushButton(QStringLiteral("Выход"), this);
  ButClose->setObjectName(QStringLiteral("ButClose"));
  buttons->addStretch();
  buttons->addWidget(ButSave);
  buttons->addWidget(ButClose);
  v->addLayout(buttons);
  connect(ButSave, &QPushButton::clicked, this, [this] { ButSaveClick(); });
  connect(ButClose, &QPushButton::clicked, this, [this] { close(); });
  FormCreate();
}

void TFormNumWP::ButSaveClick() {
  bool ok = false;
  const int32_t n = EdWP->text().trimmed().toInt(&ok);
  try {
    SaveNumWP(ok ? n : globals().DBNumber);
  } catch (const std::exception& e) {
    ShowExportError(e);
  }
  close();
}

// ---- synchronisation ----

TFormSinhro::TFormSinhro(QWidget* parent) : TFormFundament(parent) {
  setWindowTitle(QStringLiteral("Синхронизация таблиц переноса"));
  auto* v = new QVBoxLayout(this);
  v->addWidget(new QLabel(QStringLiteral("Номер базы данных для синхронизации"), this));
  EdNum = new QLineEdit(QStringLiteral("0"), this);
  EdNum->setObjectName(QStringLiteral("EdNum"));
  v->addWidget(EdNum);
  auto* buttons = new QHBoxLayout;
  ButWork = new QPushButton(QStringLiteral("Выполнить"), this);
  ButWork->setObjectName(QStringLiteral("ButWork"));
  ButExit = new QPushButton(QStringLiteral("Выход"), this);
  ButExit->setObjectName(QStringLiteral("ButExit"));
  buttons->addStretch();
  buttons->addWidget(ButWork);
  buttons->addWidget(ButExit);
  v->addLayout(buttons);
  connect(EdNum, &QLineEdit::editingFinished, this, [this] { EdNumExit(); });
  connect(ButWork, &QPushButton::clicked, this, [this] { ButWorkClick(); });
  connect(ButExit, &QPushButton::clicked, this, [this] { close(); });
  FormCreate();
}

bool TFormSinhro::EdNumExit() {
  bool ok = false;
  const int32_t n = EdNum->text().trimmed().toInt(&ok);
  if (!ok) {
    EdNum->setFocus();
    return false;
  }
  NewWP = n;
  return true;
}

void TFormSinhro::ButWorkClick() {
  if (!EdNumExit()) return;
  if (MesQuestionWarn(QStringLiteral("Начать синхронизацию таблиц переноса ?"))) Work();
}

void TFormSinhro::Work() {
  RunProgress p(this);
  try {
    SinhroWork(NewWP, p.fn());
  } catch (const std::exception& e) {
    p.hide();
    ShowExportError(e);
  }
}

void registerWorkplaceWindows(shell::WindowRegistry& r) {
  // Reached in SQL mode, each shows message 300 instead of a window.
  auto add = [&r]<class W>(const char* cls) {
    r.add(QString::fromLatin1(cls), 27, [](QObject* owner, const QVariantList&) -> QObject* {
      if (!workplaceStorage().FolderExchange()) return nullptr;
      return new W(qobject_cast<QWidget*>(owner));
    });
  };
  add.operator()<TFormExport>("TFormExport");
  add.operator()<TFormImport>("TFormImport");
  add.operator()<TFormNumWP>("TFormNumWP");
  add.operator()<TFormSinhro>("TFormSinhro");
  add.operator()<TFormEditSinhroKl>("TFormEditSinhroKl");
  add.operator()<TFormIEZ>("TFormIEZ");
  // The virtual warehouse is supplied in both modes.
  r.add(QStringLiteral("TFormPortalV"), 27, [](QObject* owner, const QVariantList&) -> QObject* {
    return new TFormPortalV(qobject_cast<QWidget*>(owner));
  });
}

}  // namespace lmw::exchange
