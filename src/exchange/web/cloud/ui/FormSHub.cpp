/*
 * Runs a THubSync for the current clock time when the button is clicked and shows its protocol in
 * a memo. The sync object lives for one click, while the ServicePost it works through belongs to
 * the window and is reused.
 */
#include "exchange/web/cloud/ui/FormSHub.h"

#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <exception>

#include "base/dates/DateTime.h"
#include "base/messages/MessageBox.h"
#include "base/SmallProcs.h"
#include "exchange/web/cloud/HubSync.h"
#include "exchange/web/cloud/ui/CloudUi.h"
#include "exchange/web/post/ServicePost.h"
#include "platform/sys/Clock.h"

namespace lmw::web {

TFormSHub::TFormSHub(QWidget* owner) : TFormFundament(owner), post_(std::make_unique<ServicePost>()) {
  setObjectName(QStringLiteral("FormSHub"));
  setWindowTitle(ModeCaption(QStringLiteral("Синхронизация с облаком")));
  auto* l = new QVBoxLayout(this);
  ButRun = named(new QPushButton(QStringLiteral("Выполнить синхронизацию"), this), "ButRun");
  MemoInfo = named(new QPlainTextEdit(this), "MemoInfo");
  MemoInfo->setReadOnly(true);
  l->addWidget(ButRun);
  l->addWidget(MemoInfo, 1);
  connect(ButRun, &QPushButton::clicked, this, [this] { ButRunClick(); });
  resize(560, 400);
  FormCreate();
}

TFormSHub::~TFormSHub() = default;

void TFormSHub::ButRunClick() {
  // Off during the run, so a second click cannot start another sync over the same post_.
  ButRun->setEnabled(false);
  THubSync sync(*post_, [this](const QString& s) { addLine(MemoInfo, s); });
  try {
    sync.Run(fromQDateTime(sys::clock().now()));
  } catch (const std::exception& e) {
    ShowMessage({QStringLiteral("Ошибка !"), QString::fromUtf8(e.what()), MsgIcon::Error});
  }
  // Reached after a caught std::exception too, so the user can try again.
  ButRun->setEnabled(true);
}

}  // namespace lmw::web
