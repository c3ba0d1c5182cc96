/*
 * Puts a window with a settings page and a journal page around an IntakeMonitor, which does the
 * actual watching and order handling. The constructor fills the widgets from the core's Settings
 * and only then connects them, so opening the window writes no setting back; afterwards a change
 * goes to the field in Settings and to its stored key. In the other direction the core reports
 * through callbacks, which refresh the status labels and the journal grid. The journal buttons act
 * on the grid's current row as an index into the core's Journal. Registration at the end lets the
 * window registry create the window by name.
 */
#include "exchange/handhelds/autoorder/ui/FormAutoPPC.h"

#include <initializer_list>
#include <QSignalBlocker>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

#include "base/Globals.h"
#include "base/SmallProcs.h"
#include "common/ui/windows/SmallDialogs.h"
#include "docs/ui/ShowErrors.h"
#include "exchange/orders/OrderJournal.h"
#include "exchange/orders/OrderLogStorage.h"
#include "exchange/orders/ui/JournalPage.h"
#include "exchange/handhelds/autoorder/IntakeMonitor.h"
#include "exchange/handhelds/packages/SendMes.h"
#include "platform/sys/Clock.h"
#include "shell/WindowRegistry.h"
#include "shell/menu/EditorChoice.h"
#include "shell/menu/MainMenu.h"
#include "store/NamedLists.h"
#include "store/records/RecordsLogs.h"

namespace lmw::reps {

TFormAutoPPC::TFormAutoPPC(QWidget* parent, int number, bool viewOnly) : TFormFundament(parent) {
  setObjectName(QStringLiteral("FormAutoPPC"));
  // Made before any widget, because the pages below read its Settings, Folders and Journal.
  // References c and s point into it and stay valid as long as the window owns the core.
  core_ = std::make_unique<IntakeMonitor>(number, viewOnly);
  IntakeMonitor& c = *core_;
  orders::MonitorSettings& s = c.Settings;
  const Globals& g = globals();
  auto* root = new QVBoxLayout(this);
  PControl = new QTabWidget(this);
  root->addWidget(PControl);

  // "Настройка"
  auto* ps = new QWidget(PControl);
  ps->setObjectName(QStringLiteral("ShOptions"));
  auto* fs = new QFormLayout(ps);
  EdNameM = new QLineEdit(s.NameM, ps);
  fs->addRow(QStringLiteral("Наименование монитора"), EdNameM);
  ComBoxInt = new QComboBox(ps);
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
  // Ties a check box to its settings key, label and field. The box is a pointer to the member
  // pointer, since the member gets its value only in the loop below.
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
      {&CBoxDivMark, "DivMark", "разбивать накладные по маркировке", &s.DivMark},
      {&CBoxUseOrg, "UseOrg", "использовать организацию из карточки клиента", &s.UseOrg},
      {&CBoxUseLastDay, "UseLastDay", "ставить в накладные завтрашнее число", &s.UseLastDay},
      {&CBoxUseSelPrc, "UseSelPrc", "использовать матрицу", &s.UseSelPrc},
      {&CBoxUseNetReserv, "UseNetReserv", "учитывать резерв для сетей", &s.UseNetReserv},
      {&CBoxUseMaxSale, "UseMaxSale", "использовать ограничение скидок", &s.UseMaxSale},
  };
  for (const Opt& o : opts) {
    auto* b = new QCheckBox(QString::fromUtf8(o.label), ps);
    b->setObjectName(QLatin1String("CBox") + QLatin1String(o.key));
    // Set before any toggled handler is connected, so the initial state triggers neither the
    // exclusion of pairs nor a write.
    b->setChecked(*o.field);
    *o.box = b;
    fs->addRow(QString(), b);
  }
  // The pairs that exclude each other; both keys are written together.
  auto pair = [this](QCheckBox* a, const char* ka, bool* fa, QCheckBox* b, const char* kb, bool* fb) {
    // Handles one direction of a pair, which is why each pair is registered twice with its sides
    // swapped. Switching a on while b is on switches b off; switching a off leaves b alone, so
    // both may be off. The arguments are captured by copy because the handler outlives this call.
    connect(a, &QCheckBox::toggled, this, [=, this](bool on) {
      *fa = on;
      if (on && b->isChecked()) {
        // The blocker keeps b's own handler silent while its box is cleared. That handler would
        // otherwise update b's field and write both keys, so the field is set here and the keys
        // are written below.
        const QSignalBlocker block(b);
        b->setChecked(false);
        *fb = false;
      }
      core_->Settings.writeBool(ka, *fa);
      core_->Settings.writeBool(kb, *fb);
    });
  };
  pair(CBoxItOnly, "ItOnly", &s.ItOnly, CBoxZOnly, "ZOnly", &s.ZOnly);
  pair(CBoxZOnly, "ZOnly", &s.ZOnly, CBoxItOnly, "ItOnly", &s.ItOnly);
  pair(CBoxDivSek, "DivSek", &s.DivSek, CBoxDivMark, "DivMark", &s.DivMark);
  pair(CBoxDivMark, "DivMark", &s.DivMark, CBoxDivSek, "DivSek", &s.DivSek);
  for (const Opt& o : opts) {
    // These four already have their handlers from pair; a second one would write their keys twice.
    if (o.box == &CBoxItOnly || o.box == &CBoxZOnly || o.box == &CBoxDivSek || o.box == &CBoxDivMark) continue;
    // The Opt is captured by copy, as the array ends with the constructor. Its pointers lead to
    // the window's members and the core's Settings, which are still there when the box is toggled.
    connect(*o.box, &QCheckBox::toggled, this, [this, o](bool on) {
      *o.field = on;
      core_->Settings.writeBool(o.key, on);
    });
  }
  // Only the widget is hidden or disabled here; the stored value of the setting is not touched.
  CBoxUseMaxSale->setVisible(g.ConfigCode == QLatin1String("Varnet"));
  CBoxDivMark->setEnabled(g.ConfigCode == QLatin1String("Tarin"));
  ComBoxCar = new QComboBox(ps);
  ComBoxCar->addItem(QStringLiteral("(нет)"), 0);
  // The item data holds the car's number, so the choice is saved and found again by number and not
  // by its place in the list. Entries without a number or a name are left out.
  for (const TGrupName& e : namedLists().CarNames)
    if (e.Nom() > 0 && !e.Name().trimmed().isEmpty()) ComBoxCar->addItem(e.Name().trimmed(), int(e.Nom()));
  const int carAt = ComBoxCar->findData(s.CarCodeSV);
  // A stored number that is no longer in the list shows as "(нет)". The setting itself keeps its
  // value until the user picks another entry, as the box is not connected yet.
  ComBoxCar->setCurrentIndex(carAt < 0 ? 0 : carAt);
  fs->addRow(QStringLiteral("Экспедитор для самовывоза"), ComBoxCar);
  ListFTPDir = new QListWidget(ps);
  ListFTPDir->setSelectionMode(QAbstractItemView::ExtendedSelection);
  ListFTPDir->addItems(c.Folders);
  fs->addRow(QStringLiteral("Папки"), ListFTPDir);
  EdFTPDir = new QLineEdit(ps);
  ButDirFTP = new QPushButton(QStringLiteral("Обзор"), ps);
  ButAdd = new QPushButton(QStringLiteral("Добавить"), ps);
  ButDel = new QPushButton(QStringLiteral("Удалить"), ps);
  ButClear = new QPushButton(QStringLiteral("Очистка"), ps);
  ButMaxSale = new QPushButton(QStringLiteral("Ограничение скидок"), ps);
  auto* ld = new QHBoxLayout;
  for (QWidget* w : std::initializer_list<QWidget*>{EdFTPDir, ButDirFTP, ButAdd, ButDel, ButClear, ButMaxSale})
    ld->addWidget(w);
  fs->addRow(QStringLiteral("Папка FTP"), ld);
  bool maxSale = false;
  // The second callable is what turns the flag on, so the button appears only under Varnet and
  // only when RunTwin chooses that one.
  if (g.ConfigCode == QLatin1String("Varnet")) orders::orderLogStorage().RunTwin([] {}, [&] { maxSale = true; });
  ButMaxSale->setVisible(maxSale);

  // "Журнал"
  auto* pj = new QWidget(PControl);
  pj->setObjectName(QStringLiteral("ShMag"));
  auto* lj = new QVBoxLayout(pj);
  // The grid's model keeps reading the core's Journal, which binds its lifetime to the core; the
  // destructor takes care of the order.
  StGMag = orders::NewJournalGrid(pj, c.Journal);
  lj->addWidget(StGMag);
  auto* bj = new QHBoxLayout;
  ButVideo = new QPushButton(QStringLiteral("Показать документ"), pj);
  ButReg = new QPushButton(QStringLiteral("Отметить документ"), pj);
  ButDelBlock = new QPushButton(QStringLiteral("Убрать флаг блокировки"), pj);
  ButTest = new QPushButton(QStringLiteral("Проверить немедленно"), pj);
  ButMes = new QPushButton(pj);
  ButMes->setToolTip(QStringLiteral("Сообщение торговому представителю"));
  ButExit = new QPushButton(QStringLiteral("Выход"), pj);
  for (QPushButton* b : {ButVideo, ButReg, ButDelBlock, ButTest, ButMes, ButExit}) bj->addWidget(b);
  lj->addLayout(bj);
  ButMes->setVisible(g.ConfigCode == QLatin1String("Varnet"));
  PControl->addTab(ps, QStringLiteral("Настройка"));
  PControl->addTab(pj, QStringLiteral("Журнал"));

  auto* bar = new QHBoxLayout;
  LInfo0 = new QLabel(this);
  LInfo0->setFixedWidth(300);
  LInfo1 = new QLabel(this);
  bar->addWidget(LInfo0);
  bar->addWidget(LInfo1, 1);
  root->addLayout(bar);

  // A view-only monitor can look at the journal but neither mark documents nor start a check.
  if (viewOnly)
    for (QPushButton* b : {ButReg, ButTest}) b->setEnabled(false);

  // The callbacks hold a bare this. That works because the core belongs to the window and the
  // labels and grid are created above, before the core can report anything to them.
  c.onStatus = [this] {
    LInfo0->setText(core_->Panel0);
    LInfo1->setText(core_->Panel1);
  };
  c.onJournal = [this] { FillJournal(); };
  // Gives the core its way to send a message to a representative's folder, with a fresh TSendMesTP
  // for each message.
  c.sendMessage = [](const QString& folder, const QString& title, const QString& text) {
    TSendMesTP().SaveAndSendMes(folder, title, text);
  };
  connect(ComBoxInt, &QComboBox::currentTextChanged, this, [this](const QString& t) {
    // The core takes over the new interval first; the label then reads the resulting milliseconds
    // back from it.
    core_->ComBoxIntChange(t);
    LabInfo->setText(QString::number(core_->IntervalMs()));
  });
  // The setter takes text, so the number is turned back into a string.
  connect(EdMinProcExe, qOverload<int>(&QSpinBox::valueChanged), this,
          [this](int v) { core_->Settings.setMinProcExeText(QString::number(v)); });
  // Runs on Enter or when the field loses focus, so the name is not written with every keystroke.
  connect(EdNameM, &QLineEdit::editingFinished, this, [this] {
    core_->Settings.NameM = EdNameM->text().trimmed();
    core_->Settings.writeString("NameM", core_->Settings.NameM);
  });
  connect(ComBoxCar, qOverload<int>(&QComboBox::currentIndexChanged), this, [this] {
    core_->Settings.CarCodeSV = ComBoxCar->currentData().toInt();
    core_->Settings.writeInt("CarCodeSV", core_->Settings.CarCodeSV);
  });
  connect(ButTest, &QPushButton::clicked, this, &TFormAutoPPC::ButTestClick);
  connect(ButVideo, &QPushButton::clicked, this, &TFormAutoPPC::StGMagDblClick);
  connect(StGMag, &QTableView::doubleClicked, this, [this] { StGMagDblClick(); });
  // Receives the refill as a callable, so the shared button code can refresh this window's grid
  // without knowing the window.
  orders::ConnectJournalButtons(this, *core_, StGMag, ButReg, ButDelBlock, ButClear, [this] { FillJournal(); });
  connect(ButMaxSale, &QPushButton::clicked, this, [this] {
    QObject* w = shell::windowRegistry().create({QStringLiteral("TFormListProcSale"), 9, QString(), this, {-1}});
    if (w) shell::ShowWindowModal(w);
  });
  connect(ButMes, &QPushButton::clicked, this, &TFormAutoPPC::ButMesClick);
  connect(ButExit, &QPushButton::clicked, this, &QWidget::close);
  connect(ButAdd, &QPushButton::clicked, this, &TFormAutoPPC::ButAddClick);
  connect(ButDel, &QPushButton::clicked, this, &TFormAutoPPC::ButDelClick);
  // The dialog starts at the typed folder. Cancelling leaves the text as it was, and accepting
  // only fills the field; the folder joins the watched ones through ButAdd.
  connect(ButDirFTP, &QPushButton::clicked, this, [this] {
    TFormSetDir d(this);
    d.SetCurrentFolder(EdFTPDir->text());
    if (d.exec() == QDialog::Accepted) EdFTPDir->setText(d.CurrentFolder());
  });

  setWindowTitle(ModeCaption(c.Caption()));
  resize(980, 600);
  // The first fill also sets the state of ButMes, which depends on whether the journal has
  // entries.
  FillJournal();
  PControl->setCurrentWidget(pj);
  FormCreate();
}

// The journal grid's model reads the journal the core holds: the grid goes
// before the core does.
TFormAutoPPC::~TFormAutoPPC() { delete StGMag; }

// Every refresh of the grid in this window goes through here, so that ButMes follows the journal:
// with no entry there is no representative to write to.
void TFormAutoPPC::FillJournal() {
  orders::FillJournalGrid(StGMag, core_->Journal);
  ButMes->setEnabled(!core_->Journal.Items.empty());
}

// The watch stops before the check by hand begins. A working monitor then goes straight into
// TIntTimer; a view-only one runs no check and just has its watch started again.
void TFormAutoPPC::ButTestClick() {
  core_->StopWatch();
  if (!core_->FlagViewOnly) core_->TIntTimer();
  else core_->StartWatch();
  FillJournal();
}

// Refills the grid after the core's run, so entries made during it are visible when the call
// returns.
void TFormAutoPPC::RunAutoRep() {
  core_->RunAutoRep();
  FillJournal();
}

// The invoice (a client's order) or the transfer (an account's) of the
// selected entry; nothing for an entry without a document.
void TFormAutoPPC::StGMagDblClick() {
  const orders::OrderJournal& j = core_->Journal;
  const int r = StGMag->currentIndex().row();
  // The row is -1 when nothing is selected.
  if (r < 0 || r >= int(j.Items.size())) return;
  const TLogPPC& rec = j.Items[size_t(r)].Rec;
  if (rec.DocNom() < 1) return;
  QString cls;
  int sub = 0;
  // Client codes begin at 1001 and lower codes are accounts: 1500 opens the sales invoice editor,
  // 60 the transfer window TFormVNkl. For an invoice the registry needs the subsystem that belongs
  // to the chosen editor class, so the class is fetched first.
  if (rec.KlCode() >= 1001) {
    cls = shell::SaleInvoiceEditorClass();
    sub = shell::SaleInvoiceEditorSubsystem(cls);
  } else {
    cls = QStringLiteral("TFormVNkl");
    sub = 14;
  }
  QObject* w = shell::windowRegistry().create({cls, sub, QString(), this, {3, rec.DocNom()}});
  if (!w) return;
  // The document number goes to the window a second time through Find, before the modal loop
  // starts and holds this method until the window closes.
  shell::InvokeWindow(w, "Find", {3, rec.DocNom()});
  shell::ShowWindowModal(w);
}

// The representative's folder name of the selected entry into the message
// window's folder box.
void TFormAutoPPC::ButMesClick() {
  const orders::OrderJournal& j = core_->Journal;
  const int r = StGMag->currentIndex().row();
  if (r < 0 || r >= int(j.Items.size())) return;
  const QString kl = j.Items[size_t(r)].Rec.KlName();
  // Takes what stands between the first "(" and the first ")": for "Shop (TP05)" a is 5 and b is
  // 10, so four characters from position 6 give "tp05". If a bracket is missing or they stand in
  // reverse order, the folder stays empty and the message window opens with no folder chosen.
  const qsizetype a = kl.indexOf(QLatin1Char('(')), b = kl.indexOf(QLatin1Char(')'));
  const QString folder = a >= 0 && b > a ? kl.mid(a + 1, b - a - 1).toLower() : QString();
  QObject* w = shell::windowRegistry().create({QStringLiteral("TFormSendMesTP"), 31, QString(), this, {}});
  if (!w) return;
  // Set before the window is shown, as ShowWindowModal returns only after it is closed.
  w->setProperty("ComBoxDir", folder);
  shell::ShowWindowModal(w);
}

void TFormAutoPPC::ButAddClick() {
  // Decided before the call. A field holding only blanks is still passed on but is not cleared
  // afterwards.
  const bool blank = EdFTPDir->text().trimmed().isEmpty();
  orders::AddWatchedFolder(*core_, ListFTPDir, EdFTPDir->text());
  if (!blank) EdFTPDir->clear();
}

void TFormAutoPPC::ButDelClick() { orders::RemoveSelectedFolders(*core_, ListFTPDir); }

void registerAutoOrderWindows(shell::WindowRegistry& r) {
  r.add(QStringLiteral("TFormAutoPPC"), 31, [](QObject* owner, const QVariantList&) -> QObject* {
    // Looked up when a window is created and not at registration, so the menu's monitor number and
    // passive flag are the current ones. An empty number means monitor 1, and passive opens the
    // window as view-only.
    const auto& m = shell::menuState().monitors[QStringLiteral("TFormAutoPPC")];
    const int number = m.number.isEmpty() ? 1 : m.number.toInt();
    auto* w = new TFormAutoPPC(qobject_cast<QWidget*>(owner), number, m.passive);
    // Qt deletes the window once it is closed, and the core goes with it.
    w->setAttribute(Qt::WA_DeleteOnClose, true);
    return w;
  });
}

}  // namespace lmw::reps
