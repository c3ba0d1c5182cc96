/*
 * Builds the exchange windows of ОПТИМУМ and Агент+ over one common form, whose captions, branch
 * boxes, period and file masks come from the member's table row. The common constructor makes the
 * shared widgets; a derived one adds its own and then calls LoadProfile, which fills the fields
 * from the settings file and ticks the two lists. A run goes from needExchangeDir through
 * fillState, which copies the widgets into the state object, to the export or import working on
 * that state. exitCode_ carries a failure from one step of an unattended run to the next.
 */
#include "exchange/salesforce/shared/ui/FormSfa.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QTabWidget>
#include <QVBoxLayout>

#include "base/dates/DateTime.h"
#include "base/dates/FormatSettings.h"
#include "base/Globals.h"
#include "base/messages/MessageBox.h"
#include "base/messages/MessageCatalog.h"
#include "base/SmallProcs.h"
#include "clients/KlientDir.h"
#include "common/logs/MenuLog.h"
#include "common/ui/windows/FormDuma.h"
#include "common/ui/windows/SmallDialogs.h"
#include "exchange/salesforce/agentplus/AgentPlus.h"
#include "exchange/salesforce/optimum/Optimum.h"
#include "exchange/salesforce/shared/SfaFtp.h"
#include "platform/ini/IniFile.h"
#include "platform/sys/Clock.h"
#include "shell/WindowRegistry.h"
#include "store/lock/FlatStoreLock.h"

namespace lmw::sfa {

namespace {

// Returns the widget itself, so that it can be made, named and stored in its field within one
// expression.
template <class W>
W* named(W* w, const char* name) {
  w->setObjectName(QString::fromLatin1(name));
  return w;
}

template <class W>
W* named(W* w, const QString& name) {
  w->setObjectName(name);
  return w;
}

// The code goes into the entry's user data, where selectCode finds it and codeOf reads it back.
// The fixed minimum length keeps a long account or organisation name from widening the window.
void fillCombo(QComboBox* c, const std::vector<std::pair<int, QString>>& items) {
  c->setMinimumContentsLength(18);
  c->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
  c->clear();
  for (const auto& [code, text] : items) c->addItem(text, code);
  if (c->count() > 0) c->setCurrentIndex(0);
}

// A code that matches no entry selects the first entry.
void selectCode(QComboBox* c, int code) {
  const int i = c->findData(code);
  c->setCurrentIndex(i >= 0 ? i : (c->count() > 0 ? 0 : -1));
}

// Giving the list to the item's constructor appends it and makes the list its owner. The check
// state has to be set explicitly: Qt draws no box for an item that has none, whatever its flags
// say.
QListWidgetItem* checkItem(QListWidget* l, const QString& text, int code) {
  auto* it = new QListWidgetItem(text, l);
  it->setData(Qt::UserRole, code);
  it->setFlags(it->flags() | Qt::ItemIsUserCheckable);
  it->setCheckState(Qt::Unchecked);
  return it;
}

void tickAll(QListWidget* l, bool on) {
  for (int i = 0; i < l->count(); ++i) l->item(i)->setCheckState(on ? Qt::Checked : Qt::Unchecked);
}

}  // namespace

// The profile is not loaded here: a virtual call from this constructor would not reach the derived
// applyProfile, and the derived widgets do not exist yet. Each derived constructor in this file
// calls LoadProfile once its own fields are made.
TFormSfa::TFormSfa(Member m, QWidget* owner) : TFormFundament(owner), member(m) {
  const SfaMemberRow& row = SfaMemberOf(m);
  // The object name is the class name without its first letter: TFormCDC gives FormCDC.
  setObjectName(QString::fromLatin1(row.className).mid(1));
  setWindowTitle(row.modeCaption ? ModeCaption(QString::fromUtf8(row.caption)) : QString::fromUtf8(row.caption));
  setAttribute(Qt::WA_DeleteOnClose);
  auto* l = new QVBoxLayout(this);
  auto* top = new QGridLayout;
  top->addWidget(new QLabel(QStringLiteral("Папка обмена"), this), 0, 0);
  EdMobDir = named(new QLineEdit(this), "EdMobDir");
  top->addWidget(EdMobDir, 0, 1, 1, 3);
  ButDir = named(new QPushButton(QStringLiteral("Обзор"), this), "ButDir");
  top->addWidget(ButDir, 0, 4);
  top->addWidget(new QLabel(QStringLiteral("FTP (сервер/папка/пользователь/пароль)"), this), 1, 0);
  EdServer = named(new QLineEdit(this), "EdServer");
  EdSDir = named(new QLineEdit(this), "EdSDir");
  EdUser = named(new QLineEdit(this), "EdUser");
  EdPass = named(new QLineEdit(this), "EdPass");
  EdPass->setEchoMode(QLineEdit::Password);
  top->addWidget(EdServer, 1, 1);
  top->addWidget(EdSDir, 1, 2);
  top->addWidget(EdUser, 1, 3);
  top->addWidget(EdPass, 1, 4);
  ButSave = named(new QPushButton(QStringLiteral("Сохранить профиль"), this), "ButSave");
  top->addWidget(ButSave, 0, 5, 2, 1);
  l->addLayout(top);

  Pages = named(new QTabWidget(this), "Pages");
  exportPage = new QWidget(Pages);
  auto* el = new QGridLayout(exportPage);
  auto* gr = new QGroupBox(QStringLiteral("Товарные группы"), exportPage);
  (new QVBoxLayout(gr))->addWidget(CLBoxGr = named(new QListWidget(gr), "CLBoxGr"));
  auto* kl = new QGroupBox(QStringLiteral("Группы клиентов"), exportPage);
  (new QVBoxLayout(kl))->addWidget(CLBoxKl = named(new QListWidget(kl), "CLBoxKl"));
  el->addWidget(gr, 0, 0, 3, 1);
  el->addWidget(kl, 0, 1, 3, 1);
  auto* period = new QFormLayout;
  DTPBegin = named(new QDateEdit(exportPage), "DTPBegin");
  DTPEnd = named(new QDateEdit(exportPage), "DTPEnd");
  for (QDateEdit* d : {DTPBegin, DTPEnd}) {
    d->setCalendarPopup(true);
    d->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
  }
  period->addRow(QStringLiteral("Начальная дата"), DTPBegin);
  period->addRow(QStringLiteral("Конечная дата"), DTPEnd);
  el->addLayout(period, 0, 2);
  auto* branches = new QHBoxLayout;
  // The first branch's fields have no number in their names and the later ones do, in two styles:
  // for b = 1 the account box is ComBoxSh2 and the organisation box ComBoxOrg01_2.
  for (int b = 0; b < row.branches; ++b) {
    const QString sfx = b == 0 ? QString() : QString::number(b + 1);
    const QString osfx = b == 0 ? QString() : QLatin1Char('_') + QString::number(b + 1);
    auto* box = named(
        new QGroupBox(row.branches > 1 ? QStringLiteral("Филиал ") + QString::number(b + 1) : QString(), exportPage),
        QStringLiteral("GBoxBranch") + QString::number(b + 1));
    auto* f = new QFormLayout(box);
    f->addRow(QStringLiteral("Учетный счет для денег"),
              ComBoxMoney[size_t(b)] = named(new QComboBox(box), QStringLiteral("ComBoxMoney") + sfx));
    f->addRow(QStringLiteral("Учетный счет склада (заказ)"),
              ComBoxSh[size_t(b)] = named(new QComboBox(box), QStringLiteral("ComBoxSh") + sfx));
    f->addRow(QStringLiteral("Организация (чек)"),
              ComBoxOrg01[size_t(b)] = named(new QComboBox(box), QStringLiteral("ComBoxOrg01") + osfx));
    f->addRow(QStringLiteral("Организация (с/ф)"),
              ComBoxOrg02[size_t(b)] = named(new QComboBox(box), QStringLiteral("ComBoxOrg02") + osfx));
    // With a single branch no name field is made, which is why collectProfile and applyProfile
    // test the pointer before using it.
    if (row.branches > 1)
      f->addRow(QStringLiteral("Наименование филиала"),
                EdName[size_t(b)] = named(new QLineEdit(box), QStringLiteral("EdName") + sfx));
    branches->addWidget(box);
  }
  el->addLayout(branches, 3, 0, 1, 3);
  auto* buttons = new QHBoxLayout;
  BLoadInPPC = named(new QPushButton(QStringLiteral("Загрузить в папку обмена"), exportPage), "BLoadInPPC");
  BSendToFTP = named(new QPushButton(QStringLiteral("Отправить на FTP"), exportPage), "BSendToFTP");
  buttons->addWidget(BLoadInPPC);
  buttons->addWidget(BSendToFTP);
  buttons->addStretch(1);
  // The branches stand in grid row 3 and the buttons in row 5; row 4 is left free here, and
  // TFormCDC puts its check box there.
  el->addLayout(buttons, 5, 0, 1, 3);
  // The tab text is blank until the derived constructor sets it by index, 0 for the export page
  // and 1 for the import page, so the two pages must be added in this order.
  Pages->addTab(exportPage, QString());
  importPage = new QWidget(Pages);
  auto* il = new QVBoxLayout(importPage);
  MemoInf = named(new QPlainTextEdit(importPage), "MemoInf");
  MemoInf->setReadOnly(true);
  MemoInf->setLineWrapMode(QPlainTextEdit::NoWrap);
  il->addWidget(MemoInf, 1);
  auto* ib = new QHBoxLayout;
  ButLoad = named(new QPushButton(QStringLiteral("Обработать"), importPage), "ButLoad");
  BLoadOfFTP = named(new QPushButton(QStringLiteral("Получить с FTP"), importPage), "BLoadOfFTP");
  ib->addWidget(ButLoad);
  ib->addWidget(BLoadOfFTP);
  ib->addStretch(1);
  il->addLayout(ib);
  Pages->addTab(importPage, QString());
  l->addWidget(Pages, 1);

  // The cluster menu on the goods groups, select/unselect on both lists.
  PMenuCluster = named(new QMenu(this), "PMenuCluster");
  PMenuKl = named(new QMenu(this), "PMenuKl");
  // Both menus begin with three entries: two actions and a separator. PMenuClusterPopup relies on
  // that count when it replaces what follows them, so a new fixed entry here means changing its
  // start index too.
  for (auto [menu, list] : {std::pair{PMenuCluster, CLBoxGr}, std::pair{PMenuKl, CLBoxKl}}) {
    QListWidget* lw = list;
    menu->addAction(QStringLiteral("Выбрать все"), this, [lw] { tickAll(lw, true); });
    menu->addAction(QStringLiteral("Отменить все"), this, [lw] { tickAll(lw, false); });
    menu->addSeparator();
    lw->setContextMenuPolicy(Qt::CustomContextMenu);
    // Plain copies of the two pointers, because before C++20 a lambda cannot capture a structured
    // binding.
    QMenu* m = menu;
    connect(lw, &QWidget::customContextMenuRequested, this, [this, m, lw](const QPoint& p) {
      if (m == PMenuCluster) PMenuClusterPopup();
      m->popup(lw->viewport()->mapToGlobal(p));
    });
  }

  for (const auto& [code, text] : ClientGroupItems()) checkItem(CLBoxKl, text, code);
  for (const auto& [code, name] : GoodsGroupItems()) {
    QListWidgetItem* it = checkItem(CLBoxGr, name.trimmed(), code);
    // Besides its code, an item carries its cluster for MenuSelClusterClick and the untrimmed
    // group name for fillState; the visible text is trimmed.
    it->setData(Qt::UserRole + 1, ClusterOfGroup(code));
    it->setData(Qt::UserRole + 2, name);
  }
  const QDate today = sys::clock().today();
  DTPBegin->setDate(today.addDays(-row.daysBack));
  DTPEnd->setDate(today.addDays(row.daysAhead));
  const auto accounts = AccountItems();
  const auto orgs = OrgItems();
  for (int b = 0; b < row.branches; ++b) {
    fillCombo(ComBoxSh[size_t(b)], accounts);
    fillCombo(ComBoxMoney[size_t(b)], accounts);
    fillCombo(ComBoxOrg01[size_t(b)], orgs);
    fillCombo(ComBoxOrg02[size_t(b)], orgs);
  }
  connect(ButSave, &QPushButton::clicked, this, [this] { SaveProfile(); });
  connect(ButDir, &QPushButton::clicked, this, [this] { ButDirClick(); });
  connect(BLoadInPPC, &QPushButton::clicked, this, [this] { ExportAll(); });
  connect(BSendToFTP, &QPushButton::clicked, this, [this] { SendFilesToFTP(); });
  connect(BLoadOfFTP, &QPushButton::clicked, this, [this] { ReceiveFilesFromFTP(); });
  // The button is disabled while the import runs, so that a second click cannot start another one
  // inside it. Both handlers are needed because Qt does not support an exception leaving a slot,
  // and with them the button is enabled again after a failure as well.
  connect(ButLoad, &QPushButton::clicked, this, [this] {
    ButLoad->setEnabled(false);
    try {
      ButLoadClick();
    } catch (const std::exception& e) {  // the run's log says how far it came
      log(QStringLiteral("Ошибка: ") + QString::fromUtf8(e.what()));
    } catch (...) {
      log(QStringLiteral("Ошибка обработки."));
    }
    ButLoad->setEnabled(true);
  });
  resize(1120, 640);
}

TFormSfa::~TFormSfa() = default;

// The derived constructors set FlagAutoRep to false, so whoever wants an unattended run must set
// it after construction and before the window is shown. autoDone_ is set before the run starts: a
// window can get further show events, and these must not start it again.
void TFormSfa::showEvent(QShowEvent* e) {
  TFormFundament::showEvent(e);
  if (FlagAutoRep && !autoDone_) {
    autoDone_ = true;
    RunAuto();
  }
}

// Starts from the profile last loaded or saved, so that values without a widget in this window
// survive a save; with one branch box, branches 2 and 3 keep what the file held. The group sets
// come from the members and not from the lists, so CollectGoodsGroups and CollectClientGroups must
// run first.
SfaProfile TFormSfa::collectProfile() const {
  SfaProfile p = profile_;
  for (int b = 0; b < SfaMemberOf(member).branches; ++b) {
    SfaBranch& br = p.Branch[size_t(b)];
    br.Sh = codeOf(ComBoxSh[size_t(b)]);
    br.ShMoney = codeOf(ComBoxMoney[size_t(b)]);
    br.Org01 = codeOf(ComBoxOrg01[size_t(b)]);
    br.Org02 = codeOf(ComBoxOrg02[size_t(b)]);
    if (EdName[size_t(b)]) br.Name = EdName[size_t(b)]->text();
  }
  p.MobDir = EdMobDir->text();
  p.Server = EdServer->text();
  p.SDir = EdSDir->text();
  p.User = EdUser->text();
  p.Pass = EdPass->text();
  p.SetGr = GroupSetText(SetGr);
  p.SetTO = QString();  // the skeleton's second set has no list here
  p.SetGrK = SetGrK;
  return p;
}

// Fills the fields and the group sets but leaves the ticks in the lists alone; LoadProfile brings
// those into line afterwards. An account or organisation code that is no longer in the directory
// shows as the first entry, and the next save stores that entry's code.
void TFormSfa::applyProfile(const SfaProfile& p) {
  for (int b = 0; b < SfaMemberOf(member).branches; ++b) {
    const SfaBranch& br = p.Branch[size_t(b)];
    selectCode(ComBoxSh[size_t(b)], br.Sh);
    selectCode(ComBoxMoney[size_t(b)], br.ShMoney);
    selectCode(ComBoxOrg01[size_t(b)], br.Org01);
    selectCode(ComBoxOrg02[size_t(b)], br.Org02);
    if (EdName[size_t(b)]) EdName[size_t(b)]->setText(br.Name);
  }
  EdMobDir->setText(p.MobDir);
  EdServer->setText(p.Server);
  EdSDir->setText(p.SDir);
  EdUser->setText(p.User);
  EdPass->setText(p.Pass);
  passUnreadable_ = p.PassUnreadable;
  SetGr = GroupSetOf(p.SetGr);
  SetTO = GroupSetOf(p.SetTO);
  SetGrK = p.SetGrK;
}

// applyProfile is virtual, so the derived fields are filled by this call too. The ticks come last
// because they are set from SetGr and SetGrK, which applyProfile has just read.
void TFormSfa::LoadProfile() {
  const ini::IniFile ini(ProfilePath(member));
  profile_ = SfaProfile::Load(ini, member);
  applyProfile(profile_);
  CheckGoodsGroups();
  CheckClientGroups();
}

// Reads the ticks first, since collectProfile takes the group sets from the members. profile_ is
// replaced only at the end: after an error it still holds the earlier values, while the widgets
// keep what the user entered.
void TFormSfa::SaveProfile() {
  CollectGoodsGroups();
  CollectClientGroups();
  const SfaProfile p = collectProfile();
  ini::IniFile ini(ProfilePath(member));
  bool ok = false;
  try {
    // Save expects its caller to hold the store's write lock. The lock object lives to the end of
    // the try block, so saveMore, which writes the representatives' table of Агент+, runs under it
    // too.
    FlatStoreLockerIfFree lock(FlatLockWrite);
    ok = p.Save(ini, member);
    if (ok) saveMore();
  } catch (const std::exception& e) {
    fail(QString::fromUtf8(e.what()));
    return;
  }
  if (!ok) {
    fail(QStringLiteral("Профиль не сохранен: ") + ini.fileName());
    return;
  }
  profile_ = p;
}

void TFormSfa::CollectGoodsGroups() {
  SetGr.reset();
  for (int i = 0; i < CLBoxGr->count(); ++i)
    if (CLBoxGr->item(i)->checkState() == Qt::Checked) {
      const int g = CLBoxGr->item(i)->data(Qt::UserRole).toInt();
      // The bounds are those of the 208-bit set. Without the test a code such as 208 would make
      // std::bitset::set throw.
      if (g >= 0 && g <= 207) SetGr.set(size_t(g));
    }
  SetTO.reset();
}

void TFormSfa::CollectClientGroups() {
  // Builds the text form the profile stores: ticked codes 3 and 12 give "3;12;". With nothing
  // ticked it stays empty.
  SetGrK.clear();
  for (int i = 0; i < CLBoxKl->count(); ++i)
    if (CLBoxKl->item(i)->checkState() == Qt::Checked)
      SetGrK += QString::number(CLBoxKl->item(i)->data(Qt::UserRole).toInt()) + QLatin1Char(';');
}

// Shows the set as it is stored. An empty set leaves each box clear, although for the filters it
// stands for every group.
void TFormSfa::CheckGoodsGroups() {
  for (int i = 0; i < CLBoxGr->count(); ++i) {
    const int g = CLBoxGr->item(i)->data(Qt::UserRole).toInt();
    const bool on = g >= 0 && g <= 207 && SetGr.test(size_t(g));
    CLBoxGr->item(i)->setCheckState(on ? Qt::Checked : Qt::Unchecked);
  }
}

void TFormSfa::CheckClientGroups() {
  for (int i = 0; i < CLBoxKl->count(); ++i) {
    const int code = CLBoxKl->item(i)->data(Qt::UserRole).toInt();
    CLBoxKl->item(i)->setCheckState(TestKSGrupInList(code, SetGrK) ? Qt::Checked : Qt::Unchecked);
  }
}

// Runs before the goods list's menu opens, so the menu shows the clusters as they are now and not
// as they were when the window was made.
void TFormSfa::PMenuClusterPopup() {
  const QList<QAction*> actions = PMenuCluster->actions();
  // Entries 0 to 2 are the fixed ones. The loop goes over its own copy of the action list, so
  // removing an action does not shift the indexes still to come.
  for (int i = 3; i < actions.size(); ++i) {
    PMenuCluster->removeAction(actions[i]);
    actions[i]->deleteLater();
  }
  for (const auto& [code, name] : ClusterItems(SfaMemberOf(member).everyCluster)) {
    QAction* a = PMenuCluster->addAction(name, this, [this, c = code] { MenuSelClusterClick(c); });
    a->setData(code);
  }
}

// Adds the cluster's groups to what is ticked already and clears nothing, so several clusters can
// be picked one after another.
void TFormSfa::MenuSelClusterClick(int cluster) {
  for (int i = 0; i < CLBoxGr->count(); ++i)
    if (CLBoxGr->item(i)->data(Qt::UserRole + 1).toInt() == cluster) CLBoxGr->item(i)->setCheckState(Qt::Checked);
}

void TFormSfa::ButDirClick() {
  TFormSetDir d(this);
  d.SetCurrentFolder(EdMobDir->text());
  if (d.exec() == QDialog::Accepted) EdMobDir->setText(d.CurrentFolder());
}

// Creates the folder as a side effect, though the method is const. An empty field gives an empty
// text and creates nothing, and callers that append a subfolder to it would then land at the root
// of the drive; hence needExchangeDir comes first in each run.
QString TFormSfa::exchangeDir() const {
  const QString dir = EdMobDir->text().trimmed();
  if (!dir.isEmpty()) QDir().mkpath(dir);
  return dir;
}

// A run without an exchange folder would write into whatever folder the
// program was started in: refused with a message.
bool TFormSfa::needExchangeDir() {
  if (!EdMobDir->text().trimmed().isEmpty()) return true;
  exitCode_ = 1;
  fail(QStringLiteral("Не указана папка обмена."));
  return false;
}

// The direction is ignored here: sending and receiving use the same server folder.
QString TFormSfa::serverFolder(bool) const { return EdSDir->text().trimmed(); }

// The last value tells that the stored password could not be opened and that nothing has been
// typed in its place; any text in the field clears it.
FtpSettings TFormSfa::ftpSettings(bool sending) const {
  // A password typed since the profile was read is used as it stands.
  return FtpSettings{EdServer->text().trimmed(), serverFolder(sending), EdUser->text().trimmed(),
                     EdPass->text().trimmed(), passUnreadable_ && EdPass->text().isEmpty()};
}

void TFormSfa::log(const QString& line) { MemoInf->appendPlainText(line); }

// An unattended run writes to the log instead, because a message box would hold it until somebody
// closed it.
void TFormSfa::fail(const QString& text) {
  if (FlagAutoRep)
    LogInfoLine(QString::fromUtf8(SfaMemberOf(member).jobKey) + QStringLiteral(": ") + text);
  else
    ShowMessage({QStringLiteral("Ошибка"), text, MsgIcon::Error});
}

// The export with its progress window (none unattended), the failure shown
// or logged, message 90 at the end of a run by hand.
int TFormSfa::codeOf(const QComboBox* c) { return c && c->currentIndex() >= 0 ? c->currentData().toInt() : 0; }

// ExportAll returns nothing, so its outcome is read from exitCode_. needExchangeDir and runExport
// set it to 1 on failure, and then the files are not sent.
void TFormSfa::RunAuto() {
  ExportAll();
  if (exitCode_ == 0) SendFilesToFTP();
}

// Gives the run a callback that moves the progress window. Unattended there is no such window and
// the callback is an empty std::function, which throws when called, so the run has to test it
// first.
void TFormSfa::runExport(const std::function<void(const std::function<void(int)>&)>& run) {
  std::unique_ptr<TFormDuma> duma;
  if (!FlagAutoRep) {
    duma = std::make_unique<TFormDuma>(this);
    duma->show();
  }
  try {
    run(duma ? std::function<void(int)>([&duma](int p) { duma->SetGProc(p); }) : std::function<void(int)>());
  } catch (const std::exception& e) {
    // The progress window goes before the message, so that it does not stay on the screen while
    // the message box waits.
    duma.reset();
    exitCode_ = 1;
    fail(QStringLiteral("Выгрузка прервана: ") + QString::fromUtf8(e.what()));
    return;
  }
  duma.reset();
  if (!FlagAutoRep) ShowMessCode(90);
}

bool TFormSfa::SendFilesToFTP() {
  if (!needExchangeDir()) return false;
  const SfaMemberRow& row = SfaMemberOf(member);
  MemoInf->clear();
  std::unique_ptr<TFormDuma> duma;
  if (!FlagAutoRep) {
    duma = std::make_unique<TFormDuma>(this);
    duma->show();
  }
  const FtpCount c = SendFiles(
      ftpSettings(), sendDir(), QString::fromLatin1(row.sendMask), [this](const QString& l) { log(l); },
      [&duma](int p) {
        if (duma) duma->SetGProc(p);
      });
  duma.reset();
  // A folder that could not be used counts as a failure even when no single file raised an error.
  const bool ok = c.errors == 0 && !c.folderFailed;
  if (FlagAutoRep) {
    if (!ok) {
      exitCode_ = 1;
      // The report's line breaks become blanks, which keeps the log entry on one line.
      LogInfoLine(QString::fromLatin1(row.jobKey) + QStringLiteral(": ") +
                  SendReport(c).replace(QStringLiteral("\n\r"), QStringLiteral(" ")));
    }
  } else {
    ShowMessage({QStringLiteral("Сообщение."), SendReport(c), MsgIcon::Information});
  }
  return ok;
}

bool TFormSfa::ReceiveFilesFromFTP() {
  if (!needExchangeDir()) return false;
  const SfaMemberRow& row = SfaMemberOf(member);
  MemoInf->clear();
  const FtpCount c = ReceiveFiles(ftpSettings(false), receiveDir(), QString::fromLatin1(row.receiveMask),
                                  member == Member::AgentPlus, [this](const QString& l) { log(l); });
  // Three conditions make a success: no errors, a usable folder and a connection that was made.
  // The result goes to the caller; unlike sending, this does not touch exitCode_.
  const bool ok = c.errors == 0 && !c.folderFailed && c.connected;
  if (!FlagAutoRep) ShowMessage({QStringLiteral("Сообщение."), ReceiveReport(c), MsgIcon::Information});
  return ok;
}

// ---- ОПТИМУМ ----

TFormCDC::TFormCDC(QWidget* owner) : TFormSfa(Member::Cdc, owner), State(std::make_unique<CdcState>()) {
  Pages->setTabText(0, QStringLiteral("Отправка данных в систему \"ОПТИМУМ\""));
  Pages->setTabText(1, QStringLiteral("Получение данных из системы \"ОПТИМУМ\""));
  // The casts here and below rely on the layouts the common constructor made: a grid on the export
  // page, and on the import page a box whose second item is the row of buttons. A change there has
  // to be followed here.
  auto* el = static_cast<QGridLayout*>(exportPage->layout());
  CBoxNotName5 = named(new QCheckBox(QStringLiteral("не выгружать коды производителя"), exportPage), "CBoxNotName5");
  CBoxNotName5->setChecked(true);
  el->addWidget(CBoxNotName5, 4, 0, 1, 3);
  auto* ib = static_cast<QHBoxLayout*>(importPage->layout()->itemAt(1)->layout());
  BSendQ = named(new QPushButton(QStringLiteral("Отправить запрос на FTP"), importPage), "BSendQ");
  BSendRep = named(new QPushButton(QStringLiteral("Отправить отчет на FTP"), importPage), "BSendRep");
  // Positions 2 and 3 come after the two common buttons and before the stretch, so the four
  // buttons stand together on the left.
  ib->insertWidget(2, BSendQ);
  ib->insertWidget(3, BSendRep);
  connect(BSendQ, &QPushButton::clicked, this, [this] { SendRequest(); });
  connect(BSendRep, &QPushButton::clicked, this, [this] { SendFilesToFTP(); });
  // Must follow the making of the check box: the call reaches TFormCDC::applyProfile, which sets
  // the box from the profile.
  LoadProfile();
  DayCount = 30;
  FlagAutoRep = false;
  State->log = [this](const QString& l) { log(l); };
  Pages->setCurrentIndex(0);
  FormCreate();
}

TFormCDC::~TFormCDC() = default;

SfaProfile TFormCDC::collectProfile() const {
  SfaProfile p = TFormSfa::collectProfile();
  p.NotName5 = CBoxNotName5->isChecked();
  return p;
}

void TFormCDC::applyProfile(const SfaProfile& p) {
  TFormSfa::applyProfile(p);
  if (CBoxNotName5) CBoxNotName5->setChecked(p.NotName5);
}

// Copies the widgets into the state, so the export and import work on what the window shows now,
// saved to the profile or not. The loop is fixed at three branches and uses the name fields
// untested, so this member's table row must ask for three branch boxes.
void TFormCDC::fillState() {
  CdcState& s = *State;
  s.OutBox = exchangeDir();
  for (int b = 0; b < 3; ++b) {
    SfaBranch& br = s.Branch[size_t(b)];
    br.Sh = codeOf(ComBoxSh[size_t(b)]);
    br.ShMoney = codeOf(ComBoxMoney[size_t(b)]);
    br.Org01 = codeOf(ComBoxOrg01[size_t(b)]);
    br.Org02 = codeOf(ComBoxOrg02[size_t(b)]);
    br.Name = EdName[size_t(b)]->text();
    s.Org01Text[size_t(b)] = ComBoxOrg01[size_t(b)]->currentText();
    s.Org02Text[size_t(b)] = ComBoxOrg02[size_t(b)]->currentText();
  }
  CollectGoodsGroups();
  CollectClientGroups();
  s.SetGr = SetGr;
  s.SetTO = SetTO;
  s.SetGrK = SetGrK;
  // The state lives as long as the window. Without clearing, a second run would find the groups of
  // the first in the list again.
  s.TickedGoodsGroups.clear();
  for (int i = 0; i < CLBoxGr->count(); ++i)
    if (CLBoxGr->item(i)->checkState() == Qt::Checked)
      s.TickedGoodsGroups.emplace_back(CLBoxGr->item(i)->data(Qt::UserRole).toInt(),
                                       CLBoxGr->item(i)->data(Qt::UserRole + 2).toString());
  s.TickedClientGroups.clear();
  for (int i = 0; i < CLBoxKl->count(); ++i)
    if (CLBoxKl->item(i)->checkState() == Qt::Checked)
      s.TickedClientGroups.push_back(CLBoxKl->item(i)->data(Qt::UserRole).toInt());
  s.DatBegin = fromQDate(DTPBegin->date());
  s.DatEnd = fromQDate(DTPEnd->date());
  s.NotName5 = CBoxNotName5->isChecked();
  s.FlagAutoRep = FlagAutoRep;
  s.DayCount = DayCount;
}

void TFormCDC::ExportAll() {
  if (!needExchangeDir()) return;
  fillState();
  runStateExport(*State, CdcExport::StepCount(), [](CdcState& s) { CdcExport(s).ExportAll(); });
}

void TFormCDC::ButLoadClick() {
  if (!needExchangeDir()) return;
  fillState();
  MemoInf->clear();
  CdcImport(*State).ProcessIncoming();
}

void TFormCDC::SendRequest() {
  if (!needExchangeDir()) return;
  fillState();
  // The names returned here are what is sent, so other files lying in the exchange folder stay out
  // of the request.
  const QStringList names = WriteRequestFiles(State->OutBox);
  MemoInf->clear();
  log(QString());
  const TFormatSettings fs = DefaultFormatSettings();
  log(QStringLiteral("Запрос на получение данных создан ") +
      FormatDateTimeSettings(fs.ShortDateFormat + QLatin1Char(' ') + fs.LongTimeFormat,
                             fromQDateTime(sys::clock().now()), fs) +
      QStringLiteral(" ."));
  SendNamedFiles(ftpSettings(), State->OutBox, names, [this](const QString& l) { log(l); });
  ShowMessage(
      {QStringLiteral("Сообщение."), QStringLiteral("Запрос отправлен на сервер обмена."), MsgIcon::Information});
}

// The unattended run: the export, then the sending (the fixed pause of the
// original only waited for nothing: the files are complete when written).

// ---- Агент+ ----

TFormAgentPlus::TFormAgentPlus(QWidget* owner)
    : TFormSfa(Member::AgentPlus, owner), State(std::make_unique<AgentState>()) {
  Pages->setTabText(0, QStringLiteral("Отправка данных в систему \"Агент+\""));
  Pages->setTabText(1, QStringLiteral("Получение данных из системы \"Агент+\""));
  auto* el = static_cast<QGridLayout*>(exportPage->layout());
  auto* prices = named(new QGroupBox(QStringLiteral("Дополнительные прайс-листы"), exportPage), "GBoxDopPrice");
  auto* pl = new QGridLayout(prices);
  QStringList names = {QStringLiteral("(нет)")};
  names << PriceListNames();
  for (int i = 0; i < 5; ++i) {
    ComBoxDopPrice[size_t(i)] = named(new QComboBox(prices), QStringLiteral("ComBoxDopPrice") + QString::number(i + 1));
    EdDopPrice[size_t(i)] = named(new QLineEdit(prices), QStringLiteral("EdDopPrice") + QString::number(i + 1));
    // The entry "(нет)" carries -1 and the others their position, so the first price list has the
    // code 1, not 0.
    for (int k = 0; k < names.size(); ++k) ComBoxDopPrice[size_t(i)]->addItem(names[k], k == 0 ? -1 : k);
    ComBoxDopPrice[size_t(i)]->setCurrentIndex(0);
    pl->addWidget(ComBoxDopPrice[size_t(i)], i, 0);
    pl->addWidget(EdDopPrice[size_t(i)], i, 1);
  }
  pl->setRowStretch(5, 1);
  // The shared widgets take up columns 0 to 2; the price lists go beside them in column 3, over
  // rows 0 to 3.
  el->addWidget(prices, 0, 3, 4, 1);
  auto* setup = new QWidget(Pages);
  auto* sl = new QVBoxLayout(setup);
  sl->addWidget(new QLabel(QStringLiteral("Код ТП;Код группы клиентов;Код уч.счета денег;ФИО"), setup));
  MemoOptions = named(new QPlainTextEdit(setup), "MemoOptions");
  sl->addWidget(MemoOptions, 1);
  auto* def = new QFormLayout;
  EdDefMerchID = named(new QLineEdit(setup), "EdDefMerchID");
  def->addRow(QStringLiteral("Код ТП (по умолчанию)"), EdDefMerchID);
  sl->addLayout(def);
  Pages->addTab(setup, QStringLiteral("Настройки"));
  LoadProfile();
  // Parsed from the text that applyProfile has just put into the memo, so LoadProfile has to come
  // before it.
  State->ListMerch = AgentMerchList(MemoOptions->toPlainText());
  FlagAutoRep = false;
  State->log = [this](const QString& l) { log(l); };
  Pages->setCurrentIndex(0);
  FormCreate();
}

TFormAgentPlus::~TFormAgentPlus() = default;

// needExchangeDir must have passed before this is called: with an empty exchange folder the path
// would be "/OUT".
QString TFormAgentPlus::sendDir() const {
  const QString d = exchangeDir() + QStringLiteral("/OUT");
  QDir().mkpath(d);
  return d;
}

QString TFormAgentPlus::receiveDir() const {
  const QString d = exchangeDir() + QStringLiteral("/IN");
  QDir().mkpath(d);
  return d;
}

SfaProfile TFormAgentPlus::collectProfile() const {
  SfaProfile p = TFormSfa::collectProfile();
  p.DefMerchID = EdDefMerchID->text().trimmed();
  for (int i = 0; i < 5; ++i) {
    p.DopPrice[size_t(i)] = ComBoxDopPrice[size_t(i)]->currentText();
    p.NameDopPrice[size_t(i)] = EdDopPrice[size_t(i)]->text();
  }
  return p;
}

// The price lists are restored by text; the table of representatives
// comes from "AgPConf.txt" (empty when it cannot be read).
void TFormAgentPlus::applyProfile(const SfaProfile& p) {
  TFormSfa::applyProfile(p);
  // EdDefMerchID is made after the combo boxes, the price names and the memo, so once it exists
  // the others used below exist too.
  if (!EdDefMerchID) return;
  EdDefMerchID->setText(p.DefMerchID);
  for (int i = 0; i < 5; ++i) {
    QComboBox* c = ComBoxDopPrice[size_t(i)];
    // A stored name that matches no list leaves index 0, the entry "(нет)". Blanks at either end
    // are ignored, and of two equal names the first is taken.
    int at = 0;
    for (int k = 0; k < c->count(); ++k)
      if (c->itemText(k).trimmed() == p.DopPrice[size_t(i)].trimmed()) {
        at = k;
        break;
      }
    c->setCurrentIndex(at);
    EdDopPrice[size_t(i)]->setText(p.NameDopPrice[size_t(i)]);
  }
  MemoOptions->setPlainText(LoadAgentConf());
}

void TFormAgentPlus::saveMore() { SaveAgentConf(MemoOptions->toPlainText()); }

// Unlike ОПТИМУМ, it takes a single branch and from it just the stock account and the first
// organisation; the money account and the second organisation stay in the profile.
void TFormAgentPlus::fillState() {
  AgentState& s = *State;
  s.MobDir = exchangeDir();
  s.Sh = codeOf(ComBoxSh[0]);
  s.Org01 = codeOf(ComBoxOrg01[0]);
  CollectGoodsGroups();
  CollectClientGroups();
  s.SetGr = SetGr;
  s.SetGrK = SetGrK;
  s.DatBegin = fromQDate(DTPBegin->date());
  s.DatEnd = fromQDate(DTPEnd->date());
  s.FlagAutoRep = FlagAutoRep;
}

void TFormAgentPlus::ExportAll() {
  if (!needExchangeDir()) return;
  fillState();
  runStateExport(*State, 0, [](AgentState& s) { AgentExport(s).ExportAll(); });
}

// An exception from the import is not caught here but in the click handler of ButLoad, which
// writes it to the memo below the lines logged so far.
void TFormAgentPlus::ButLoadClick() {
  if (!needExchangeDir()) return;
  fillState();
  MemoInf->clear();
  AgentImport(*State).ProcessIncoming();
}

// An owner that is not a widget becomes a null parent through qobject_cast, and the window then
// opens as a top-level one. It frees itself on closing either way, by the attribute set in the
// common constructor.
void registerSfaWindows(shell::WindowRegistry& r) {
  r.add(QStringLiteral("TFormCDC"), 32,
        [](QObject* owner, const QVariantList&) -> QObject* { return new TFormCDC(qobject_cast<QWidget*>(owner)); });
  r.add(QStringLiteral("TFormAgentPlus"), 32, [](QObject* owner, const QVariantList&) -> QObject* {
    return new TFormAgentPlus(qobject_cast<QWidget*>(owner));
  });
  registerKubWindow(r);
  registerSalesWorksWindow(r);
}

}  // namespace lmw::sfa
