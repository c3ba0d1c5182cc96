/*
 * Shows the sales panel of one day, rebuilds it on request, exports and mails it, and can do the
 * whole job unattended. The options go from Rep.O into the controls at creation, and ControlsToRep
 * takes them back before a build, a mailing and the saving on close. build() is the common path of
 * the refresh button and the unattended run: it asks the storage side, runs the report and draws
 * the grid. An unattended window works and closes within its constructor and leaves the result in
 * exitCode_.
 */
#include "reports/dashboards/ui/FormDashBoard.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QStyle>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include "base/dates/DateTime.h"
#include "base/dates/FormatSettings.h"
#include "base/messages/MessageCatalog.h"
#include "common/office/SendMail.h"
#include "common/ui/grids/GridExport.h"
#include "common/ui/windows/FormSendMail.h"
#include "platform/sys/Clock.h"
#include "reports/dashboards/DashboardStorage.h"
#include "reports/dashboards/ui/DashGrid.h"
#include "reports/framework/RepGrid.h"
#include "reports/sales/ui/SalesControls.h"

namespace lmw::reports {

namespace {
const QString kKey = QStringLiteral("DASHBOARD");
}  // namespace

TFormDashBoard::TFormDashBoard(QWidget* owner, bool NewFlagAuto) : TFormFundament(owner), FlagAuto(NewFlagAuto) {
  setObjectName(QStringLiteral("FormDashBoard"));
  setWindowTitle(QStringLiteral("Панель управления продажами (1)"));
  auto* top = new QHBoxLayout;
  top->addWidget(new QLabel(QStringLiteral("Дата"), this));
  top->addWidget(DTPSel = named(new QDateEdit(this), "DTPSel"));
  DTPSel->setCalendarPopup(true);
  DTPSel->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
  DTPSel->setLocale(DateLocale());
  top->addWidget(ButRef = named(new QPushButton(QStringLiteral("Обновить"), this), "ButRef"));
  top->addWidget(EdMail = named(new QLineEdit(this), "EdMail"));
  top->addWidget(SButSend = named(new QToolButton(this), "SButSend"));
  SButSend->setIcon(style()->standardIcon(QStyle::SP_ArrowRight));
  SButSend->setToolTip(QStringLiteral("Отправить"));
  top->addWidget(CBoxBonus = named(new QCheckBox(QStringLiteral("уменьшить продажи на сумму бонусов"), this), "CBoxBonus"));
  top->addWidget(EdBonus = named(new QLineEdit(QStringLiteral("8"), this), "EdBonus"));
  EdBonus->setMaximumWidth(50);
  top->addWidget(CBoxDB = named(new QCheckBox(QStringLiteral("добавить исходные данные"), this), "CBoxDB"));
  top->addStretch();
  SGRep = named(new QTableWidget(this), "SGRep");
  PMenuG = GridPopup(SGRep, [this] { MenuExpotExcelClick(); }, [this] { MenuExpotCalcClick(); });
  auto* box = new QVBoxLayout(this);
  box->addLayout(top);
  box->addWidget(SGRep, 1);
  resize(1000, 600);
  connect(ButRef, &QPushButton::clicked, this, &TFormDashBoard::ButRefClick);
  connect(SButSend, &QToolButton::clicked, this, &TFormDashBoard::SButSendClick);
  // Comes last, since FormCreate fills the controls made above and may run the whole job.
  FormCreate();
}

void TFormDashBoard::FormCreate() {
  TFormFundament::FormCreate();
  Rep.FlagAuto = FlagAuto;
  Rep.LoadOptions();
  EdMail->setText(Rep.O.Mail);
  CBoxBonus->setChecked(Rep.O.FlagBonus);
  EdBonus->setText(Rep.O.CenBonus);
  CBoxDB->setChecked(Rep.O.FlagDB);
  DTPSel->setDate(sys::clock().today());
  Rep.InitGrid();
  ShowRepGrid(SGRep, Rep.Grid);
  // runAuto takes its conditions from the controls, through build() and ControlsToRep, so they
  // must be filled before this point even when nobody sees them.
  if (FlagAuto) {
    runAuto();
    close();
  }
}

void TFormDashBoard::ControlsToRep() {
  Rep.D = DTPSel->date();
  Rep.O.Mail = EdMail->text();
  Rep.O.FlagBonus = CBoxBonus->isChecked();
  Rep.O.CenBonus = EdBonus->text();
  Rep.O.FlagDB = CBoxDB->isChecked();
  // Unattended the callback is an empty std::function; calling an empty one throws, so it has to
  // be tested before use.
  Rep.progress = FlagAuto ? std::function<void(int, int)>() : RunProgress(this);
}

bool TFormDashBoard::build() {
  ControlsToRep();
  QString why;
  // Asked before RunRep, so a refusal comes as information with its reason and the grid keeps what
  // it showed.
  if (!dashboardStorage().PanelReadsDataFolder(why)) {
    TellNotBuilt(FlagAuto, kKey, why, false);
    return false;
  }
  try {
    Rep.RunRep();
  } catch (const std::exception& e) {
    const QString text = QStringLiteral("Панель не построена: ") + QString::fromUtf8(e.what());
    TellNotBuilt(FlagAuto, kKey, text, true);
    return false;
  }
  ShowRepGrid(SGRep, Rep.Grid);
  // The panel itself is built here and only the bonuses are missing. An operator is told and keeps
  // the panel; unattended the answer is false, so runAuto does not mail sales that were not
  // reduced.
  if (!Rep.BonusError.isEmpty()) {
    const QString text = QStringLiteral("Бонусы не прочитаны, продажи не уменьшены: ") + Rep.BonusError;
    if (FlagAuto) {
      LogJobLine(kKey, text);
      return false;
    }
    MesInfo(text);
  }
  return true;
}

void TFormDashBoard::runAuto() {
  // Failure is the starting value and 0 is set on the last line only, so each early return leaves
  // 1.
  exitCode_ = 1;
  if (!build()) return;
  try {
    Rep.WriteReportFiles();
    if (Rep.SendMailAuto() != MailOutcome::Sent) {
      LogJobLine(kKey, QStringLiteral("почта не отправлена: нет связи с сервером"));
      return;
    }
  } catch (const MailError& e) {
    LogJobLine(kKey, QStringLiteral("почта не отправлена: ") + e.text());
    return;
  } catch (const std::exception& e) {
    LogJobLine(kKey, QString::fromUtf8(e.what()));
    return;
  }
  exitCode_ = 0;
}

void TFormDashBoard::ButRefClick() { build(); }

void TFormDashBoard::SButSendClick() { SendRep(); }

void TFormDashBoard::SendRep() {
  ControlsToRep();
  try {
    Rep.WriteReportFiles();
  } catch (const std::exception& e) {
    MesError(QString::fromUtf8(e.what()));
    return;
  }
  // The dialog deletes itself on closing, so it is made with new and must not be touched after
  // exec().
  auto* mail = new TFormSendMail(this);
  mail->setAttribute(Qt::WA_DeleteOnClose);
  const QStringList f = Rep.MailFiles();
  // MailFiles has to give at least two names; a third is optional and goes as an empty string when
  // absent.
  mail->SetFile(f[0], f[1], f.size() > 2 ? f[2] : QString(), windowTitle(), EdMail->text().trimmed());
  mail->exec();
}

void TFormDashBoard::MenuExpotExcelClick() { LastExport = ExportPanelGrid(this, Rep.Grid, false); }

void TFormDashBoard::MenuExpotCalcClick() { LastExport = ExportPanelGrid(this, Rep.Grid, true); }

void TFormDashBoard::FormClose() {
  // An unattended run leaves the saved options alone. Otherwise the controls are read afresh, so
  // changes made since the last build are saved too.
  if (FlagAuto) return;
  ControlsToRep();
  Rep.SaveOptions();
}

void TFormDashBoard::closeEvent(QCloseEvent* e) {
  FormClose();
  TFormFundament::closeEvent(e);
}

}  // namespace lmw::reports
