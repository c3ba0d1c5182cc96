/*
 * Shows a window that runs the handhelds' stock update and prints its progress. The run goes
 * through Core, whose log lines land in MInfo, and leaves its outcome in exitCode_.
 */
#include "exchange/handhelds/channels/ui/FormAutoOst.h"

#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <stdexcept>

#include "base/messages/MessageCatalog.h"
#include "exchange/handhelds/channels/AutoOst.h"

namespace lmw::reps {

TFormAutoOst::TFormAutoOst(QWidget* parent) : TFormFundament(parent) {
  setObjectName(QStringLiteral("FormAutoOst"));
  setWindowTitle(QStringLiteral("Обновление остатков для КПК"));
  auto* root = new QVBoxLayout(this);
  MInfo = new QPlainTextEdit(this);
  MInfo->setObjectName(QStringLiteral("MInfo"));
  MInfo->setReadOnly(true);
  root->addWidget(MInfo, 1);
  Panel1 = new QWidget(this);
  auto* bottom = new QHBoxLayout(Panel1);
  ButRun = new QPushButton(QStringLiteral("Запустить"), Panel1);
  ButRun->setObjectName(QStringLiteral("ButRun"));
  bottom->addStretch(1);
  bottom->addWidget(ButRun);
  root->addWidget(Panel1);
  connect(ButRun, &QPushButton::clicked, this, &TFormAutoOst::ButRunClick);
  resize(560, 380);
  FormCreate();
  Core = std::make_unique<TAutoOst>();
  // The callback uses this window's MInfo, so Core must not log once the window is gone.
  Core->Log = [this](const QString& s) { MInfo->appendPlainText(s); };
}

TFormAutoOst::~TFormAutoOst() = default;

// The message box is shown only here, so a direct call of RunAll reports through the log and
// exitCode_ alone.
void TFormAutoOst::ButRunClick() {
  RunAll();
  if (exitCode_ != 0) MesError(QStringLiteral("Обновление остатков завершено с ошибкой, см. протокол"));
}

void TFormAutoOst::RunAll() {
  ButRun->setEnabled(false);
  try {
    // 0 when Core reports success, 1 when it returns false or throws. Catching the exception also
    // lets the button be enabled again.
    exitCode_ = Core->RunAll() ? 0 : 1;
  } catch (const std::exception& e) {
    // The rest of the profiles wait for the next run.
    exitCode_ = 1;
    MInfo->appendPlainText(QString::fromUtf8(e.what()));
  }
  ButRun->setEnabled(true);
}

}  // namespace lmw::reps
