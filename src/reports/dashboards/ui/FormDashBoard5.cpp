/*
 * Works out personal discounts, puts them into a mailing journal and sends the offers by SMS, on
 * three tabs. A calculation fills Rep.Grid, ButInsertAllClick hands its selection to the journal,
 * and the second tab shows and sends what Rep.Journal holds. Both ways of sending first copy the
 * settings tab into Rep.S and afterwards reload the journal. Row 0 of the journal table holds the
 * headings, so the table's rows run one ahead of the indexes in Rep.Journal.
 */
#include "reports/dashboards/ui/FormDashBoard5.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

#include "base/messages/MessageCatalog.h"
#include "base/dates/FormatSettings.h"
#include "base/text/StrUtils.h"
#include "common/ui/grids/GridExport.h"
#include "platform/sys/Clock.h"
#include "platform/sys/SecretBox.h"
#include "reports/dashboards/DashBoard3.h"
#include "reports/dashboards/DashboardStorage.h"
#include "reports/dashboards/ui/DashGrid.h"
#include "reports/framework/RepGrid.h"
#include "reports/sales/ui/SalesControls.h"

namespace lmw::reports {

TFormDashBoard5::TFormDashBoard5(QWidget* owner, bool NewFlagAuto) : TFormFundament(owner), FlagAuto(NewFlagAuto) {
  setObjectName(QStringLiteral("FormDashBoard5"));
  setWindowTitle(QStringLiteral("Персональные скидки для покупателей"));
  PControl = named(new QTabWidget(this), "PControl");

  TabSheet1 = named(new QWidget(PControl), "TabSheet1");
  auto* top = new QHBoxLayout;
  top->addWidget(new QLabel(QStringLiteral("Дата"), TabSheet1));
  top->addWidget(DTPSel = named(new QDateEdit(TabSheet1), "DTPSel"));
  DTPSel->setCalendarPopup(true);
  DTPSel->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
  DTPSel->setLocale(DateLocale());
  top->addWidget(ButRef = named(new QPushButton(QStringLiteral("Обновить"), TabSheet1), "ButRef"));
  top->addWidget(ButInsertAll = named(new QPushButton(QStringLiteral("Добавить все в журнал рассылки"), TabSheet1),
                                      "ButInsertAll"));
  top->addStretch();
  SGRep = named(new QTableWidget(TabSheet1), "SGRep");
  PMenuG = GridPopup(SGRep, [this] { MenuExpotExcelClick(); }, [this] { MenuExpotCalcClick(); });
  auto* b1 = new QVBoxLayout(TabSheet1);
  b1->addLayout(top);
  b1->addWidget(SGRep, 1);
  PControl->addTab(TabSheet1, QStringLiteral("Расчет скидок"));

  TabSheet2 = named(new QWidget(PControl), "TabSheet2");
  auto* top2 = new QHBoxLayout;
  top2->addWidget(ButRefMag = named(new QPushButton(QStringLiteral("Обновить"), TabSheet2), "ButRefMag"));
  top2->addWidget(ButSendAll = named(new QPushButton(QStringLiteral("Отправить все SMS"), TabSheet2), "ButSendAll"));
  top2->addWidget(ButSendOne = named(new QPushButton(QStringLiteral("Отправить одно SMS"), TabSheet2), "ButSendOne"));
  top2->addWidget(CBoxError = named(new QCheckBox(QStringLiteral("игнорировать ошибки"), TabSheet2), "CBoxError"));
  top2->addStretch();
  StGMag = named(new QTableWidget(TabSheet2), "StGMag");
  StGMag->setSelectionBehavior(QAbstractItemView::SelectRows);
  auto* b2 = new QVBoxLayout(TabSheet2);
  b2->addLayout(top2);
  b2->addWidget(StGMag, 1);
  PControl->addTab(TabSheet2, QStringLiteral("Журнал рассылки"));

  TabSheet3 = named(new QWidget(PControl), "TabSheet3");
  auto* form = new QFormLayout;
  form->addRow(QStringLiteral("Текст сообщения"), EdMes = named(new QLineEdit(TabSheet3), "EdMes"));
  form->addRow(QStringLiteral("Сервер"), EdServer = named(new QLineEdit(TabSheet3), "EdServer"));
  form->addRow(QStringLiteral("Пользователь"), EdUser = named(new QLineEdit(TabSheet3), "EdUser"));
  form->addRow(QStringLiteral("Пароль"), EdPass = named(new QLineEdit(TabSheet3), "EdPass"));
  EdPass->setEchoMode(QLineEdit::Password);
  auto* b3 = new QVBoxLayout(TabSheet3);
  b3->addLayout(form);
  b3->addWidget(ButSave = named(new QPushButton(QStringLiteral("Сохранить настройки"), TabSheet3), "ButSave"), 0,
                Qt::AlignLeft);
  b3->addStretch();
  PControl->addTab(TabSheet3, QStringLiteral("Настройки"));

  auto* box = new QVBoxLayout(this);
  box->addWidget(PControl);
  resize(1100, 600);
  connect(ButRef, &QPushButton::clicked, this, &TFormDashBoard5::ButRefClick);
  connect(ButInsertAll, &QPushButton::clicked, this, &TFormDashBoard5::ButInsertAllClick);
  connect(ButRefMag, &QPushButton::clicked, this, &TFormDashBoard5::ButRefMagClick);
  connect(ButSendAll, &QPushButton::clicked, this, &TFormDashBoard5::ButSendAllClick);
  connect(ButSendOne, &QPushButton::clicked, this, &TFormDashBoard5::ButSendOneClick);
  connect(ButSave, &QPushButton::clicked, this, &TFormDashBoard5::ButSaveClick);
  // All three tabs must be complete here, because FormCreate fills both tables and the settings
  // fields.
  FormCreate();
}

void TFormDashBoard5::FormCreate() {
  TFormFundament::FormCreate();
  Rep.FlagAuto = FlagAuto;
  Rep.InitGrid();
  ShowRepGrid(SGRep, Rep.Grid);
  DTPSel->setDate(sys::clock().today());
  PControl->setCurrentWidget(TabSheet1);
  // LoadJournal is not called here: the table is drawn from Rep as it stands, and ButRefMagClick
  // does the reading.
  ShowRepGrid(StGMag, Rep.JournalGrid());
  Rep.LoadSettings();
  EdMes->setText(Rep.S.Mes);
  EdServer->setText(Rep.S.Server);
  EdUser->setText(Rep.S.User);
  EdPass->setText(Rep.S.Pass);
}

void TFormDashBoard5::ButRefClick() {
  QString why;
  // A refusal returns before Rep is touched, so the last calculation stays on screen.
  if (!dashboardStorage().ReadsStoreFiles(why)) {
    MesInfo(why);
    return;
  }
  Rep.D = DTPSel->date();
  Rep.progress = FlagAuto ? std::function<void(int, int)>() : RunProgress(this);
  try {
    Rep.CalcDiscounts();
  } catch (const std::exception& e) {
    // The grid goes back to its starting state, so that a calculation broken off halfway is not
    // left on screen as a result.
    Rep.InitGrid();
    ShowRepGrid(SGRep, Rep.Grid);
    MesError(QStringLiteral("Расчет не выполнен: ") + QString::fromUtf8(e.what()));
    return;
  }
  ShowRepGrid(SGRep, Rep.Grid);
}

void TFormDashBoard5::ButInsertAllClick() {
  // Part of the offers may be stored while others fail, so the error message gives both the failed
  // buyers and the number stored.
  const TDashBoard5::Added a = Rep.AddSelectionToJournal();
  // An offer the showcase refused is named, never passed over as stored.
  if (a.failed.isEmpty()) MesInfo(QStringLiteral("Операция успешно завершена"));
  else
    MesError(QStringLiteral("Не сохранены в журнале рассылки предложения покупателям:\n") + a.failed.join('\n') +
             QStringLiteral("\nСохранено: %1.").arg(a.stored));
}

void TFormDashBoard5::ButRefMagClick() {
  QString why;
  // A failed reading is told and the table is still redrawn, so it matches what Rep.Journal holds
  // after the attempt.
  if (!Rep.LoadJournal(why)) MesError(QStringLiteral("Журнал рассылки не прочитан: ") + why);
  ShowRepGrid(StGMag, Rep.JournalGrid());
}

// Changes Rep.S only. Sending therefore works with the values on screen, saved or not;
// ButSaveClick alone goes on to SaveSettings.
void TFormDashBoard5::toSettings() {
  Rep.S.Mes = EdMes->text();
  Rep.S.Server = EdServer->text();
  Rep.S.User = EdUser->text();
  Rep.S.Pass = EdPass->text();
}

namespace {
// The message is already out while its mark is missing from the journal, so the operator gets the
// buyer's name and code to tell which offer it was.
void tellUnstored(const TRecLogDiscount& r) {
  MesError(QStringLiteral("SMS отправлено, но отметка об отправке не сохранена в журнале: ") + r.NameKl +
           QStringLiteral(" [") + QString::number(r.CodeKl) + QLatin1Char(']'));
}
}  // namespace

void TFormDashBoard5::ButSendAllClick() {
  toSettings();
  {
    // The block ends the life of the progress callback before the journal is reloaded below.
    const auto progress = RunProgress(this);
    const int n = int(Rep.Journal.size());
    for (int i = 0; i < n; ++i) {
      // The share counts the offers already passed: at the fourth of 8, i is 3 and 3 * 100 / 8
      // gives 37.
      if (progress) progress(1, n > 0 ? i * 100 / n : 0);
      TRecLogDiscount& r = Rep.Journal[size_t(i)];
      // Offers already marked as sent and those without a valid phone are passed over without a
      // message, so a repeated run tries only what is left.
      if (r.FlagSend || !TDashBoard5::IsValidPhone(r.TelKl)) continue;
      const TDashBoard5::SmsOutcome o = Rep.SendSms(r);
      // A mark that could not be stored is told but does not stop the run; only a failed sending
      // can.
      if (o.sent && !o.stored) tellUnstored(r);
      if (!o.sent) {
        MesInfo(o.reply);
        // With the box unchecked the first failure ends the run. Checked, the reply to each
        // failure is shown and the next offer is tried.
        if (!CBoxError->isChecked()) {
          MesInfo(QStringLiteral("Ошибка при отправке сообщений."));
          break;
        }
      }
    }
    // Reached after a break as well, so the progress gets its last call either way.
    if (progress) progress(-1, 0);
  }
  ButRefMagClick();
}

int TFormDashBoard5::currentOffer() const {
  const int row = StGMag->currentRow();
  // Table row 1 is offer 0, so with 5 offers row 5 gives 4. The heading row, no current row (-1)
  // or a row past the end gives the first offer, and an empty journal gives -1.
  return row >= 1 && row <= int(Rep.Journal.size()) ? row - 1 : (Rep.Journal.empty() ? -1 : 0);
}

void TFormDashBoard5::ButSendOneClick() {
  if (Rep.Journal.empty()) return;
  toSettings();
  const int i = currentOffer();
  if (i < 0) return;
  // r refers into Rep.Journal, so it must not be used after ButRefMagClick, which loads the
  // journal again.
  TRecLogDiscount& r = Rep.Journal[size_t(i)];
  const TDashBoard5::SmsOutcome o = Rep.SendSms(r);
  if (!o.sent) MesInfo(o.reply);
  else if (!o.stored) tellUnstored(r);
  ButRefMagClick();
}

void TFormDashBoard5::ButSaveClick() {
  toSettings();
  try {
    // If the password cannot be encrypted the error is shown and the window stays usable, with the
    // typed values still in Rep.S.
    Rep.SaveSettings();
  } catch (const sys::SecretError& e) {
    MesError(QStringLiteral("Настройки не сохранены: пароль не зашифрован: ") + e.text());
  }
}

// Both exports take the discount calculation, not the journal: the popup menu belongs to SGRep.
void TFormDashBoard5::MenuExpotExcelClick() { LastExport = ExportPanelGrid(this, Rep.Grid, false); }

void TFormDashBoard5::MenuExpotCalcClick() { LastExport = ExportPanelGrid(this, Rep.Grid, true); }

}  // namespace lmw::reports
