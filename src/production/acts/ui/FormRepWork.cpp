/*
 * Puts the two production reports into windows built on the common report form. The constructors
 * add the options and rebind the recipient button; Work() then turns the shared report parameters
 * and the options into a request, collects the rows with a progress window, writes the text to the
 * print file and loads that file for viewing. The first report keeps its recipient in the shared
 * parameters, the second in its own field.
 */
#include "production/acts/ui/FormRepWork.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include "clients/KlientLookups.h"
#include "common/ui/FormDuma.h"
#include "model/clients/KlientLookup.h"
#include "production/acts/ui/FormWork.h"
#include "production/WorkText.h"
#include "reports/framework/RepConditions.h"
#include "reports/framework/RepCopy.h"

namespace lmw {

namespace {

// -1 stands both for a missing picker and, in the caller's test, for any choice that was not made.
int32_t chooseAccount() { return klientPicker() ? klientPicker()(1, -1) : -1; }

// The progress window of a run, hidden on every way out.
struct RunProgress {
  explicit RunProgress(QWidget* owner) : duma(owner) {}
  ~RunProgress() { duma.hide(); }
  // The returned function refers to this object and must not be called after it is gone. The
  // window appears at the first report, so a run without headers never shows it.
  std::function<void(int, int)> tell() {
    return [this](int pos, int count) {
      if (!duma.isVisible()) duma.show();
      duma.SetGProcInt(pos, count, 1, 1);
    };
  }
  TFormDuma duma;
};

// The values are matched by position, so their order must follow the fields of TWorkPeriod.
TWorkPeriod periodOf(const TParamRec& p) { return TWorkPeriod{p.db, p.mb, p.gb, p.de, p.me, p.ge}; }

// The recipient button chooses among the accounts.
void bindRecipient(reports::TFormRepStandart* w, const std::function<void(int32_t)>& take) {
  w->BKl->setText(QStringLiteral("Получил"));
  w->BSh->setText(QStringLiteral("Сдал"));
  // Drops the base form's own handlers on this button; otherwise one click would run both.
  w->BKl->disconnect(w);
  QObject::connect(w->BKl, &QPushButton::clicked, w, [w, take] {
    const int32_t code = chooseAccount();
    // A cancelled choice leaves the earlier account and its label as they were.
    if (code < 0) return;
    take(code);
    w->LabKl->setText(NameKl(code, false));
  });
}

}  // namespace

TFormRepIsWork::TFormRepIsWork(QWidget* parent) : TFormRepStandart(parent) {
  setObjectName(QStringLiteral("FormRepIsWork"));
  setWindowTitle(QStringLiteral("Отчет по произведенной продукции"));
  bindRecipient(this, [](int32_t code) { reports::ParamRec().k = code; });
  CBoxItems = new QCheckBox(QStringLiteral("Подробная информация"), SheetOptions);
  CBoxItems->setObjectName(QStringLiteral("CBoxItems"));
  CBoxNameSh = new QCheckBox(QStringLiteral("Наименования учетных счетов"), SheetOptions);
  CBoxNameSh->setObjectName(QStringLiteral("CBoxNameSh"));
  OptionsBox->addWidget(CBoxItems);
  OptionsBox->addWidget(CBoxNameSh);
  if (RGValRub) {
    QLayout* l = RGValRub->layout();
    // A widget can hold only one layout, so an existing one is reused.
    if (!l) l = new QVBoxLayout(RGValRub);
    RBRub = new QRadioButton(QStringLiteral("в рублях"), RGValRub);
    RBVal = new QRadioButton(QStringLiteral("в валюте"), RGValRub);
    RBRub->setChecked(true);
    l->addWidget(RBRub);
    l->addWidget(RBVal);
  }
  PrintFN = QStringLiteral("RIsWork-") + objectName() + QStringLiteral(".txt");
  FormCreate();
}

void TFormRepIsWork::Work() {
  const TParamRec& p = reports::ParamRec();
  TRepIsWorkParams q;
  q.p = periodOf(p);
  q.sender = p.h;
  q.recipient = p.k;
  q.items = CBoxItems->isChecked();
  q.nameSh = CBoxNameSh->isChecked();
  q.valRub = RBVal && RBVal->isChecked() ? 1 : 0;
  RunProgress progress(this);
  q.progress = progress.tell();
  {
    // The configured copy of the data folder, switched back on every way out.
    reports::RepCopySwitch copy;
    // Only the collecting runs on the copy. The block ends before the text is made, so account
    // names are looked up in the regular data folder.
    copy.UseCopy();
    Rows = CollectIsWork(q);
  }
  PrintFN = QStringLiteral("RIsWork-") + objectName() + QStringLiteral(".txt");
  // The file has to be written before LoadPrintFile reads it back.
  WriteWorkText(PrintPath(), RepIsWorkText(q, Rows));
  LoadPrintFile();
}

TFormRepPP::TFormRepPP(QWidget* parent) : TFormRepStandart(parent) {
  setObjectName(QStringLiteral("FormRepPP"));
  setWindowTitle(QStringLiteral("Отчет по готовой продукции и списанному сырью"));
  bindRecipient(this, [this](int32_t code) { sh2 = code; });
  PrintFN = QStringLiteral("rep31-") + objectName() + QStringLiteral(".txt");
  FormCreate();
}

void TFormRepPP::Work() {
  const TParamRec& p = reports::ParamRec();
  TRepPPParams q;
  q.p = periodOf(p);
  q.sdal = p.h;
  // Stays 0 until the user picks an account, and CollectPP matches it literally.
  q.poluchil = sh2;
  {
    // The block hides the progress window before the text is written. q.progress is left pointing
    // at a destroyed object afterwards, which is harmless only because RepPPText does not call it.
    RunProgress progress(this);
    q.progress = progress.tell();
    Rows = CollectPP(q);
  }
  PrintFN = QStringLiteral("rep31-") + objectName() + QStringLiteral(".txt");
  WriteWorkText(PrintPath(), RepPPText(q, Rows));
  LoadPrintFile();
}

}  // namespace lmw
