/*
 * Runs the sales panel (3) and the price recommendations through one window class; the two differ
 * in report, object name, caption and log key. Each derived class owns its report, and
 * TFormDashPanel works on it through a reference. calc() asks the storage side, calculates and
 * draws the coloured grid, for the refresh button and the unattended run alike. The unattended run
 * then mails the whole set, after it the clusters' letters, and leaves its result in exitCode_.
 */
#include "reports/dashboards/ui/FormDashBoard3.h"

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
#include <QColor>
#include <QFont>

#include "base/messages/MessageCatalog.h"
#include "base/dates/FormatSettings.h"
#include "common/office/SendMail.h"
#include "common/ui/windows/FormSendMail.h"
#include "common/ui/grids/GridExport.h"
#include "platform/sys/Clock.h"
#include "reports/dashboards/DashboardStorage.h"
#include "reports/dashboards/ui/DashGrid.h"
#include "reports/framework/RepGrid.h"
#include "reports/sales/ui/SalesControls.h"

namespace lmw::reports {

// rep is a member of the derived class and is not constructed yet while this runs, so it may be
// bound here but not used. That is why FormCreate is left to the derived constructors.
TFormDashPanel::TFormDashPanel(QWidget* owner, bool NewFlagAuto, TDashPanel& rep, const char* name,
                               const QString& caption, const QString& key)
    : TFormFundament(owner), FlagAuto(NewFlagAuto), Rep(rep), key_(key) {
  setObjectName(QString::fromLatin1(name));
  setWindowTitle(caption);
  auto* top = new QHBoxLayout;
  top->addWidget(new QLabel(QStringLiteral("Дата"), this));
  top->addWidget(DTPSel = named(new QDateEdit(this), "DTPSel"));
  DTPSel->setCalendarPopup(true);
  DTPSel->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
  DTPSel->setLocale(DateLocale());
  top->addWidget(ButRef = named(new QPushButton(QStringLiteral("Обновить"), this), "ButRef"));
  top->addWidget(EdMail = named(new QLineEdit(this), "EdMail"), 1);
  top->addWidget(SButSend = named(new QToolButton(this), "SButSend"));
  SButSend->setIcon(style()->standardIcon(QStyle::SP_ArrowRight));
  SButSend->setToolTip(QStringLiteral("Отправить"));
  SGRep = named(new QTableWidget(this), "SGRep");
  PMenuG = GridPopup(SGRep, [this] { MenuExpotExcelClick(); }, [this] { MenuExpotCalcClick(); });
  auto* box = new QVBoxLayout(this);
  box->addLayout(top);
  box->addWidget(SGRep, 1);
  resize(1000, 600);
  connect(ButRef, &QPushButton::clicked, this, &TFormDashPanel::ButRefClick);
  connect(SButSend, &QToolButton::clicked, this, &TFormDashPanel::SButSendClick);
}

void TFormDashPanel::FormCreate() {
  TFormFundament::FormCreate();
  Rep.FlagAuto = FlagAuto;
  Rep.LoadMail();
  EdMail->setText(Rep.Mail);
  DTPSel->setDate(sys::clock().today());
  Rep.InitGrid();
  ShowRepGrid(SGRep, Rep.Grid);
  // The date is set by now, and calc() reads it from the control.
  if (FlagAuto) {
    runAuto();
    close();
  }
}

namespace {
// The rows in the colours of their page; titles bold.
void colourRows(QTableWidget* grid, const std::vector<char>& kinds) {
  // kinds may be shorter or longer than the table; rows past the shorter of the two stay as they
  // are.
  for (int r = 0; r < grid->rowCount() && r < int(kinds.size()); ++r) {
    if (!kinds[size_t(r)]) continue;
    for (int c = 0; c < grid->columnCount(); ++c) {
      QTableWidgetItem* it = grid->item(r, c);
      if (!it) continue;
      // A zero kind was skipped above. 'T' gets a bold font and no colour, 'G' a green background
      // and any other value an orange-red one.
      if (kinds[size_t(r)] == 'T') {
        QFont f = it->font();
        f.setBold(true);
        it->setFont(f);
      } else {
        it->setBackground(kinds[size_t(r)] == 'G' ? QColor(0x00, 0xFF, 0x7F) : QColor(0xFF, 0x45, 0x00));
      }
    }
  }
}
}  // namespace

void TFormDashPanel::showGrid(const RepGrid& g) {
  ShowRepGrid(SGRep, g);
  // Has to follow ShowRepGrid, which replaces the items and with them the earlier fonts and
  // colours.
  colourRows(SGRep, Rep.RowKinds);
}

bool TFormDashPanel::calc() {
  Rep.D = DTPSel->date();
  Rep.progress = FlagAuto ? std::function<void(int, int)>() : RunProgress(this);
  QString why;
  if (!dashboardStorage().ReadsStoreFiles(why)) {
    TellNotBuilt(FlagAuto, key_, why, false);
    return false;
  }
  try {
    Rep.Calc();
  } catch (const std::exception& e) {
    // Redrawn on failure too, so the window shows what Rep holds now and not the table of the
    // previous calculation.
    showGrid(Rep.Grid);
    const QString text = QStringLiteral("Панель не построена: ") + QString::fromUtf8(e.what());
    TellNotBuilt(FlagAuto, key_, text, true);
    return false;
  }
  showGrid(Rep.Grid);
  return true;
}

void TFormDashPanel::runAuto() {
  // Stays 1 on each early return below; 0 is set only after all the letters asked for have gone.
  exitCode_ = 1;
  if (!calc()) return;
  Rep.Mail = EdMail->text();
  // The whole set first; a failure there ends the run before the clusters'.
  if (Rep.Mail.trimmed().isEmpty()) {
    // Missing common recipients do not fail the run: it goes on to the clusters' letters and can
    // still end with 0.
    LogJobLine(key_, QStringLiteral("не указаны адреса для всех страниц, общее письмо не отправлено"));
  } else {
    try {
      if (Rep.MailReport() != MailOutcome::Sent) {
        LogJobLine(key_, QStringLiteral("почта не отправлена: нет связи с почтовым сервером"));
        return;
      }
    } catch (const MailError& e) {
      LogJobLine(key_, QStringLiteral("почта не отправлена: ") + e.text());
      return;
    }
  }
  QStringList failed;
  const int sent = Rep.MailReportByCluster(failed);
  // All failed letters are logged before the return, so one does not hide the next. A single
  // failure keeps the code at 1 even if other letters went out.
  for (const QString& f : failed) LogJobLine(key_, QStringLiteral("почта не отправлена: ") + f);
  if (!failed.isEmpty()) return;
  LogJobLine(key_, QStringLiteral("страниц: %1, писем по кластерам: %2").arg(Rep.ListFiles.size()).arg(sent));
  exitCode_ = 0;
}

void TFormDashPanel::ButRefClick() { calc(); }

void TFormDashPanel::SButSendClick() { SendReport(); }

void TFormDashPanel::SendReport() {
  auto* mail = new TFormSendMail(this);
  // The dialog frees itself once closed, so mail is not to be used after exec().
  mail->setAttribute(Qt::WA_DeleteOnClose);
  mail->SetFile(Rep.ListFiles, windowTitle(), EdMail->text().trimmed());
  mail->exec();
}

void TFormDashPanel::MenuExpotExcelClick() { LastExport = ExportPanelGrid(this, Rep.Grid, false); }

void TFormDashPanel::MenuExpotCalcClick() { LastExport = ExportPanelGrid(this, Rep.Grid, true); }

void TFormDashPanel::FormClose() {
  // The recipients are stored once, however many close events arrive; a later one would find
  // ListFiles already emptied.
  if (closed_) return;
  closed_ = true;
  Rep.Mail = EdMail->text();
  Rep.SaveMail();
  Rep.ListFiles.clear();
}

void TFormDashPanel::closeEvent(QCloseEvent* e) {
  FormClose();
  TFormFundament::closeEvent(e);
}

TFormDashBoard3::TFormDashBoard3(QWidget* owner, bool NewFlagAuto)
    : TFormDashPanel(owner, NewFlagAuto, Rep3, "FormDashBoard3", QStringLiteral("Панель управления продажами (3)"),
                     QStringLiteral("DASHBOARD3")) {
  // The base part and Rep3 both exist by now, so the report can be used; an unattended run takes
  // place inside this call.
  FormCreate();
}

TFormDashBoard4::TFormDashBoard4(QWidget* owner, bool NewFlagAuto)
    : TFormDashPanel(owner, NewFlagAuto, Rep4, "FormDashBoard4", QStringLiteral("Рекомендации по изменению цен"),
                     QStringLiteral("DASHBOARD4")) {
  FormCreate();
}

}  // namespace lmw::reports
