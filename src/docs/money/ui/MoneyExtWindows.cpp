// "Загрузка банковской выписки", "Журнал расчетов с клиентами", "Оплата
// накладных" and their registration.
#include "docs/money/ui/MoneyExtWindows.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QDateEdit>
#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "base/Globals.h"
#include "base/messages/MessageBox.h"
#include "base/messages/MessageCatalog.h"
#include "base/NumberText.h"
#include "base/SmallProcs.h"
#include "clients/KlientChoiceMemo.h"
#include "clients/KlientDir.h"
#include "clients/ui/KlientCombos.h"
#include "common/ui/grids/GridExport.h"
#include "common/ui/fields/NamedListFill.h"
#include "docs/money/MoneyStorage.h"
#include "docs/money/MoneyNetPay.h"
#include "docs/money/ui/MoneyUiParts.h"
#include "docs/money/ui/MoneyWindows.h"
#include "kkm/ui/KkmCallers.h"
#include "model/clients/KlientLookup.h"
#include "model/docs/NkElem.h"
#include "model/journals/OperList.h"
#include "platform/fs/Path.h"
#include "platform/ini/IniFile.h"
#include "shell/Insp.h"
#include "shell/operators/OperRights.h"
#include "shell/Config.h"
#include "shell/menu/MainMenu.h"
#include "shell/WindowRegistry.h"
#include "store/NamedLists.h"

namespace lmw::money {

namespace {

// Builds three money windows and registers them by class name: a bank statement loader, a journal
// of settlements with a client, and a form that spreads one payment over unpaid invoices. The
// loader reads a file into rows, colours them, and stores them through the journal window that
// owns it, so it needs that owner to save. The settlement journal gathers its filters, lets mag
// fetch the rows, and shows them one to one, which is why grid row numbers serve as indexes into
// mag.rows. The payment form collects client, account and sum, then books after one question.
// Parsing, matching and booking are done by functions called from here; the windows keep
// selections and remembered settings.
ini::IniFile bankIni() { return ini::IniFile(fs::joinPath(globals().DirCommon, QStringLiteral("\\Bank.ini"))); }

// Asks InspDocTarget which windows show this document type and opens each of them on document nom.
// An empty target list means the type has nothing to open, so the call ends quietly.
void openDocument(QWidget* owner, int docType, int32_t nom) {
  const shell::InspOpen o = shell::InspDocTarget(docType);
  if (o.windows.empty()) return;
  // With FlagVideoS set, either of the two rights is enough; message 201 comes up only when the
  // operator has neither.
  if (globals().FlagVideoS && !shell::CurrentOperDopRight(o.right1) && !shell::CurrentOperDopRight(o.right2)) {
    ShowMessCode(201);
    return;
  }
  for (const shell::InspTarget& t : o.windows) {
    shell::WindowRequest req;
    req.className = t.className;
    req.subsystem = t.subsystem;
    req.owner = owner;
    if (o.moneyJournal) req.args = {nom};
    QObject* w = shell::windowRegistry().create(req);
    if (!w) continue;
    // Find is called by name, since the registry hands back a plain QObject. The argument list
    // must therefore match the target's signature, Find(int) for the money journal and Find(int,
    // int) for the others; a mismatch shows only at run time. It runs before the window is shown.
    if (o.moneyJournal)
      QMetaObject::invokeMethod(w, "Find", Qt::DirectConnection, Q_ARG(int, nom));
    else
      QMetaObject::invokeMethod(w, "Find", Qt::DirectConnection, Q_ARG(int, 3), Q_ARG(int, nom));
    if (t.modal)
      shell::ShowWindowModal(w);
    else
      shell::ShowWindow(w);
  }
}

// The item data is the list position plus one, not Nom(). Entries without a positive Nom() are
// skipped but still use up a position: if only list[0] and list[2] qualify, the codes are 1 and 3.
// Code 0 stands for the "(все)" entry.
void fillNamed(QComboBox* box, const TGrupNameList& list) {
  box->addItem(QStringLiteral("(все)"), 0);
  for (size_t i = 0; i < list.size(); ++i)
    if (list[i].Nom() > 0) box->addItem(list[i].Name(), int(i + 1));
  box->setCurrentIndex(0);
}

}  // namespace

// ---- the bank statement ----

TFormLoadBank::TFormLoadBank(QWidget* parent) : TFormFundament(parent) {
  setWindowTitle(QStringLiteral("Загрузка банковской выписки"));
  // Stays null when the parent is not a TFormAccount. The window then still reads and shows a
  // statement, but does not mark the rows already loaded, and ButSaveClick returns at once.
  owner = qobject_cast<TFormAccount*>(parent);
  auto* l = new QVBoxLayout(this);
  auto* g = new QGridLayout;
  EdFile = new QLineEdit;
  ButSelFile = new QPushButton(QStringLiteral("Обзор"));
  ComBoxOrg = new QComboBox;
  ComBoxSh = new QComboBox;
  ComBoxType = new QComboBox;
  ComBoxType->addItems({QStringLiteral("поступления на расчетный счет"), QStringLiteral("выплаты с расчетного счета")});
  g->addWidget(new QLabel(QStringLiteral("Файл выписки")), 0, 0);
  g->addWidget(EdFile, 0, 1);
  g->addWidget(ButSelFile, 0, 2);
  g->addWidget(new QLabel(QStringLiteral("Организация")), 1, 0);
  g->addWidget(ComBoxOrg, 1, 1);
  g->addWidget(new QLabel(QStringLiteral("Учетный счет банка")), 2, 0);
  g->addWidget(ComBoxSh, 2, 1);
  g->addWidget(new QLabel(QStringLiteral("Тип операций")), 3, 0);
  g->addWidget(ComBoxType, 3, 1);
  l->addLayout(g);
  auto* b = new QHBoxLayout;
  ButLoad = new QPushButton(QStringLiteral("Загрузить из файла"));
  ButSave = new QPushButton(QStringLiteral("Сохранить в журнале"));
  b->addWidget(ButLoad);
  b->addWidget(ButSave);
  b->addStretch();
  l->addLayout(b);
  StGList = MoneyGrid({QStringLiteral("№ ПП"), QStringLiteral("Дата"), QStringLiteral("Сумма"), QStringLiteral("ИНН"),
                       QStringLiteral("Наименование в выписке"), QStringLiteral("Наименование в программе"),
                       QStringLiteral("Назначение платежа")});
  l->addWidget(StGList, 1);
  const ini::IniFile ini = bankIni();
  EdFile->setText(ini.readString(QStringLiteral("Bank"), QStringLiteral("FileName"), globals().DirExport));
  LoadOrgCombo(ComBoxOrg);
  LoadShCombo(ComBoxSh);
  // The codes come from the previous close of the window. Where restoring them leaves a box with
  // no selection, the two checks below take its first entry, so a filled box starts with a choice.
  SetComboKod(ComBoxOrg, ini.readInteger(QStringLiteral("Bank"), QStringLiteral("OrgCode"), 0));
  SetComboKod(ComBoxSh, ini.readInteger(QStringLiteral("Bank"), QStringLiteral("ShCode"), 0));
  if (ComBoxOrg->currentIndex() < 0 && ComBoxOrg->count() > 0) ComBoxOrg->setCurrentIndex(0);
  if (ComBoxSh->currentIndex() < 0 && ComBoxSh->count() > 0) ComBoxSh->setCurrentIndex(0);
  ComBoxType->setCurrentIndex(0);
  connect(ButSelFile, &QPushButton::clicked, this, &TFormLoadBank::ButSelFileClick);
  connect(ButLoad, &QPushButton::clicked, this, &TFormLoadBank::ButLoadClick);
  connect(ButSave, &QPushButton::clicked, this, &TFormLoadBank::ButSaveClick);
  resize(900, 500);
  FormCreate();
}

// The dialog starts in the folder part of the path now in the field: "C:/bank/day.txt" starts it
// in "C:/bank", an empty field passes no folder. A cancelled dialog answers with an empty string
// and leaves the field as it was.
void TFormLoadBank::ButSelFileClick() {
  const QString cur = EdFile->text().trimmed();
  const QString f = MoneyOpenFile(this, QStringLiteral("Выбор файла выписки"),
                                  cur.isEmpty() ? QString() : QFileInfo(cur).path(),
                                  QStringLiteral("Текстовые файлы|*.txt"), 1, QString());
  if (!f.isEmpty()) EdFile->setText(f);
}

void TFormLoadBank::ButLoadClick() {
  const int32_t org = GetComboKod(ComBoxOrg);
  // The box holds organisation codes from 101 up, and AttrOrg is given the code less 100, so 101
  // becomes 1. ButSaveClick subtracts 101 instead, because SaveBankRows gets a number counted from
  // 0.
  const QString ownInn = ComBoxOrg->count() > 0 ? KlientDir().AttrOrg(org - 100).inn().trimmed() : QString();
  KlientDir().SetFlagWrite();
  // Cleared before the file is tried, so that after a failed open the grid is empty and
  // ButSaveClick cannot store rows of an earlier statement.
  rows.clear();
  const QString path = fs::resolveNoCase(fs::normalizeSeparators(EdFile->text().trimmed()));
  QFile f(path);
  if (EdFile->text().trimmed().isEmpty() || !f.open(QIODevice::ReadOnly)) {
    redraw();
    MesInfo(QStringLiteral("Отсутствует файл выписки !"));
    return;
  }
  QString err;
  int orders = 0;
  const bool payments = ComBoxType->currentIndex() == 1;
  rows = ReadBankStatement(DecodeStatement(f.readAll()), payments, ownInn, &err, &orders);
  // Marking has to come before redraw, which picks the cell colours from the rows. The account and
  // the direction take part, so changing either box after loading does not renew the marks until
  // the file is loaded again.
  if (owner) MarkLoadedBankRows(owner->j, rows, GetComboKod(ComBoxSh), payments);
  redraw();
  // A read error takes precedence over the "no orders" message, so only one of them appears. The
  // grid is already drawn by then and shows whatever rows the reader returned.
  if (!err.isEmpty())
    MesError(err);
  else if (orders == 0)
    MesInfo(QStringLiteral("В файле выписки нет платежных поручений."));
}

void TFormLoadBank::ButSaveClick() {
  if (!owner) return;
  // No own organisation: the operations go to the first one.
  const int32_t org = ComBoxOrg->count() > 0 ? GetComboKod(ComBoxOrg) - 101 : 0;
  int already = 0;
  // A result of 0 keeps the window open, and the text depends on already: above 0 the payments
  // were there before, otherwise no row had a client from the directory. A partial result adds the
  // number of skipped payments to the success message.
  if (SaveBankRows(owner->j, rows, GetComboKod(ComBoxSh), org, ComBoxType->currentIndex() == 1, &already) == 0) {
    // Nothing stored is never reported as stored; the window stays for another file.
    MesInfo(already > 0
                ? QStringLiteral("В журнал ничего не добавлено: платежи выписки уже загружены (%1).").arg(already)
                : QStringLiteral("В журнал ничего не добавлено: нет строк выписки с клиентом из справочника."));
    return;
  }
  QString t = QStringLiteral("Информация добавлена в журнал операций с деньгами.");
  if (already > 0) t += QStringLiteral("\nУже загруженные платежи не добавлены: %1.").arg(already);
  MesInfo(t);
  // Closing goes through closeEvent, which remembers the file and both codes.
  close();
}

// Writes the same three keys that the constructor reads. This happens on closing as such, so the
// choices are remembered even when nothing was loaded or stored.
void TFormLoadBank::closeEvent(QCloseEvent* e) {
  ini::IniFile ini = bankIni();
  ini.writeString(QStringLiteral("Bank"), QStringLiteral("FileName"), EdFile->text().trimmed());
  ini.writeInteger(QStringLiteral("Bank"), QStringLiteral("OrgCode"), GetComboKod(ComBoxOrg));
  ini.writeInteger(QStringLiteral("Bank"), QStringLiteral("ShCode"), GetComboKod(ComBoxSh));
  TFormFundament::closeEvent(e);
}

void TFormLoadBank::redraw() {
  StGList->setRowCount(int(rows.size()));
  for (int r = 0; r < int(rows.size()); ++r)
    for (int c = 0; c < 7; ++c) {
      auto* it = new QTableWidgetItem(BankCell(rows[size_t(r)], c));
      // A negative LocalCodeKl is tested first, so a row that is also Loaded turns yellow, not
      // grey. The table takes ownership of the items and deletes the ones they replace.
      if (rows[size_t(r)].LocalCodeKl < 0)
        it->setBackground(QColor(255, 255, 0));
      else if (rows[size_t(r)].Loaded)
        it->setBackground(QColor(192, 192, 192));
      StGList->setItem(r, c, it);
    }
}

// ---- the settlements ----

TFormMagKl::TFormMagKl(QWidget* parent) : TFormFundament(parent) {
  setWindowTitle(ModeCaption(QStringLiteral("Журнал расчетов с клиентами")));
  auto* l = new QVBoxLayout(this);
  auto* top = new QHBoxLayout;
  LabKl = new QLabel;
  ButKl = new QPushButton(QStringLiteral("Клиент"));
  ButRef = new QPushButton(QStringLiteral("Обновить"));
  ComBoxOrg = new QComboBox;
  ComBoxDoc = new QComboBox;
  ComBoxAc = new QComboBox;
  DTPicDatB = new QDateEdit;
  DTPicDatE = new QDateEdit;
  for (QDateEdit* d : {DTPicDatB, DTPicDatE}) d->setCalendarPopup(true);
  top->addWidget(ButKl);
  top->addWidget(LabKl, 1);
  top->addWidget(new QLabel(QStringLiteral("Организация")));
  top->addWidget(ComBoxOrg);
  top->addWidget(new QLabel(QStringLiteral("Тип документа")));
  top->addWidget(ComBoxDoc);
  top->addWidget(new QLabel(QStringLiteral("Тип оплаты")));
  top->addWidget(ComBoxAc);
  top->addWidget(new QLabel(QStringLiteral("Дата")));
  top->addWidget(DTPicDatB);
  top->addWidget(new QLabel(QStringLiteral("до")));
  top->addWidget(DTPicDatE);
  top->addWidget(ButRef);
  l->addLayout(top);
  StGMag = MoneyGrid(TMagKl::Heads());
  StGMag->setSelectionBehavior(QAbstractItemView::SelectRows);
  l->addWidget(StGMag, 1);
  // The client the debt window last handed on, else the workstation's default.
  const int32_t handed = shell::menuState().CurKl;
  SelKl = handed > 1000 ? handed : globals().DefKodPl;
  LabKl->setText(NameKl(SelKl, false));
  const QDate today = toQDate(MoneyToday());
  QDate b(today.year(), today.month(), 1);
  const QDate e = b.addMonths(1);
  // Early in the month the period also covers the previous month. The end date is computed first
  // and so does not move: on 5 March the period is 1 February to 1 April, on 15 March it is 1
  // March to 1 April.
  if (today.day() < 10) b = b.addMonths(-1);
  DTPicDatB->setDate(b);
  DTPicDatE->setDate(e);
  // 1000 is the code for all organisations. ButRefClick passes it on unchanged and turns the other
  // codes into numbers counted from 0.
  ComBoxOrg->addItem(QStringLiteral("(все)"), 1000);
  for (const auto& [name, code] : KlientDir().LoadOrgStrings()) ComBoxOrg->addItem(name, code);
  ComBoxOrg->setCurrentIndex(0);
  fillNamed(ComBoxDoc, namedLists().ProvNames);
  fillNamed(ComBoxAc, namedLists().ActNames);
  PMenuMagKl = new QMenu(this);
  MenuVideo = PMenuMagKl->addAction(QStringLiteral("Показать документ"), this, &TFormMagKl::MenuVideoClick);
  PMenuMagKl->addSeparator();
  MenuPlata = PMenuMagKl->addAction(QStringLiteral("Оплатить документ"), this, &TFormMagKl::MenuPlataClick);
  PMenuMagKl->addSeparator();
  MenuExportExcel = PMenuMagKl->addAction(QStringLiteral("Экспорт в Excel"), this, &TFormMagKl::MenuExportExcelClick);
  PMenuMagKl->addSeparator();
  MenuSend = PMenuMagKl->addAction(QStringLiteral("Уведомление"), this, &TFormMagKl::MenuSendClick);
  PMenuMagKl->addSeparator();
  MenuPrintCheck = PMenuMagKl->addAction(QStringLiteral("Печать чека"), this, &TFormMagKl::MenuPrintCheckClick);
  MenuInfoCheck = PMenuMagKl->addAction(QStringLiteral("Отметка о печати чека"), this, &TFormMagKl::MenuInfoCheckClick);
  // Tested each time the menu opens, so a change of FileSend takes effect without reopening the
  // window.
  connect(PMenuMagKl, &QMenu::aboutToShow, this, [this] {
    const bool on = !globals().FileSend.trimmed().isEmpty();
    MenuSend->setVisible(on);
    MenuSend->setEnabled(on);
  });
  StGMag->setContextMenuPolicy(Qt::CustomContextMenu);
  // A table reports this position in viewport coordinates, so it is mapped through the viewport;
  // mapping through the table itself would shift the menu by the size of the headers.
  connect(StGMag, &QWidget::customContextMenuRequested, this,
          [this](const QPoint& p) { PMenuMagKl->popup(StGMag->viewport()->mapToGlobal(p)); });
  connect(StGMag, &QTableWidget::cellDoubleClicked, this, [this] { MenuVideoClick(); });
  connect(ButKl, &QPushButton::clicked, this, &TFormMagKl::ButKlClick);
  connect(ButRef, &QPushButton::clicked, this, &TFormMagKl::ButRefClick);
  resize(1000, 600);
  FormCreate();
}

// The grid row can serve as an index because redraw fills the grid in the order of mag.rows. The
// range check gives -1 for no selection, and handlers that index mag.rows test for it first.
int TFormMagKl::Current() const {
  const int r = StGMag->currentRow();
  return r >= 0 && r < int(mag.rows.size()) ? r : -1;
}

// Changes only the client and the label. The rows still belong to the former client until
// ButRefClick runs, as ButKlClick does right afterwards.
void TFormMagKl::SetClient(int32_t kl) {
  SelKl = kl;
  LabKl->setText(NameKl(SelKl, false));
}

void TFormMagKl::ButKlClick() {
  if (moneyHooks().chooseClient) {
    const int32_t c = moneyHooks().chooseClient(KlientDir().GrupKl(SelKl));
    // Only codes above 1000 are taken as a client; any other answer keeps the present one. The
    // refresh below runs in both cases.
    if (c > 1000) SetClient(c);
  }
  ButRefClick();
  // Comes after the refresh, so the client's rows are already in the grid when message 217
  // appears.
  if (blackListHook() && blackListHook()(SelKl)) ShowMessCode(217);
}

void TFormMagKl::ButRefClick() {
  SettleParams p;
  p.datb = fromQDate(DTPicDatB->date());
  p.date = fromQDate(DTPicDatE->date());
  p.SelOrg = GetComboKod(ComBoxOrg);
  // Code 101 becomes 0 and 103 becomes 2, while 1000 must stay as it is to keep its meaning of all
  // organisations.
  if (p.SelOrg != 1000) p.SelOrg -= 101;
  p.SelKl = SelKl;
  p.SelDocType = GetComboKod(ComBoxDoc);
  p.SelAcType = GetComboKod(ComBoxAc);
  p.purchaseRight = operList().IsDopRight(31, false);
  mag.Refresh(p);
  redraw();
}

// Replaces all ten cells of one row, with the columns from 3 on aligned right. The row must
// already exist in the grid, as setItem does not add rows; redraw sets the row count first for
// that reason.
void TFormMagKl::redrawRow(int r) {
  for (int c = 0; c < 10; ++c) {
    auto* it = new QTableWidgetItem(mag.Cell(r, c));
    if (mag.Yellow(r)) it->setBackground(QColor(255, 255, 0));
    if (c >= 3) it->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    StGMag->setItem(r, c, it);
  }
}

void TFormMagKl::redraw() {
  StGMag->setRowCount(int(mag.rows.size()));
  for (int r = 0; r < int(mag.rows.size()); ++r) redrawRow(r);
}

void TFormMagKl::MenuVideoClick() {
  const int r = Current();
  if (r < 0) return;
  const TPstRep& row = mag.rows[size_t(r)];
  // Translates the row's DType into the type openDocument expects: 1 and 2 stay, 3 and 5 both
  // become 6. Anything else gives 0 and opens nothing.
  const int kind = row.DType == 1 ? 1 : row.DType == 2 ? 2 : (row.DType == 3 || row.DType == 5) ? 6 : 0;
  if (kind) openDocument(this, kind, row.DNom);
}

void TFormMagKl::MenuPlataClick() {
  // The list is fetched again only when PayRow reports true, so a refused payment leaves the rows
  // and the selection alone.
  if (PayRow(mag, Current())) ButRefClick();
}

void TFormMagKl::MenuExportExcelClick() { ExportGridToExcel(SnapshotOfView(*StGMag), this); }

void TFormMagKl::MenuSendClick() {
  const int r = Current();
  if (r < 0 || mag.rows[size_t(r)].DType != 3) return;
  // The operation by its number, whatever the journal's default period.
  TAccountRec rec;
  if (!FindOperation(mag.rows[size_t(r)].DNom, rec)) return;
  // The grid may be older than the stored operation. If its sum no longer equals the one in the
  // row, no notice is printed.
  if (rec.Sum() == mag.rows[size_t(r)].Sum) PrintNotice(rec);
}

void TFormMagKl::MenuPrintCheckClick() {
  const int r = Current();
  if (r < 0 || mag.rows[size_t(r)].DType != 2) return;
  const int32_t nom = mag.rows[size_t(r)].DNom;
  if (nom < 1) {
    ShowMessage({QStringLiteral("Сообщение !"), QStringLiteral("Отсутствует номер документа."), MsgIcon::Information});
    return;
  }
  PrintInvoiceReceipt(nom);
}

void TFormMagKl::MenuInfoCheckClick() {
  const int r = Current();
  if (r < 0) return;
  // Only the toggled row is drawn again, which keeps the list and its position without another
  // fetch.
  if (mag.ToggleCheck(r)) redrawRow(r);
}

// ---- the network buyer ----

TFormMultAc::TFormMultAc(QWidget* parent) : TFormFundament(parent) {
  setWindowTitle(QStringLiteral("Оплата накладных"));
  auto* g = new QGridLayout(this);
  ButKl = new QPushButton(QStringLiteral("Группа покупателей"));
  LabKl = new QLabel;
  ButSh = new QPushButton(QStringLiteral("Касса или р/счет"));
  LabSh = new QLabel;
  DTPDat = new QDateEdit(toQDate(MoneyToday()));
  EdSum = new QLineEdit(FmtNumPoint(1, 2, 0));
  CBoxCodeB = new QComboBox;
  ComBoxOrg = new QComboBox;
  const TDateTime stored =
      GlobalIni().readFloat(QStringLiteral("MultAc"), QStringLiteral("BeginDat"), 0);
  // Without a stored positive date the form starts from 1 January of the current year.
  DTPBegin = new QDateEdit(stored > 0 ? toQDate(stored) : QDate(toQDate(MoneyToday()).year(), 1, 1));
  ButRun = new QPushButton(QStringLiteral("Выполнить"));
  for (QDateEdit* d : {DTPDat, DTPBegin}) d->setCalendarPopup(true);
  int row = 0;
  // The comma operator works from left to right: the first call uses row as it is and the second
  // raises it after use, so label and field land in the same grid row.
  g->addWidget(ButKl, row, 0), g->addWidget(LabKl, row++, 1);
  g->addWidget(ButSh, row, 0), g->addWidget(LabSh, row++, 1);
  g->addWidget(new QLabel(QStringLiteral("Дата")), row, 0), g->addWidget(DTPDat, row++, 1);
  g->addWidget(new QLabel(QStringLiteral("Сумма")), row, 0), g->addWidget(EdSum, row++, 1);
  g->addWidget(new QLabel(QStringLiteral("Тип оплаты")), row, 0), g->addWidget(CBoxCodeB, row++, 1);
  g->addWidget(new QLabel(QStringLiteral("Организация")), row, 0), g->addWidget(ComBoxOrg, row++, 1);
  g->addWidget(new QLabel(QStringLiteral("Оплачивать накладные начиная с")), row, 0), g->addWidget(DTPBegin, row++, 1);
  g->addWidget(ButRun, row, 1);
  const TGrupNameList& acts = namedLists().ActNames;
  for (size_t i = 0; i < acts.size(); ++i)
    if (acts[i].Nom() > 0) CBoxCodeB->addItem(acts[i].Name(), int(i + 1));
  SetComboKod(CBoxCodeB, 1);
  if (CBoxCodeB->currentIndex() < 0 && CBoxCodeB->count() > 0) CBoxCodeB->setCurrentIndex(0);
  for (const auto& [name, code] : KlientDir().LoadOrgStrings()) ComBoxOrg->addItem(name, code);
  if (ComBoxOrg->count() == 0) ComBoxOrg->addItem(QStringLiteral("*"), 0);
  ComBoxOrg->setCurrentIndex(0);
  connect(ButKl, &QPushButton::clicked, this, &TFormMultAc::ButKlClick);
  connect(ButSh, &QPushButton::clicked, this, &TFormMultAc::ButShClick);
  connect(ButRun, &QPushButton::clicked, this, &TFormMultAc::ButRunClick);
  FormCreate();
}

// Opens the choice at the remembered client if there is one, otherwise from the start. A code
// below 101 counts as no choice and changes nothing. Codes from 101 to 1000 are treated as a
// group, which is why memo.GrKod then takes the code itself; above 1000 the client's group is
// looked up.
void TFormMultAc::ButKlClick() {
  TKlChoiceMemo& memo = MoveKlChoice();
  int32_t c = -1;
  if (memo.HasClient()) {
    if (moneyHooks().chooseClientAt) c = moneyHooks().chooseClientAt(memo.GrKod, memo.Kod);
  } else if (moneyHooks().chooseClient) {
    c = moneyHooks().chooseClient(-1);
  }
  if (c < 101) return;
  SelKl = c;
  // With marked clients the label shows "Выборка" instead of one name, because ButRunClick hands
  // the marked list to the invoice search together with SelKl.
  LabKl->setText(MarkedKlList().empty() ? NameKl(c, false) : QStringLiteral("Выборка"));
  memo.Kod = c;
  memo.GrKod = c > 1000 ? KlientDir().GrupKl(c) : c;
}

void TFormMultAc::ButShClick() {
  if (!moneyHooks().chooseAccount) return;
  const int32_t c = moneyHooks().chooseAccount();
  // Accounts are codes 0 to 100; ButRunClick tests the same range again, because SelSh starts at
  // -1.
  if (c < 0 || c > 100) return;
  SelSh = c;
  LabSh->setText(NameKl(c, false));
}

void TFormMultAc::ButRunClick() {
  double sum = 0;
  // A sum that cannot be read counts as 0 and so stops at the next check, which also requires an
  // account and a client. The form then stays open with its entries.
  if (!ReadMoney(EdSum->text(), sum)) sum = 0;
  if (SelSh < 0 || SelSh > 100 || SelKl <= 100 || sum <= 0) return;
  const TDateTime begin = fromQDate(DTPBegin->date());
  // Saved before the question, so the start date is remembered even if the operator answers no.
  GlobalIni().writeString(QStringLiteral("MultAc"), QStringLiteral("BeginDat"), QString::number(begin));
  std::vector<int32_t> marked;
  for (const QString& k : MarkedKlList()) marked.push_back(k.toInt());
  std::vector<NetPayRow> rows = NetPayInvoices(begin, NetPayClientTest(SelKl, marked));
  // The question shows the total debt of the invoices found, not the sum entered. The sum goes to
  // NetPaySpread, and what it returns is shown as the remainder.
  double total = 0;
  for (const NetPayRow& r : rows) total += r.debt();
  if (MesQuestion(QStringLiteral("Найдено %1 накладных на сумму %2 . Продолжить ?")
                      .arg(rows.size())
                      .arg(FmtNumDash(1, 2, total).trimmed()))) {
    NetPayBooking b;
    b.SelSh = SelSh;
    b.dat = fromQDate(DTPDat->date());
    b.codeB = GetComboKod(CBoxCodeB);
    // Here the organisation is the position in the box counted from 0, not the item's code; no
    // selection also gives 0.
    b.orgCode = ComBoxOrg->currentIndex() < 0 ? 0 : ComBoxOrg->currentIndex();
    const double rest = NetPaySpread(rows, sum, b);
    ShowMessage({QStringLiteral("Сообщение"),
                 QStringLiteral("Накладные оплачены. Остаток суммы ") + FmtNumDash(1, 2, rest).trimmed(),
                 MsgIcon::Information});
  }
  close();
}

// Makes the windows available by class name to code that does not include their classes. The
// requester's owner becomes the parent widget, or none if it is not a widget. For TFormLoadBank
// that owner must be the journal window, or it has nowhere to store rows.
void registerMoneyExtWindows(shell::WindowRegistry& r) {
  r.add(QStringLiteral("TFormLoadBank"), 11, [](QObject* owner, const QVariantList&) -> QObject* {
    return new TFormLoadBank(qobject_cast<QWidget*>(owner));
  });
  r.add(QStringLiteral("TFormMagKl"), 11, [](QObject* owner, const QVariantList&) -> QObject* {
    return new TFormMagKl(qobject_cast<QWidget*>(owner));
  });
  r.add(QStringLiteral("TFormMultAc"), 11, [](QObject* owner, const QVariantList&) -> QObject* {
    return new TFormMultAc(qobject_cast<QWidget*>(owner));
  });
}

}  // namespace lmw::money
