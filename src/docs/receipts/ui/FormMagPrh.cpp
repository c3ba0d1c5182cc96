/*
 * Shows the receipt journal in an editable grid, filtered by period, account, organisation, client
 * and marking. The core does the loading, saving, searching and row navigation, while the grid
 * asks it for texts and colours through callbacks. Most filter widgets are read in SetData(), so
 * changing a date or a combo has no effect until the next refresh; the client is written to the
 * core as soon as it is picked. For printing, the core's table of texts is copied into a cross
 * view of an XML report template. The find dialog knows nothing of the grid and reports each
 * search through a callback.
 */
#include "docs/receipts/ui/FormMagPrh.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>

#include "base/Dates.h"
#include "base/Globals.h"
#include "base/messages/MessageBox.h"
#include "base/SmallProcs.h"
#include "clients/KlientDir.h"
#include "clients/KlientLookups.h"
#include "clients/ui/KlientCombos.h"
#include "common/StGCollect.h"
#include "common/ui/windows/FormDuma.h"
#include "common/ui/fields/NamedListFill.h"
#include "common/ui/grids/StGGrid.h"
#include "docs/receipts/ui/FormHystoryPrh.h"
#include "docs/receipts/ui/FormPrh.h"
#include "model/clients/KlientLookup.h"
#include "platform/report/Report.h"
#include "platform/report/ui/PreviewWidget.h"
#include "platform/sys/Clock.h"
#include "shell/WindowRegistry.h"
#include "store/lock/FlatStoreLock.h"

namespace lmw {

namespace {
// A4 portrait, the heading memo and the cross view of the grid's texts.
const char kMagTemplate[] = R"(<?xml version="1.0" encoding="UTF-8"?>
<Report title="Журнал приходных накладных">
  <Page name="Page1" width="210" height="297" orientation="portrait" left="10" top="10" right="10" bottom="10">
    <Band kind="ReportTitle" name="ReportTitle1" height="8" stretch="1">
      <Memo name="Memo1" left="0" top="0" width="190" height="6" font="Arial" size="11" stretch="1" wrap="1">[DataSetZag."info"]</Memo>
    </Band>
    <Band kind="MasterData" name="MasterData1" height="10" stretch="1" split="1">
      <Cross name="Cross1" left="0" top="0" width="190" height="10" font="Arial" size="8" rowheader="0" colheader="0" totals="0"/>
    </Band>
    <Band kind="PageFooter" name="PageFooter1" height="6">
      <Memo name="Memo2" left="0" top="0" width="190" height="5" font="Arial" size="8" align="right">Страница [Page#] из [TotalPages#]</Memo>
    </Band>
  </Page>
</Report>
)";
}  // namespace

void ShowJournalFind(QWidget* parent, const std::function<void(const QString&, bool, bool)>& nextFound) {
  // The dialog stays open: each "Найти далее" goes on from the row found.
  QDialog d(parent);
  d.setWindowTitle(QStringLiteral("Поиск"));
  auto* l = new QGridLayout(&d);
  auto* text = new QLineEdit(&d);
  auto* cs = new QCheckBox(QStringLiteral("С учетом регистра"), &d);
  auto* up = new QRadioButton(QStringLiteral("Вверх"), &d);
  auto* down = new QRadioButton(QStringLiteral("Вниз"), &d);
  // The two radio buttons share a parent and so exclude each other; reading down alone is enough
  // to know the direction.
  down->setChecked(true);
  auto* next = new QPushButton(QStringLiteral("Найти далее"), &d);
  auto* cancel = new QPushButton(QStringLiteral("Отмена"), &d);
  l->addWidget(new QLabel(QStringLiteral("Образец:"), &d), 0, 0);
  l->addWidget(text, 0, 1, 1, 2);
  l->addWidget(cs, 1, 0);
  l->addWidget(up, 1, 1);
  l->addWidget(down, 1, 2);
  l->addWidget(next, 2, 1);
  l->addWidget(cancel, 2, 2);
  // The caller's function is captured by reference. That holds because exec() below does not
  // return until the dialog is closed, and the dialog dies with this call.
  QObject::connect(next, &QPushButton::clicked, &d,
                   [&next_ = nextFound, text, cs, down] { next_(text->text(), down->isChecked(), cs->isChecked()); });
  QObject::connect(cancel, &QPushButton::clicked, &d, &QDialog::reject);
  d.exec();
}

TFormMagPrh::TFormMagPrh(QWidget* parent) : TFormEditStandart(parent) {
  setObjectName(QStringLiteral("FormMagPrh"));
  setWindowTitle(ModeCaption(QStringLiteral("Журнал приходных накладных")));
  const Globals& g = globals();
  // StGEdit belongs to the base class and must already exist here, since the core is bound to it
  // by reference.
  core_ = std::make_unique<TMagPrh>(*StGEdit);
  auto* top = new QGridLayout;
  DTPBegin = new QDateEdit(this);
  DTPEnd = new QDateEdit(this);
  ComBoxSh = new QComboBox(this);
  ComBoxOrg = new QComboBox(this);
  LabKl = new QLabel(this);
  LabInfo = new QLabel(this);
  QFont bold = LabInfo->font();
  bold.setBold(true);
  LabInfo->setFont(bold);
  ButKl = new QPushButton(QStringLiteral("Клиент"), this);
  ButRef = new QPushButton(QStringLiteral("Обновить"), this);
  BitBtnPrinter = new QPushButton(QStringLiteral("Печать"), this);
  BitBtnPrinter->setToolTip(QStringLiteral("Начать печать документа на принтере"));
  CBoxMark = new QCheckBox(QStringLiteral("только документы с маркировкой"), this);
  // With marking off the box is hidden and stays unchecked, so SetData() passes OnlyMarked as
  // false.
  CBoxMark->setVisible(g.UseMark);
  top->addWidget(new QLabel(QStringLiteral("Даты с"), this), 0, 0);
  top->addWidget(DTPBegin, 0, 1);
  top->addWidget(new QLabel(QStringLiteral("по"), this), 0, 2);
  top->addWidget(DTPEnd, 0, 3);
  top->addWidget(ButKl, 0, 4);
  top->addWidget(LabKl, 0, 5);
  top->addWidget(ButRef, 0, 6);
  top->addWidget(BitBtnPrinter, 0, 7);
  top->addWidget(new QLabel(QStringLiteral("Учетный счет"), this), 1, 0);
  top->addWidget(ComBoxSh, 1, 1, 1, 3);
  top->addWidget(new QLabel(QStringLiteral("Организация"), this), 1, 4);
  top->addWidget(ComBoxOrg, 1, 5);
  top->addWidget(CBoxMark, 1, 6);
  top->addWidget(LabInfo, 1, 7);
  // The filter panel goes above what the base class has laid out. With a layout that is not a box
  // layout it would not be inserted.
  if (auto* l = qobject_cast<QBoxLayout*>(layout())) l->insertLayout(0, top);

  core_->TakeReportClient();
  // -1 in SelKl stands for all clients; other codes are shown by name.
  LabKl->setText(core_->SelKl == -1 ? QStringLiteral("Все") : NameKl(core_->SelKl, false));
  // The core picks the period and the date fields are filled from it. SetData() later reads the
  // fields back, so they must hold that period before the first load.
  core_->DefaultPeriod(sys::clock().today());
  DTPBegin->setDate(toQDate(core_->datb));
  DTPEnd->setDate(toQDate(core_->date));
  // 1000 is the item value for all organisations, and SetData() tests for exactly this number.
  ComBoxOrg->addItem(QStringLiteral("(все)"), 1000);
  for (const auto& [name, code] : KlientDir().LoadOrgStrings()) ComBoxOrg->addItem(name, code);
  LoadShCombo(ComBoxSh);
  // Inserted at the front after the accounts are loaded, so index 0, selected below, means all
  // accounts.
  ComBoxSh->insertItem(0, QStringLiteral("(все)"), -1);
  ComBoxOrg->setCurrentIndex(0);
  ComBoxSh->setCurrentIndex(0);

  const int cols = core_->ColCount();
  StGEdit->SetColCount(cols);
  // Fourteen widths for columns 0 to 13. ColCount() must not exceed that, and Headings() must give
  // at least as many captions as there are columns.
  const int w[] = {15, 50, 50, 120, 120, 70, 30, 50, 120, 50, 50, 50, 100, 100};
  const QStringList caps = TMagPrh::Headings();
  for (int c = 0; c < cols; ++c) {
    StGEdit->SetColWidth(c, w[c]);
    StGEdit->SetCells(c, 0, caps[c]);
  }
  TMagPrh* m = core_.get();
  m->onProgress = [this](int p) {
    // Created at the first progress report and kept for later loads; the core itself tells through
    // onProgressEnd when to hide it.
    if (!duma_) duma_ = new TFormDuma(this);
    if (!duma_->isVisible()) duma_->show();
    duma_->SetGProc(p);
  };
  m->onProgressEnd = [this] {
    if (duma_) duma_->hide();
  };
  StGEdit->AsStringXE = [m](TStGCollect*, int c, int r) { return m->Cell(r, c); };
  StGEdit->AsColorXE = [m](TStGCollect*, int, int r) {
    // Row() is dereferenced below, so an index outside the list has to leave here. QColor() is an
    // invalid colour and stands for no special colour.
    if (r < 0 || r >= m->Count()) return QColor();
    const TZagPrh& z = *m->Row(r);
    // Deletion takes precedence: a row both edited and marked as deleted is red, one that is only
    // edited is green.
    return z.FlagDel ? QColor(255, 0, 0) : z.FlagEdit ? QColor(0, 128, 0) : QColor();
  };
  StGEdit->AsColorBkXE = [m](TStGCollect*, int c, int r) {
    // Only the last column, 13, gets a background, and only with marking on; one of the three
    // flags is enough for it.
    if (c != 13 || !globals().UseMark || r < 0 || r >= m->Count()) return QColor();
    const TZagPrh& z = *m->Row(r);
    return z.FlagM1 || z.FlagM2 || z.FlagM3 ? QColor(176, 224, 230) : QColor();
  };
  StGEdit->OnSelectCell = [this](int acol, int arow) {
    StGEditSelectCell(acol, arow);
    // Set after the base handler, so the column's own rule decides at the end whether the cell can
    // be edited.
    FEdit = TMagPrh::Editable(acol);
  };
  StGEdit->OnDblClick = [this] { MenuVideoDocClick(); };
  PMenu01 = new QMenu(this);
  const auto item = [this](const QString& caption, const char* name, const QString& keys) {
    QAction* a = PMenu01->addAction(caption);
    a->setObjectName(QString::fromLatin1(name));
    a->setShortcut(QKeySequence(keys));
    // With this context a shortcut acts only where its action is attached and has the focus.
    // Adding the action to the grid as well as to the menu makes the keys work there, while Del
    // pressed in a date field does not delete a document.
    a->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    StGEdit->addAction(a);
    return a;
  };
  const auto nav = [this, item](const QString& caption, const char* name, const QString& keys, int kind, bool month) {
    connect(item(caption, name, keys), &QAction::triggered, this, [this, kind, month] {
      // kind is -1 for the previous, 0 for the start and 1 for the next; month selects months
      // instead of days. A negative result means there is no row to go to, and the selection
      // stays.
      const int r = core_->Navigate(StGEdit->SelInd(), kind, month);
      if (r >= 0) StGEdit->GoToInd(r);
    });
  };
  nav(QStringLiteral("Предыдущий день"), "MenuPrevDay", QStringLiteral("F10"), -1, false);
  nav(QStringLiteral("Начало дня"), "MenuBeginDay", QStringLiteral("F11"), 0, false);
  nav(QStringLiteral("Следующий день"), "MenuNextDay", QStringLiteral("F12"), 1, false);
  PMenu01->addSeparator();
  nav(QStringLiteral("Предыдущий месяц"), "MenuPrevMonth", QStringLiteral("Ctrl+F10"), -1, true);
  nav(QStringLiteral("Начало месяца"), "MenuBeginMonth", QStringLiteral("Ctrl+F11"), 0, true);
  nav(QStringLiteral("Следующий месяц"), "MenuNextMounth", QStringLiteral("Ctrl+F12"), 1, true);
  PMenu01->addSeparator();
  connect(item(QStringLiteral("Восстановить запись"), "MenuReSet", QStringLiteral("Alt+Backspace")),
          &QAction::triggered, this, [this] {
            core_->MenuReSetClick(StGEdit->SelInd());
            StGEdit->GridRefresh();
          });
  QAction* del = item(QStringLiteral("Удалить документ"), "MenuDel", QStringLiteral("Del"));
  connect(del, &QAction::triggered, this, [this] {
    core_->MenuDelClick(StGEdit->SelInd());
    StGEdit->GridRefresh();
  });
  connect(item(QStringLiteral("Очистить ячейку"), "MenuDelCell", QStringLiteral("Shift+Del")), &QAction::triggered,
          this, [this] {
            core_->MenuDelCellClick(StGEdit->SelInd(), StGEdit->Col());
            StGEdit->GridRefresh();
          });
  PMenu01->addSeparator();
  connect(item(QStringLiteral("Показать документ"), "MenuVideoDoc", QStringLiteral("Ctrl+V")), &QAction::triggered,
          this, [this] { MenuVideoDocClick(); });
  connect(item(QStringLiteral("Поиск"), "MenuFind", QStringLiteral("Ctrl+F")), &QAction::triggered, this,
          [this] { MenuFindClick(); });
  StGEdit->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(StGEdit, &QWidget::customContextMenuRequested, this, [this, del](const QPoint& p) {
    const int r = StGEdit->SelInd();
    // The bounds are checked before Row(r) is dereferenced. Deletion is enabled just for an
    // existing row whose f1() is false, and this is worked out as the menu opens.
    del->setEnabled(r >= 0 && r < core_->Count() && !core_->Row(r)->Rec.f1());
    // The signal of a scroll area gives the point in viewport coordinates, so it is mapped from
    // the viewport and not from the grid, which would shift the menu.
    PMenu01->popup(StGEdit->viewport()->mapToGlobal(p));
  });
  connect(ButRef, &QPushButton::clicked, this, [this] { ButRefClick(); });
  connect(CBoxMark, &QCheckBox::clicked, this, [this] { ButRefClick(); });
  connect(ButKl, &QPushButton::clicked, this, [this] { ButKlClick(); });
  connect(BitBtnPrinter, &QPushButton::clicked, this, [this] { BitBtnPrinterClick(); });
  FormCreate();
}

TFormMagPrh::~TFormMagPrh() = default;

void TFormMagPrh::SetData() {
  core_->datb = fromQDate(DTPBegin->date());
  core_->date = fromQDate(DTPEnd->date());
  const int32_t org = ComBoxOrg->currentData().toInt();
  // Organisation items carry the core's number plus 101: item value 103 becomes 2. The value for
  // all, 1000, must pass unchanged, or it would arrive as 899.
  core_->SelOrg = org == 1000 ? 1000 : org - 101;
  core_->SelSh = GetComboKod(ComBoxSh);
  core_->OnlyMarked = CBoxMark->isChecked();
  core_->SetData();
  // LabInfo is read after the core's SetData(), so the text shown belongs to the rows just loaded.
  LabInfo->setText(core_->LabInfo);
  StGEdit->GridRefresh();
}

void TFormMagPrh::SaveData() { core_->SaveData(); }

void TFormMagPrh::InGrid(int acol, int arow) {
  core_->InGrid(acol, arow, GEditText());
  // The whole grid is redrawn, not just the edited row.
  StGEdit->GridRefresh();
}

// The text is taken from column 1, whichever column is current; MenuFindClick() searches the
// current column instead.
QString TFormMagPrh::StrFind(int ind) { return core_->Cell(ind, 1); }

// The button, the marking box and the client choice all refresh through this method, and so
// through the base class's SaveAndReload() rather than straight through SetData().
void TFormMagPrh::ButRefClick() { SaveAndReload(); }

void TFormMagPrh::ButKlClick() {
  const int32_t sel = core_->SelKl;
  // The group is looked up just for codes above 1000 and stays -1 when there is no client source.
  const int32_t gr = sel > 1000 && klientSource() ? klientSource()->GrupKl(sel) : -1;
  // The picker opens near the present choice. With SelKl 1500 in group 7 the call is (2, 7); with
  // SelKl -1, or another code up to 1000, it is (3, -1).
  const int32_t k = klientPicker() ? klientPicker()(sel <= 1000 ? 3 : 2, sel <= 1000 ? -1 : gr) : -1;
  // A negative result, also given when no picker is installed, leaves the filter and the journal
  // as they were.
  if (k < 0) return;
  core_->SelKl = k;
  LabKl->setText(NameKl(k, false));
  ButRefClick();
}

void TFormMagPrh::MenuVideoDocClick() {
  const int r = StGEdit->SelInd();
  if (r < 0 || r >= core_->Count()) return;
  const int32_t n = core_->Row(r)->Rec.n();
  const Globals& g = globals();
  // With either receipt variant on, the document opens through the window registry and this method
  // returns at once; otherwise the plain editor runs modally below.
  if (g.FlagUseFastOpt || g.FlagUseUkrPr) {
    OpenReceipt(n, nullptr);
    return;
  }
  TFormPrh w(this);
  // The editor lives on the stack. With delete-on-close left on, Qt would call delete on an object
  // that was not allocated with new.
  w.setAttribute(Qt::WA_DeleteOnClose, false);
  // The document is found first and the grids are refreshed from it before the window is shown.
  w.Prh().Find(3, n);
  w.RefreshGrids();
  w.ShowModal();
}

void TFormMagPrh::MenuFindClick() {
  ShowJournalFind(this, [this](const QString& text, bool down, bool matchCase) {
    // The start row is read at each press. GoToInd() has moved the selection to the last match,
    // which is how the next search goes on from there; a negative result leaves it in place.
    const int r = core_->FindRow(StGEdit->Col(), text, StGEdit->SelInd(), down, matchCase);
    if (r >= 0) StGEdit->GoToInd(r);
  });
}

std::unique_ptr<report::Report> TFormMagPrh::FRPrintMag() {
  auto r = std::make_unique<report::Report>();
  r->loadFromXml(QByteArray(kMagTemplate));
  const QString info = core_->PrintInfo(DateToShortStr(fromQDate(DTPBegin->date())),
                                        DateToShortStr(fromQDate(DTPEnd->date())), ComBoxSh->currentText(),
                                        ComBoxOrg->currentText());
  // A data set of one record that answers a request for any field with the heading text, which is
  // how [DataSetZag."info"] in the template is filled. The text is captured by value because the
  // report outlives this method.
  r->addDataSet({QStringLiteral("DataSetZag"), 1, [info](int, const QString&, QVariant& v) { v = info; }});
  // The table is copied into the handler for the same reason: the handler belongs to the returned
  // report, not to this call.
  const std::vector<QStringList> table = core_->PrintTable();
  r->onBeforePrint = [table](report::Object& o) {
    // The handler is called for report objects of other kinds too; memos and bands are left alone.
    if (o.kind != report::ObjectKind::Cross || !o.cross) return;
    // The cross view counts from 1, the table from 0: table[0][2] becomes row 1, column 3. Rows
    // may differ in length, as each is read to its own end.
    for (size_t row = 0; row < table.size(); ++row)
      for (int c = 0; c < table[row].size(); ++c) o.cross->addValue(int(row) + 1, c + 1, table[row][c]);
  };
  // The data set and the handler must be in place by now, since preparing the report is what uses
  // them.
  if (!r->prepare()) {
    ShowMessage({QStringLiteral("Ошибка !"), r->lastError(), MsgIcon::Error});
    return nullptr;
  }
  return r;
}

void TFormMagPrh::BitBtnPrinterClick() {
  auto r = FRPrintMag();
  // A null report has already shown its error in FRPrintMag(), so nothing more is said here.
  if (r) report::showPreviewDialog(this, r.get(), windowTitle());
}

void registerMagPrhWindows(shell::WindowRegistry& r) {
  r.add(QStringLiteral("TFormMagPrh"), 10, [](QObject* owner, const QVariantList&) -> QObject* {
    return new TFormMagPrh(qobject_cast<QWidget*>(owner));
  });
}

}  // namespace lmw
