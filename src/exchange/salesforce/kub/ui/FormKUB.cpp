/*
 * Builds the КУБ exchange window on top of the shared sales-force window and turns its controls
 * into package runs. The constructor reshapes the inherited pages, adds this member's own controls
 * and loads the profile into them. After that the controls hold the current settings: saving,
 * sending and receiving each read them afresh through controls(), and the last two pass them on
 * through fillState() into the KubState the window owns. A manual send and the automatic run share
 * ExportAll(), while a load hands the same state to KubImport.
 */
#include "exchange/salesforce/kub/ui/FormKUB.h"

#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include "base/dates/DateTime.h"
#include "base/messages/MessageBox.h"
#include "common/ui/windows/SmallDialogs.h"
#include "exchange/salesforce/kub/KubIncoming.h"
#include "exchange/salesforce/kub/KubSend.h"
#include "exchange/salesforce/kub/KubState.h"
#include "platform/sys/Clock.h"
#include "shell/WindowRegistry.h"

namespace lmw::sfa {

namespace {

// Returns the pointer it was given, so that creating, naming and storing a widget fit in one
// expression.
template <class W>
W* kubNamed(W* w, const char* name) {
  w->setObjectName(QString::fromLatin1(name));
  return w;
}

// The list's ticked codes as "n;m;".
QString kubTicked(const QListWidget* l) {
  // With groups 3 and 12 ticked the result is "3;12;"; with none ticked it is an empty string.
  QString out;
  for (int i = 0; i < l->count(); ++i)
    if (l->item(i)->checkState() == Qt::Checked) out += QString::number(l->item(i)->data(Qt::UserRole).toInt()) + ';';
  return out;
}

void kubTick(QListWidget* l, const GroupSet& s) {
  for (int i = 0; i < l->count(); ++i) {
    const int g = l->item(i)->data(Qt::UserRole).toInt();
    // The range is checked before the cast: -1 as size_t would be a huge index. A code outside the
    // set shows as unticked.
    l->item(i)->setCheckState(g >= 0 && g < int(s.size()) && s.test(size_t(g)) ? Qt::Checked : Qt::Unchecked);
  }
}

// 0 stands for "nothing selected", which is also what an empty list gives.
int kubCode(const QComboBox* c) { return c->currentIndex() >= 0 ? c->currentData().toInt() : 0; }

// A code no entry has selects the first entry.
void kubSelect(QComboBox* c, int code) {
  const int i = c->findData(code);
  // The fallback reaches further than the display: controls() then reads the first entry's code,
  // so the next save stores that one. An empty list gets index -1.
  c->setCurrentIndex(i >= 0 ? i : (c->count() > 0 ? 0 : -1));
}

QListWidget* kubGroupList(QWidget* parent, const char* name) {
  auto* l = kubNamed(new QListWidget(parent), name);
  for (const auto& [code, text] : GoodsGroupItems()) {
    // Passing the list as parent appends the item and gives the list its ownership.
    auto* it = new QListWidgetItem(text.trimmed(), l);
    // The ticks are read and set by this code; the text is for display.
    it->setData(Qt::UserRole, code);
    it->setFlags(it->flags() | Qt::ItemIsUserCheckable);
    // Qt draws a check box only for an item that has a check state, so the initial Unchecked is
    // needed as well as the flag.
    it->setCheckState(Qt::Unchecked);
  }
  return l;
}

}  // namespace

TFormKUB::TFormKUB(QWidget* owner) : TFormSfa(Member::Kub, owner), State(std::make_unique<KubState>()) {
  Pages->setTabText(0, QStringLiteral("Отправка данных в систему \"КУБ\""));
  Pages->setTabText(1, QStringLiteral("Получение данных из системы \"КУБ\""));
  // Folders only: the FTP settings and buttons of the skeleton go.
  for (QWidget* w : std::initializer_list<QWidget*>{EdServer, EdSDir, EdUser, EdPass, BSendToFTP, BLoadOfFTP})
    w->hide();
  for (QLabel* l : findChildren<QLabel*>())
    if (l->text().startsWith(QStringLiteral("FTP"))) l->hide();
  // The casts are unchecked and rely on the base window's layout: a vertical box whose first item
  // is the grid of folder rows. A change there must be matched here.
  auto* top = static_cast<QGridLayout*>(static_cast<QVBoxLayout*>(layout())->itemAt(0)->layout());
  top->addWidget(new QLabel(QStringLiteral("Папка КПК"), this), 2, 0);
  EdPadDir = kubNamed(new QLineEdit(this), "EdPadDir");
  top->addWidget(EdPadDir, 2, 1, 1, 3);
  ButDir2 = kubNamed(new QPushButton(QStringLiteral("Обзор"), this), "ButDir2");
  top->addWidget(ButDir2, 2, 4);

  auto* el = static_cast<QGridLayout*>(exportPage->layout());
  auto* to = new QGroupBox(QStringLiteral("Торговое оборудование"), exportPage);
  (new QVBoxLayout(to))->addWidget(CLBoxTO = kubGroupList(to, "CLBoxTO"));
  auto* fas = new QGroupBox(QStringLiteral("Фасовка"), exportPage);
  (new QVBoxLayout(fas))->addWidget(CLBoxFas = kubGroupList(fas, "CLBoxFas"));
  el->addWidget(to, 1, 2);
  el->addWidget(fas, 2, 2);
  auto* codes = new QGroupBox(QStringLiteral("Коды филиалов внутренний / Тессор"), exportPage);
  auto* cl = new QGridLayout(codes);
  cl->addWidget(new QLabel(QStringLiteral("Рабочий филиал"), codes), 0, 0);
  cl->addWidget(EdCodeR = kubNamed(new QLineEdit(codes), "EdCodeR"), 0, 2);
  cl->addWidget(EdCodeF1 = kubNamed(new QLineEdit(codes), "EdCodeF1"), 1, 0);
  cl->addWidget(EdCodeR1 = kubNamed(new QLineEdit(codes), "EdCodeR1"), 1, 2);
  cl->addWidget(EdCodeF2 = kubNamed(new QLineEdit(codes), "EdCodeF2"), 2, 0);
  cl->addWidget(EdCodeR2 = kubNamed(new QLineEdit(codes), "EdCodeR2"), 2, 2);
  cl->setRowStretch(3, 1);
  // Spans rows 0 and 1 of column 3, which leaves row 2 for the excluded clients.
  el->addWidget(codes, 0, 3, 2, 1);
  auto* notKl = new QGroupBox(QStringLiteral("Кроме клиентов"), exportPage);
  (new QVBoxLayout(notKl))->addWidget(EdNotKl = kubNamed(new QLineEdit(notKl), "EdNotKl"));
  el->addWidget(notKl, 2, 3);
  // The branch box: the labels of this member, two more warehouse lists.
  if (auto* box = findChild<QGroupBox*>(QStringLiteral("GBoxBranch1"))) {
    auto* f = static_cast<QFormLayout*>(box->layout());
    if (auto* lab = qobject_cast<QLabel*>(f->labelForField(ComBoxOrg01[0])))
      lab->setText(QStringLiteral("Организация (форма 1, чек)"));
    if (auto* lab = qobject_cast<QLabel*>(f->labelForField(ComBoxOrg02[0])))
      lab->setText(QStringLiteral("Организация (форма 2, с/ф)"));
    ComBoxSh1 = kubNamed(new QComboBox(box), "ComBoxSh1");
    ComBoxSh2 = kubNamed(new QComboBox(box), "ComBoxSh2");
    for (QComboBox* c : {ComBoxSh1, ComBoxSh2}) {
      // Copies the entries present at this moment, codes included, so the inherited warehouse list
      // must be filled before this point.
      for (int i = 0; i < ComBoxSh[0]->count(); ++i) c->addItem(ComBoxSh[0]->itemText(i), ComBoxSh[0]->itemData(i));
      if (c->count() > 0) c->setCurrentIndex(0);
      f->addRow(QString(), c);
    }
  }
  // The profile of this member and the handheld folder's button.
  disconnect(ButSave, nullptr, this, nullptr);
  // The disconnect has to come first: a handler connected earlier from this button to the window
  // would otherwise run on the same click.
  connect(ButSave, &QPushButton::clicked, this, [this] { SaveKubProfile(); });
  connect(ButDir2, &QPushButton::clicked, this, [this] { ButDir2Click(); });
  const QDate today = sys::clock().today();
  // Starting from the first of the month keeps addMonths from clipping the day: on 15 March the
  // period offered is 1 February to 15 March.
  const QDate ost2(today.year(), today.month(), 1);
  DTPBegin->setDate(ost2.addMonths(-1));
  DTPEnd->setDate(today);
  // Comes after the lists are built and filled, since a stored code can be selected only if its
  // entry exists.
  LoadKubProfile();
  FlagAutoRep = false;
  State->log = [this](const QString& l) { log(l); };
  Pages->setCurrentIndex(0);
  FormCreate();
}

// Defined here, where KubState is a complete type, as destroying the owned state requires.
TFormKUB::~TFormKUB() = default;

KubProfile TFormKUB::controls() const {
  KubProfile p;
  p.Sh = kubCode(ComBoxSh[0]);
  // Without the branch box the two extra lists are not created, and both warehouses follow the
  // main one.
  p.Sh1 = ComBoxSh1 ? kubCode(ComBoxSh1) : p.Sh;
  p.Sh2 = ComBoxSh2 ? kubCode(ComBoxSh2) : p.Sh;
  p.ShMoney = kubCode(ComBoxMoney[0]);
  p.Org01 = kubCode(ComBoxOrg01[0]);
  p.Org02 = kubCode(ComBoxOrg02[0]);
  p.CodeF1 = EdCodeF1->text().trimmed();
  p.CodeF2 = EdCodeF2->text().trimmed();
  p.CodeR = EdCodeR->text().trimmed();
  p.CodeR1 = EdCodeR1->text().trimmed();
  p.CodeR2 = EdCodeR2->text().trimmed();
  p.NotKl = EdNotKl->text().trimmed();
  // Folders are taken as typed, while the codes above are trimmed.
  p.MobDir = EdMobDir->text();
  p.PadDir = EdPadDir->text();
  p.SetGr = kubTicked(CLBoxGr);
  p.SetTO = kubTicked(CLBoxTO);
  p.SetFas = kubTicked(CLBoxFas);
  p.SetGrK = kubTicked(CLBoxKl);
  return p;
}

void TFormKUB::LoadKubProfile() {
  const KubProfile p = KubProfile::Load();
  kubSelect(ComBoxSh[0], p.Sh);
  if (ComBoxSh1) kubSelect(ComBoxSh1, p.Sh1);
  if (ComBoxSh2) kubSelect(ComBoxSh2, p.Sh2);
  kubSelect(ComBoxMoney[0], p.ShMoney);
  kubSelect(ComBoxOrg01[0], p.Org01);
  kubSelect(ComBoxOrg02[0], p.Org02);
  EdCodeF1->setText(p.CodeF1);
  EdCodeF2->setText(p.CodeF2);
  EdCodeR->setText(p.CodeR);
  EdCodeR1->setText(p.CodeR1);
  EdCodeR2->setText(p.CodeR2);
  EdNotKl->setText(p.NotKl);
  EdMobDir->setText(p.MobDir);
  EdPadDir->setText(p.PadDir);
  // An export does not read these members: fillState() goes by the ticks in the lists. The set for
  // CLBoxFas is kept in its ticks alone.
  SetGr = GroupSetOf(p.SetGr);
  SetTO = GroupSetOf(p.SetTO);
  SetGrK = p.SetGrK;
  kubTick(CLBoxGr, SetGr);
  kubTick(CLBoxTO, SetTO);
  kubTick(CLBoxFas, GroupSetOf(p.SetFas));
  CheckClientGroups();
}

void TFormKUB::SaveKubProfile() {
  const KubProfile p = controls();
  try {
    // A save can fail by returning false or by throwing; both are reported through fail().
    if (!p.Save()) fail(QStringLiteral("Профиль не сохранен: ") + ProfilePath(Member::Kub));
  } catch (const std::exception& e) {
    fail(QString::fromUtf8(e.what()));
  }
}

void TFormKUB::ButDir2Click() {
  TFormSetDir d(this);
  d.SetCurrentFolder(EdPadDir->text());
  if (d.exec() == QDialog::Accepted) EdPadDir->setText(d.CurrentFolder());
}

// Has to run before each send or load, because the state otherwise keeps the values of the
// previous run.
void TFormKUB::fillState() {
  KubState& s = *State;
  s.Apply(controls());
  s.OutBox = KubOutBox(exchangeDir());
  s.DatBegin = fromQDate(DTPBegin->date());
  s.DatEnd = fromQDate(DTPEnd->date());
  s.FlagAutoRep = FlagAutoRep;
}

void TFormKUB::ExportAll() {
  if (!needExchangeDir()) return;
  fillState();
  // The outbox path is known only after fillState(). A waiting package stops a manual send here
  // with a message; an automatic run goes on to SendPackage().
  if (KubPackageWaiting(State->OutBox) && !FlagAutoRep) {
    ShowMessage({QStringLiteral("Сообщение !"), QString::fromUtf8(kKubRefusal), MsgIcon::Information});
    return;
  }
  runStateExport(*State, 0, [](KubState& s) { SendPackage(s); });
}

void TFormKUB::ButLoadClick() {
  if (!needExchangeDir()) return;
  // An empty handheld folder would read the start folder's subfolders.
  if (EdPadDir->text().trimmed().isEmpty()) {
    exitCode_ = 1;
    fail(QStringLiteral("Не указана папка КПК."));
    return;
  }
  fillState();
  // Cleared only after both checks have passed, so a refused load leaves the earlier text in
  // place.
  MemoInf->clear();
  KubImport(*State, exchangeDir(), EdPadDir->text()).ProcessIncoming();
}

// FlagAutoRep is not set here; it must already be true for the waiting-package message to be
// skipped.
void TFormKUB::RunAuto() { ExportAll(); }

// An owner that is not a widget becomes null in the cast, and the window is then created without a
// parent.
void registerKubWindow(shell::WindowRegistry& r) {
  r.add(QStringLiteral("TFormKUB"), 32,
        [](QObject* owner, const QVariantList&) -> QObject* { return new TFormKUB(qobject_cast<QWidget*>(owner)); });
}

}  // namespace lmw::sfa
