/*
 * Lets the operator, or an unattended start, run the exchange held in core_ and see its log. The
 * constructor builds the controls and ticks them from the exchange's profile. Each of the four
 * actions goes through run(), which copies the folder, codes, organisations, document types and,
 * when attended, the dates from the controls into core_->C, calls the exchange and reports a
 * failure. The group ticks take another path: they reach the exchange only through SaveProfile.
 * For an unattended start the flags must be set before the window is first shown, as showEvent
 * looks at them once.
 */
#include "exchange/makers/familyc/ui/FormTalver.h"

#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QTabWidget>
#include <QVBoxLayout>
#include <exception>

#include "base/messages/MessageBox.h"
#include "base/messages/MessageCatalog.h"
#include "clients/KlientDir.h"
#include "clients/KlientLookups.h"
#include "common/logs/MenuLog.h"
#include "common/ui/fields/NamedListFill.h"
#include "common/ui/windows/SmallDialogs.h"
#include "exchange/makers/engine/MakerRepStorage.h"
#include "exchange/makers/familyc/principals/TalverExchange.h"
#include "exchange/makers/familyc/ui/FamilyCWindowsUi.h"
#include "model/clients/KlElem.h"
#include "model/clients/KlientLookup.h"
#include "shell/WindowRegistry.h"
#include "store/NamedLists.h"

namespace lmw::maker {

using talver::TalverExchange;

namespace {

QComboBox* orgCombo(QWidget* p) {
  auto* c = new QComboBox(p);
  for (const auto& [name, code] : LoadOrgCombo()) c->addItem(name, int(code));
  return c;
}

QComboBox* docTypeCombo(QWidget* p) {
  auto* c = new QComboBox(p);
  FillComboGrup(c, namedLists().ProvNames, QString());
  return c;
}

// The three controls are handed back through the pointer references, so one function serves both
// organisations. They are children of the box, which destroys them with itself.
QGroupBox* orgGroup(QWidget* p, const QString& title, QComboBox*& org, QLineEdit*& code, QComboBox*& type) {
  auto* g = new QGroupBox(title, p);
  auto* f = new QFormLayout(g);
  org = orgCombo(g);
  code = new QLineEdit(g);
  type = docTypeCombo(g);
  f->addRow(QStringLiteral("Организация"), org);
  f->addRow(QStringLiteral("Код Тальвер"), code);
  f->addRow(QStringLiteral("Тип документа"), type);
  return g;
}

QDateEdit* dateEdit(QWidget* p) {
  auto* d = new QDateEdit(p);
  d->setCalendarPopup(true);
  d->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
  return d;
}

}  // namespace

TFormTalver::TFormTalver(QWidget* parent) : TFormFundament(parent), core_(std::make_unique<TalverExchange>()) {
  setObjectName(QStringLiteral("FormTalver"));
  setWindowTitle(QStringLiteral("Обмен данными с Тальвер"));
  auto* top = new QVBoxLayout(this);
  auto* panel = new QHBoxLayout;
  panel->addWidget(new QLabel(QStringLiteral("Папка обмена"), this));
  EdMobDir = new QLineEdit(this);
  EdMobDir->setObjectName(QStringLiteral("EdMobDir"));
  ButDir = new QPushButton(QStringLiteral("Обзор"), this);
  ButSave = new QPushButton(QStringLiteral("Сохранить профиль"), this);
  panel->addWidget(EdMobDir, 1);
  panel->addWidget(ButDir);
  panel->addWidget(ButSave);
  top->addLayout(panel);

  PC = new QTabWidget(this);
  top->addWidget(PC, 1);
  auto* send = new QWidget(PC);
  auto* sl = new QVBoxLayout(send);
  auto* lists = new QHBoxLayout;
  auto* gGr = new QGroupBox(QStringLiteral("Товарные группы"), send);
  CLBoxGr = new QListWidget(gGr);
  (new QVBoxLayout(gGr))->addWidget(CLBoxGr);
  auto* gKl = new QGroupBox(QStringLiteral("Группы клиентов"), send);
  CLBoxKl = new QListWidget(gKl);
  (new QVBoxLayout(gKl))->addWidget(CLBoxKl);
  lists->addWidget(gGr);
  lists->addWidget(gKl);
  sl->addLayout(lists, 1);
  auto* dates = new QHBoxLayout;
  DTPBegin = dateEdit(send);
  DTPEnd = dateEdit(send);
  dates->addWidget(new QLabel(QStringLiteral("Начальная дата"), send));
  dates->addWidget(DTPBegin);
  dates->addWidget(new QLabel(QStringLiteral("Конечная дата"), send));
  dates->addWidget(DTPEnd);
  ButSendRep = new QPushButton(QStringLiteral("Отправить отчеты на сервер"), send);
  dates->addWidget(ButSendRep);
  dates->addStretch(1);
  sl->addLayout(dates);
  auto* orgs = new QHBoxLayout;
  orgs->addWidget(orgGroup(send, QStringLiteral("Организация 1"), ComBoxOrg01, EdCode01, ComBoxDocType01));
  orgs->addWidget(orgGroup(send, QStringLiteral("Организация 2"), ComBoxOrg02, EdCode02, ComBoxDocType02));
  sl->addLayout(orgs);
  BSendToServer = new QPushButton(QStringLiteral("Отправить данные на сервер"), send);
  sl->addWidget(BSendToServer);
  MemoInfo = new QPlainTextEdit(send);
  MemoInfo->setReadOnly(true);
  sl->addWidget(MemoInfo, 1);
  PC->addTab(send, QStringLiteral("Отправка данных"));

  auto* get = new QWidget(PC);
  auto* gl = new QVBoxLayout(get);
  MemoInf = new QPlainTextEdit(get);
  MemoInf->setReadOnly(true);
  gl->addWidget(MemoInf, 1);
  auto* gb = new QHBoxLayout;
  BLoadOfFTP = new QPushButton(QStringLiteral("Получить заказы с сервера"), get);
  ButLoad = new QPushButton(QStringLiteral("Обработать заказы"), get);
  gb->addWidget(BLoadOfFTP);
  gb->addWidget(ButLoad);
  gb->addStretch(1);
  gl->addLayout(gb);
  PC->addTab(get, QStringLiteral("Получение данных"));
  PC->addTab(new QWidget(PC), QStringLiteral("Настройки"));

  // The client groups of the directory with their notes.
  TKlientDir& d = KlientDir();
  for (int i = 0; i < d.StGBufGr.Count(); ++i) {
    const TKlElemOpt* g = d.StGBufGr.As<TKlElemOpt>(i);
    // Entries of another type, the one with code -1 and those with a blank name get no line.
    if (!g || g->Kod == -1 || g->Name.trimmed().isEmpty()) continue;
    auto* it = new QListWidgetItem(QString::number(g->Kod) + QLatin1Char(' ') + g->Name + QStringLiteral(" (") +
                                       d.PrimKS(g->Kod) + QLatin1Char(')'),
                                   CLBoxKl);
    it->setFlags(it->flags() | Qt::ItemIsUserCheckable);
    it->setCheckState(Qt::Unchecked);
    // LoadProfile and SaveProfile take the group code from here and never from the visible text.
    it->setData(Qt::UserRole, g->Kod);
  }
  FillCheckListGrup(CLBoxGr, namedLists().GrupNames);

  DTPBegin->setDate(core_->C.DTPBegin);
  DTPEnd->setDate(core_->C.DTPEnd);
  // The lists and combo boxes must be filled by now: the profile only ticks and selects among
  // entries that exist.
  LoadProfile();

  connect(ButSave, &QPushButton::clicked, this, [this] { SaveProfile(); });
  connect(ButDir, &QPushButton::clicked, this, [this] { ButDirClick(); });
  connect(BSendToServer, &QPushButton::clicked, this, [this] { SendData(); });
  connect(ButSendRep, &QPushButton::clicked, this, [this] { SendSalesReport(); });
  connect(BLoadOfFTP, &QPushButton::clicked, this, [this] { GetOrders(); });
  connect(ButLoad, &QPushButton::clicked, this, [this] { ProcessOrders(); });
  // The exchange calls this whenever it reports a log change, so the memos can follow a run before
  // it ends. The window owns the exchange, so the captured pointer does not outlive the window in
  // normal use.
  core_->onLog = [this] { showLogs(); };
  resize(820, 640);
  FormCreate();
}

// Defined here, where TalverExchange is a complete type; the header only declares it, and
// unique_ptr could not delete it there.
TFormTalver::~TFormTalver() = default;

// The exchange read the settings when it was made, just before.
void TFormTalver::LoadProfile() {
  // This reads the profile in memory, not the stored one. Every line is set either ticked or
  // unticked, so calling it again drops ticks that were not saved.
  const talver::TalverProfile& p = core_->Profile;
  EdMobDir->setText(p.MobDir);
  EdCode01->setText(p.Code01);
  EdCode02->setText(p.Code02);
  for (int i = 0; i < CLBoxGr->count(); ++i)
    CLBoxGr->item(i)->setCheckState(inSet(p.SetGr, CheckListKod(CLBoxGr, i)) ? Qt::Checked : Qt::Unchecked);
  for (int i = 0; i < CLBoxKl->count(); ++i) {
    QListWidgetItem* it = CLBoxKl->item(i);
    it->setCheckState(TestKSGrupInList(it->data(Qt::UserRole).toInt(), p.SetGrK) ? Qt::Checked : Qt::Unchecked);
  }
  SetComboKod(ComBoxOrg01, p.OrgCode01);
  SetComboKod(ComBoxOrg02, p.OrgCode02);
  SetComboKod(ComBoxDocType01, p.DocType01);
  SetComboKod(ComBoxDocType02, p.DocType02);
}

void TFormTalver::SaveProfile() {
  // Starting from a copy keeps the profile fields that have no control here. core_->Profile is
  // replaced only after the save succeeds, so an error leaves the exchange with its former
  // profile.
  talver::TalverProfile p = core_->Profile;
  p.MobDir = EdMobDir->text();
  p.SetGr = {};
  for (int i = 0; i < CLBoxGr->count(); ++i)
    if (CLBoxGr->item(i)->checkState() == Qt::Checked) {
      const int g = CheckListKod(CLBoxGr, i);
      // Codes above 207 are not put into the set: a ticked group 207 is saved, a ticked 208 is
      // not.
      if (g <= 207) includeInSet(p.SetGr, g);
    }
  p.SetGrK.clear();
  // Each code is followed by a semicolon, the last one too: groups 12 and 40 give "12;40;", and no
  // ticks give an empty string.
  for (int i = 0; i < CLBoxKl->count(); ++i)
    if (CLBoxKl->item(i)->checkState() == Qt::Checked)
      p.SetGrK += QString::number(CLBoxKl->item(i)->data(Qt::UserRole).toInt()) + QLatin1Char(';');
  p.Code01 = EdCode01->text().trimmed();
  p.Code02 = EdCode02->text().trimmed();
  p.OrgCode01 = GetComboKod(ComBoxOrg01);
  p.OrgCode02 = GetComboKod(ComBoxOrg02);
  p.DocType01 = GetComboKod(ComBoxDocType01);
  p.DocType02 = GetComboKod(ComBoxDocType02);
  try {
    talver::SaveTalverProfile(p);
  } catch (const std::exception& e) {
    ShowMessage({QStringLiteral("Ошибка"), QString::fromUtf8(e.what()), MsgIcon::Error});
    return;
  }
  // The runs take the sets saved, not the ticks of the moment.
  core_->Profile = p;
}

void TFormTalver::showLogs() {
  auto fill = [](QPlainTextEdit* m, const QStringList& l) {
    const QString text = l.join(QLatin1Char('\n'));
    // Setting the text again would throw away the reader's scroll position, so an unchanged memo
    // is left alone.
    if (m->toPlainText() != text) m->setPlainText(text);
  };
  fill(MemoInfo, core_->MemoInfo);
  fill(MemoInf, core_->MemoInf);
}

// The common frame of the four actions. f returns whether the work succeeded; false and an
// exception both count as failure, but only the exception brings a text of its own. The template
// can stay in this source file because it is used only here.
template <class F>
void TFormTalver::run(F&& f) {
  talver::TalverControls& c = core_->C;
  c.MobDir = EdMobDir->text();
  c.Code01 = EdCode01->text();
  c.Code02 = EdCode02->text();
  c.OrgCode01 = GetComboKod(ComBoxOrg01);
  c.OrgCode02 = GetComboKod(ComBoxOrg02);
  c.DocType01 = GetComboKod(ComBoxDocType01);
  c.DocType02 = GetComboKod(ComBoxDocType02);
  // An unattended run keeps the period that showEvent has put into core_->C. Copying the date
  // fields would overwrite it, since the FlagRep branch does not update them.
  if (!unattended()) {
    c.DTPBegin = DTPBegin->date();
    c.DTPEnd = DTPEnd->date();
  }
  // This does not stop the call of f; it only chooses the message if f fails.
  const bool refused = !makerRepStorage().RunsPrincipalExchange();
  bool ok = false;
  QString error;
  try {
    ok = f();
  } catch (const std::exception& e) {
    error = QString::fromUtf8(e.what());
  }
  showLogs();
  if (ok) return;
  // Nothing sets this back to 0, so when several unattended jobs run in turn, one failure marks
  // the whole start as failed.
  exitCode_ = 1;
  if (unattended()) {
    // Without an exception the last line of the log stands for the reason. If both memos are empty
    // the index is -1, and value() then gives an empty string instead of failing.
    const QStringList& memo = core_->MemoInfo.isEmpty() ? core_->MemoInf : core_->MemoInfo;
    // Unattended, the failure goes to the log, as a message box would wait for somebody to close
    // it.
    LogInfoLine(windowTitle() + QStringLiteral(": ") + (error.isEmpty() ? memo.value(memo.size() - 1) : error));
  } else if (refused) {
    // The order decides which cause is told: a refusing storage mode comes before a missing
    // folder, and that before the exception's text. A failure with none of the three shows no box,
    // and only the memos can tell more.
    ShowMessCode(300);
  } else if (c.MobDir.trimmed().isEmpty()) {
    ShowMessage({QStringLiteral("Ошибка"), QStringLiteral("Не указана папка обмена."), MsgIcon::Warning});
  } else if (!error.isEmpty()) {
    ShowMessage({QStringLiteral("Ошибка"), error, MsgIcon::Error});
  }
}

void TFormTalver::SendData() {
  run([this] { return core_->SendData(); });
}

void TFormTalver::SendSalesReport() {
  run([this] { return core_->SendSalesReport(); });
}

void TFormTalver::GetOrders() {
  run([this] { return core_->GetOrders(); });
}

void TFormTalver::ProcessOrders() {
  run([this] { return core_->ProcessOrders(); });
}

void TFormTalver::ButDirClick() {
  TFormSetDir d(this);
  // The dialog gets at most the first 255 characters. The folder chosen counts for the next run at
  // once, but enters the profile only with SaveProfile.
  d.SetCurrentFolder(EdMobDir->text().left(255));
  if (d.exec() == QDialog::Accepted) EdMobDir->setText(d.CurrentFolder());
}

void TFormTalver::showEvent(QShowEvent* e) {
  TFormFundament::showEvent(e);
  // A window may be shown many times, but its unattended work must start once. The mark is set
  // before the work, so a show event arriving during it does not start it again.
  if (shown_) return;
  shown_ = true;
  // The flags are independent: with all three set, the default period's report goes first, then
  // the previous month's, then the data.
  if (FlagRep) {
    core_->DefaultPeriod();
    SendSalesReport();
  }
  if (FlagRepM) {
    core_->PreviousMonthPeriod();
    // The fields are set for display only; run() takes the period from core_->C here.
    DTPBegin->setDate(core_->C.DTPBegin);
    DTPEnd->setDate(core_->C.DTPEnd);
    SendSalesReport();
  }
  if (FlagDB) SendData();
}

// The window is only created here; the flags are properties, so the starter can set them by name
// before showing it.
void registerPrincipalWindows(shell::WindowRegistry& r) {
  r.add(QStringLiteral("TFormTalver"), 36, [](QObject* owner, const QVariantList&) -> QObject* {
    auto* w = new TFormTalver(qobject_cast<QWidget*>(owner));
    w->setAttribute(Qt::WA_DeleteOnClose, true);
    return w;
  });
}

}  // namespace lmw::maker
