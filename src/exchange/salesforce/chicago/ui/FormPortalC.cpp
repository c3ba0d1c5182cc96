/*
 * Builds the exchange window in code and connects its three pages, export, incoming files and
 * reports, to the exchange object Core. The constructor fills the check boxes from the client
 * directory, the price folder and the named lists, and then loads the profile, which ticks the
 * saved choices. A button click copies the state of the widgets into Core and runs one of its
 * operations through busy, which turns exceptions into message boxes. Core answers through its
 * memo callback, which writes to the text field of the second page.
 */
#include "exchange/salesforce/chicago/ui/FormPortalC.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QFileInfo>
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
#include <QTabWidget>
#include <QTextCursor>
#include <QVBoxLayout>
#include <functional>
#include <memory>
#include <random>

#include "base/dates/DateTime.h"
#include "base/Globals.h"
#include "base/messages/MessageBox.h"
#include "base/SmallProcs.h"
#include "clients/KlientDir.h"
#include "common/ui/windows/FormDuma.h"
#include "common/ui/fields/NamedListFill.h"
#include "common/ui/windows/SmallDialogs.h"
#include "model/clients/KlElem.h"
#include "model/clients/KlientLookup.h"
#include "platform/fs/FileOps.h"
#include "platform/fs/IoError.h"
#include "platform/sys/Clock.h"
#include "store/NamedLists.h"

namespace lmw::salesforce {

namespace {

// Returns the pointer it was given, so a widget can be created, named and stored in one
// expression.
template <class W>
W* named(W* w, const char* name) {
  w->setObjectName(QString::fromLatin1(name));
  return w;
}

QListWidgetItem* checkItem(QListWidget* box, const QString& text, int code) {
  // Passing the box to the constructor adds the item to the list, which then owns it.
  auto* it = new QListWidgetItem(text, box);
  // The code travels with the item, so the boxes are read back by this number and not by parsing
  // the text shown.
  it->setData(Qt::UserRole, code);
  it->setFlags(it->flags() | Qt::ItemIsUserCheckable);
  // Needed for more than the starting value: Qt draws no check box for an item until a check state
  // has been set.
  it->setCheckState(Qt::Unchecked);
  return it;
}

QListWidget* boxIn(QWidget* page, QGridLayout* grid, const QString& title, const char* name, int row, int col) {
  auto* g = new QGroupBox(title, page);
  auto* list = named(new QListWidget(g), name);
  (new QVBoxLayout(g))->addWidget(list);
  grid->addWidget(g, row, col);
  return list;
}

}  // namespace

TFormPortalC::TFormPortalC(QWidget* owner) : TFormFundament(owner) {
  setObjectName(QStringLiteral("FormPortalC"));
  setWindowTitle(ModeCaption(QStringLiteral("Обмен данными с \"ST-Чикаго\"")));
  auto* l = new QVBoxLayout(this);
  auto* top = new QHBoxLayout;
  top->addWidget(new QLabel(QStringLiteral("Папка обмена"), this));
  EdMobDir = named(new QLineEdit(this), "EdMobDir");
  top->addWidget(EdMobDir, 1);
  ButDir = named(new QPushButton(QStringLiteral("Обзор"), this), "ButDir");
  top->addWidget(ButDir);
  ButSave = named(new QPushButton(QStringLiteral("Сохранить профиль"), this), "ButSave");
  top->addWidget(ButSave);
  l->addLayout(top);

  PageControl1 = named(new QTabWidget(this), "PageControl1");
  // The export.
  auto* p1 = new QWidget(PageControl1);
  auto* g1 = new QGridLayout(p1);
  auto* f1 = new QFormLayout;
  ComBoxSh = named(new QComboBox(p1), "ComBoxSh");
  f1->addRow(QStringLiteral("Учетный счет склада (заказ)"), ComBoxSh);
  ComBoxMoney = named(new QComboBox(p1), "ComBoxMoney");
  // The choice cannot be changed here, but it is still filled from the profile and written back
  // with it.
  ComBoxMoney->setEnabled(false);
  f1->addRow(QStringLiteral("Учетный счет для денег"), ComBoxMoney);
  g1->addLayout(f1, 0, 0, 1, 2);
  CLBoxGr = boxIn(p1, g1, QStringLiteral("Товарные группы"), "CLBoxGr", 1, 0);
  CLBoxKl = boxIn(p1, g1, QStringLiteral("Группы клиентов"), "CLBoxKl", 1, 1);
  CLBoxReg = boxIn(p1, g1, QStringLiteral("Справочники для выгрузки"), "CLBoxReg", 2, 0);
  CLBoxPrice = boxIn(p1, g1, QStringLiteral("Дополнительные прайс-листы"), "CLBoxPrice", 2, 1);
  BLoadInPPC = named(new QPushButton(QStringLiteral("Загрузить в папку обмена"), p1), "BLoadInPPC");
  g1->addWidget(BLoadInPPC, 3, 0, 1, 2);
  PageControl1->addTab(p1, QStringLiteral("Загрузка данных в \"ST-Чикаго\""));
  // The peer's files.
  auto* p2 = new QWidget(PageControl1);
  auto* l2 = new QHBoxLayout(p2);
  auto* gNew = new QGroupBox(QStringLiteral("Новые данные"), p2);
  auto* ln = new QVBoxLayout(gNew);
  ButRef = named(new QPushButton(QStringLiteral("Обновить"), gNew), "ButRef");
  ln->addWidget(ButRef);
  ListBoxNewInfo = named(new QListWidget(gNew), "ListBoxNewInfo");
  ln->addWidget(ListBoxNewInfo, 1);
  ButRun = named(new QPushButton(QStringLiteral("Обработать"), gNew), "ButRun");
  ln->addWidget(ButRun);
  l2->addWidget(gNew);
  MemoInf = named(new QPlainTextEdit(p2), "MemoInf");
  MemoInf->setReadOnly(true);
  MemoInf->setLineWrapMode(QPlainTextEdit::NoWrap);
  l2->addWidget(MemoInf, 1);
  PageControl1->addTab(p2, QStringLiteral("Получение данных из \"ST-Чикаго\""));
  // The client documents and the replacement list.
  auto* p3 = new QWidget(PageControl1);
  auto* l3 = new QHBoxLayout(p3);
  auto* f3 = new QFormLayout;
  DTPBegin = named(new QDateEdit(p3), "DTPBegin");
  DTPEnd = named(new QDateEdit(p3), "DTPEnd");
  for (QDateEdit* d : {DTPBegin, DTPEnd}) {
    d->setCalendarPopup(true);
    d->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
  }
  f3->addRow(QStringLiteral("Начальная дата"), DTPBegin);
  f3->addRow(QStringLiteral("Конечная дата"), DTPEnd);
  CBoxNkl = named(new QCheckBox(QStringLiteral("расходные накладные"), p3), "CBoxNkl");
  CBoxRet = named(new QCheckBox(QStringLiteral("возвраты от покупателей"), p3), "CBoxRet");
  CBoxPr = named(new QCheckBox(QStringLiteral("приходные накладные"), p3), "CBoxPr");
  CBoxSelKl = named(new QCheckBox(QStringLiteral("только покупатели из выбранных групп"), p3), "CBoxSelKl");
  for (QCheckBox* c : {CBoxNkl, CBoxRet, CBoxPr, CBoxSelKl}) f3->addRow(c);
  ButReport = named(new QPushButton(QStringLiteral("Отправить в папку обмена"), p3), "ButReport");
  f3->addRow(ButReport);
  l3->addLayout(f3);
  auto* gTP = new QGroupBox(QStringLiteral("Замена кодов ТП"), p3);
  auto* ltp = new QVBoxLayout(gTP);
  MemoTP = named(new QPlainTextEdit(gTP), "MemoTP");
  MemoTP->setEnabled(false);
  ltp->addWidget(MemoTP, 1);
  auto* tpb = new QHBoxLayout;
  EditRepl = named(new QPushButton(QStringLiteral("Изменить"), gTP), "EditRepl");
  SaveRepl = named(new QPushButton(QStringLiteral("Сохранить"), gTP), "SaveRepl");
  tpb->addWidget(EditRepl);
  tpb->addWidget(SaveRepl);
  ltp->addLayout(tpb);
  l3->addWidget(gTP, 1);
  PageControl1->addTab(p3, QStringLiteral("Отправка отчетов в  \"ST-Чикаго\""));
  l->addWidget(PageControl1, 1);

  PMenuGr = named(new QMenu(this), "PMenuGr");
  MenuSelectAll = PMenuGr->addAction(QStringLiteral("Выбрать все"), this, [this] { MenuSelectAllClick(); });
  MenuSelectAll->setObjectName(QStringLiteral("MenuSelectAll"));
  MenuRevers = PMenuGr->addAction(QStringLiteral("Обратить выделение"), this, [this] { MenuReversClick(); });
  MenuRevers->setObjectName(QStringLiteral("MenuRevers"));
  for (QListWidget* box : {CLBoxGr, CLBoxPrice}) {
    box->setContextMenuPolicy(Qt::CustomContextMenu);
    // For a scrolling widget such as a list, Qt gives the position in viewport coordinates, so the
    // viewport and not the list must map it to the screen.
    connect(box, &QWidget::customContextMenuRequested, this,
            [this, box](const QPoint& p) { PMenuGr->popup(box->viewport()->mapToGlobal(p)); });
  }
  connect(ButDir, &QPushButton::clicked, this, [this] { ButDirClick(); });
  connect(ButSave, &QPushButton::clicked, this, [this] { SaveProfile(); });
  connect(BLoadInPPC, &QPushButton::clicked, this, [this] { RunExport(); });
  connect(ButRef, &QPushButton::clicked, this, [this] { ButRefClick(); });
  connect(ButRun, &QPushButton::clicked, this, [this] { ButRunClick(); });
  connect(ButReport, &QPushButton::clicked, this, [this] { ButReportClick(); });
  connect(EditRepl, &QPushButton::clicked, this, [this] { EditReplClick(); });
  connect(SaveRepl, &QPushButton::clicked, this, [this] { SaveReplClick(); });

  // The boxes from the directory's buffers and the lists.
  TKlientDir& d = KlientDir();
  // Entries with code -1 or a blank name are not offered as client groups.
  for (int i = 0; i < d.StGBufGr.Count(); ++i) {
    const TKlElemOpt* g = d.StGBufGr.As<TKlElemOpt>(i);
    if (g->Kod == -1 || g->Name.trimmed().isEmpty()) continue;
    checkItem(CLBoxKl, QString::number(g->Kod) + QLatin1Char(' ') + g->Name.trimmed(), g->Kod);
  }
  for (int i = 0; i < d.StGBufSh.Count(); ++i) {
    const TKlElemOpt* s = d.StGBufSh.As<TKlElemOpt>(i);
    if (s->Name.trimmed().isEmpty()) continue;
    const QString text = QString::number(s->Kod) + QLatin1Char(' ') + s->Name.trimmed();
    // The code is stored as item data beside the visible text, as with the check lists.
    ComBoxSh->addItem(text, s->Kod);
    ComBoxMoney->addItem(text, s->Kod);
  }
  // A starting choice for a profile without a usable account; LoadProfile further down then
  // selects the saved one.
  ComBoxSh->setCurrentIndex(ComBoxSh->count() > 0 ? 0 : -1);
  ComBoxMoney->setCurrentIndex(ComBoxMoney->count() > 0 ? 0 : -1);
  const QString prices = ChicagoExchange::priceFolder();
  // A folder that cannot be created is not reported. The listing below then finds nothing, and the
  // price box stays empty.
  try {
    fs::makePath(prices);
  } catch (const fs::IoError&) {
  }
  for (const QFileInfo& fi : QDir(prices).entryInfoList({QStringLiteral("*.prc")}, QDir::Files, QDir::Unsorted))
    checkItem(CLBoxPrice, fi.completeBaseName(), 0);
  // The array counts from 0 and the item codes from 1: the name at index 0 gets code 1, the one at
  // index 199 gets 200. Entries whose Nom() is not positive are left out.
  const TGrupNameList& groups = namedLists().GrupNames;
  for (int i = 0; i < 200; ++i)
    if (groups[size_t(i)].Nom() > 0) checkItem(CLBoxGr, groups[size_t(i)].Name().trimmed(), i + 1);
  const QStringList caps = ChicagoSectionCaptions();
  // Row i must stay section i, because RunExport copies the ticks into Core.Reg by row number.
  for (int i = 0; i < caps.size(); ++i) checkItem(CLBoxReg, caps[i], i);
  // Must follow the filling of the boxes, since it ticks items that already exist. A saved choice
  // that no longer has an item cannot be ticked, and the next SaveProfile leaves it out.
  LoadProfile();
  // One generator per window for the order files' names.
  auto gen = std::make_shared<std::mt19937>(std::random_device{}());
  // The lambda shares ownership of the generator, so copies of the callback continue one sequence
  // and the generator lives as long as they do. The number becomes the second half of an order
  // file name, such as 4821 in "1001_4821.zz".
  Core.random = [gen] { return int(std::uniform_int_distribution<int>(0, 9999)(*gen)); };
  Core.onMemo = [this](const QString& line) {
    // Going to the start before inserting puts the newest line on top, so it can be seen without
    // scrolling.
    MemoInf->moveCursor(QTextCursor::Start);
    MemoInf->insertPlainText(line + QLatin1Char('\n'));
  };
  // The default period: the one day a week back (the end date is excluded).
  const QDateTime now = sys::clock().now();
  // 168 hours are seven days and 144 hours are six. On 15 March the fields show 8 and 9 March,
  // which covers the 8th alone.
  DTPBegin->setDate(now.addSecs(-168 * 3600).date());
  DTPEnd->setDate(now.addSecs(-144 * 3600).date());
  PageControl1->setCurrentIndex(0);
  resize(860, 680);
  FormCreate();
}

TFormPortalC::~TFormPortalC() = default;

// Hands the saved values to Core first and then to the boxes, because the three calls at the end
// read Core and not the profile. The sections of CLBoxReg are not restored here, so they start
// unticked in a new window.
void TFormPortalC::LoadProfile() {
  Core.IndM = 1;
  const ChicagoExchange::Profile p = Core.LoadProfile();
  MemoTP->setPlainText(p.Repl.join(QLatin1Char('\n')));
  Core.ReplMemo = p.Repl;
  SetComboKod(ComBoxSh, p.Sh);
  SetComboKod(ComBoxMoney, p.ShMoney);
  Core.ListDopPrice = p.DopPrice;
  EdMobDir->setText(p.MobDir);
  Core.SetGr = p.SetGr;
  Core.SetGrK = p.SetGrK;
  SetGrToBox();
  SetGrKToBox();
  DopPriceToBox();
}

void TFormPortalC::SaveProfile() {
  ChicagoExchange::Profile p;
  p.Sh = GetComboKod(ComBoxSh);
  p.ShMoney = GetComboKod(ComBoxMoney);
  p.MobDir = EdMobDir->text();
  // The two calls bring Core up to date with the ticks before the profile copies its sets. The
  // replacement list is not handed over here; SaveReplClick writes it separately.
  BoxToSetGr();
  BoxToSetGrK();
  p.SetGr = Core.SetGr;
  p.SetGrK = Core.SetGrK;
  p.DopPrice = BoxToDopPrice();
  if (!Core.SaveProfile(p))
    ShowMessage({QStringLiteral("Ошибка"), QStringLiteral("Профиль не сохранен: mobC.ini"), MsgIcon::Error});
}

void TFormPortalC::BoxToSetGr() {
  // The set is built anew, so groups that were unticked since the last call drop out.
  Core.SetGr = {};
  for (int i = 0; i < CLBoxGr->count(); ++i)
    if (CLBoxGr->item(i)->checkState() == Qt::Checked) {
      const int g = CLBoxGr->item(i)->data(Qt::UserRole).toInt();
      // The constructor gives codes from 1 to 200, so the limit does not exclude any item it
      // creates; it guards the set against larger codes.
      if (g <= 207) includeInSet(Core.SetGr, g);
    }
}

void TFormPortalC::BoxToSetGrK() {
  // Ticked groups 3 and 12 give "3;12;", with a semicolon after the last one too. Without ticks
  // the text is empty.
  Core.SetGrK.clear();
  for (int i = 0; i < CLBoxKl->count(); ++i)
    if (CLBoxKl->item(i)->checkState() == Qt::Checked)
      Core.SetGrK += QString::number(CLBoxKl->item(i)->data(Qt::UserRole).toInt()) + QLatin1Char(';');
}

QStringList TFormPortalC::BoxToDopPrice() const {
  QStringList out;
  // Price lists are known by their file name without the extension; their item code is 0
  // throughout and tells nothing apart.
  for (int i = 0; i < CLBoxPrice->count(); ++i)
    if (CLBoxPrice->item(i)->checkState() == Qt::Checked) out << CLBoxPrice->item(i)->text();
  return out;
}

void TFormPortalC::SetGrToBox() {
  // Sets both states explicitly, so ticks left from an earlier choice are removed as well.
  for (int i = 0; i < CLBoxGr->count(); ++i)
    CLBoxGr->item(i)->setCheckState(inSet(Core.SetGr, CLBoxGr->item(i)->data(Qt::UserRole).toInt()) ? Qt::Checked
                                                                                                      : Qt::Unchecked);
}

void TFormPortalC::SetGrKToBox() {
  for (int i = 0; i < CLBoxKl->count(); ++i)
    CLBoxKl->item(i)->setCheckState(
        TestKSGrupInList(CLBoxKl->item(i)->data(Qt::UserRole).toInt(), Core.SetGrK) ? Qt::Checked : Qt::Unchecked);
}

void TFormPortalC::DopPriceToBox() {
  // The names are compared with letter case, so a price file renamed even in case loses its tick.
  for (int i = 0; i < CLBoxPrice->count(); ++i)
    CLBoxPrice->item(i)->setCheckState(Core.ListDopPrice.contains(CLBoxPrice->item(i)->text()) ? Qt::Checked
                                                                                                : Qt::Unchecked);
}

void TFormPortalC::MenuSelectAllClick() {
  for (int i = 0; i < CLBoxGr->count(); ++i) CLBoxGr->item(i)->setCheckState(Qt::Checked);
}

void TFormPortalC::MenuReversClick() {
  for (int i = 0; i < CLBoxGr->count(); ++i)
    CLBoxGr->item(i)->setCheckState(CLBoxGr->item(i)->checkState() == Qt::Checked ? Qt::Unchecked : Qt::Checked);
}

void TFormPortalC::ButDirClick() {
  TFormSetDir d(this);
  d.SetCurrentFolder(EdMobDir->text());
  // Cancelling the dialog leaves the folder field as it was. The new folder reaches Core later,
  // through folderReady, and the profile through SaveProfile.
  if (d.exec() == QDialog::Accepted) EdMobDir->setText(d.CurrentFolder());
}

// More than a test: on success it also sets Core.DestDir, from which Core's file paths are built.
// On failure it shows no message and leaves the earlier folder in Core.
bool TFormPortalC::folderReady() {
  const QString dir = EdMobDir->text().trimmed();
  if (dir.isEmpty() || !QDir(dir).exists()) return false;
  Core.DestDir = dir;
  return true;
}

void TFormPortalC::takeBoxes() {
  BoxToSetGr();
  BoxToSetGrK();
  Core.Sh = GetComboKod(ComBoxSh);
  // Takes the text as it stands in the field, so changes to the replacement list apply to this run
  // even if they were not saved. Blank lines are dropped here, while SaveReplClick keeps them.
  Core.ReplMemo = MemoTP->toPlainText().split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

// Runs the step while the waiting window is shown. Errors are caught here because Qt does not
// support exceptions that leave a slot. The result tells whether the step ended without one; work
// done before the error is not undone.
bool TFormPortalC::busy(const std::function<void()>& step) {
  TFormDuma2 duma(this);
  duma.show();
  try {
    step();
  } catch (const fs::IoError& e) {
    // The waiting window goes away before the message opens, so the two are not on the screen
    // together.
    duma.hide();
    ShowMessage({QStringLiteral("Ошибка"), e.text(), MsgIcon::Error});
    return false;
  } catch (const std::exception& e) {
    duma.hide();
    ShowMessage({QStringLiteral("Ошибка"), QString::fromUtf8(e.what()), MsgIcon::Error});
    return false;
  }
  return true;
}

void TFormPortalC::RunExport() {
  if (!folderReady()) return;
  takeBoxes();
  // Bounded by both the number of rows and RegCount, so neither the list nor the array is read or
  // written past its end.
  for (int i = 0; i < CLBoxReg->count() && i < RegCount; ++i)
    Core.Reg[size_t(i)] = CLBoxReg->item(i)->checkState() == Qt::Checked;
  busy([this] { Core.WorkExport(); });
}

void TFormPortalC::ButRefClick() {
  if (!folderReady()) return;
  // Cleared before the log is read, so after an error the box is empty and does not show the
  // entries of an earlier folder.
  ListBoxNewInfo->clear();
  busy([this] { ListBoxNewInfo->addItems(Core.LoadNewInfo()); });
}

void TFormPortalC::ButRunClick() {
  QListWidgetItem* it = ListBoxNewInfo->currentItem();
  // Does not call folderReady: the pass works in the folder Core was last given, normally by the
  // refresh that filled the list. An edit made in the folder field since then has no effect here.
  if (!it || Core.DestDir.isEmpty()) return;
  // LoadPreorders writes this account into the DopInfo10 field of the order files.
  Core.Sh = GetComboKod(ComBoxSh);
  const QString name = it->text();
  // Both passes read the same file, the orders first. If the first throws, the second does not
  // run. Each that finds the file and reaches its end writes its own confirmation, often within
  // the same second, which is why WriteConfirmation looks for a free stamp.
  busy([this, name] {
    Core.LoadPreorders(name);
    Core.LoadCashOrders(name);
  });
}

void TFormPortalC::ButReportClick() {
  if (!folderReady()) return;
  takeBoxes();
  // The end date is passed on as chosen; the day itself is not part of the period, so a single day
  // needs an end date one day later.
  Core.DatBegin = fromQDate(DTPBegin->date());
  Core.DatEnd = fromQDate(DTPEnd->date());
  Core.CBoxNkl = CBoxNkl->isChecked();
  Core.CBoxRet = CBoxRet->isChecked();
  Core.CBoxPr = CBoxPr->isChecked();
  Core.CBoxSelKl = CBoxSelKl->isChecked();
  // Runs after the period and the four check boxes have been copied, since WriteDocuments takes no
  // arguments and depends on what Core holds.
  busy([this] { Core.WriteDocuments(); });
}

// The list is locked when the window opens, and SaveReplClick locks it again, so it can be edited
// between these two clicks.
void TFormPortalC::EditReplClick() { MemoTP->setEnabled(true); }

void TFormPortalC::SaveReplClick() {
  // Locks the field even if the list could not be written; the text stays in it and is still used
  // by the next export or report.
  MemoTP->setEnabled(false);
  // As before: a list that cannot be written is not reported.
  Core.SaveRepl(MemoTP->toPlainText().split(QLatin1Char('\n')));
}

}  // namespace lmw::salesforce
