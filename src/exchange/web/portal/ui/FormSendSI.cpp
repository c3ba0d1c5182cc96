/*
 * Provides the window for uploading data to the direct-orders server: each of its two buttons runs
 * one TSendSI method, and the core reports back through a callback that adds lines to the log.
 */
#include "exchange/web/portal/ui/FormSendSI.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace lmw::web {

TFormSendSI::TFormSendSI(QWidget* parent) : TFormFundament(parent) {
  setObjectName(QStringLiteral("FormSendSI"));
  setWindowTitle(QStringLiteral("Загрузка данных на сервер прямых заказов"));
  resize(720, 480);
  auto* l = new QVBoxLayout(this);
  auto* b = new QHBoxLayout;
  ButLoadList = new QPushButton(QStringLiteral("Загрузить данные на сервер"), this);
  ButSinc = new QPushButton(QStringLiteral("Синхронизировать сервер с интернет-магазином"), this);
  b->addWidget(ButLoadList);
  b->addWidget(ButSinc);
  b->addStretch(1);
  l->addLayout(b);
  MemoInfo = new QPlainTextEdit(this);
  MemoInfo->setReadOnly(true);
  l->addWidget(MemoInfo, 1);
  // The callback writes to MemoInfo, so the log has to exist before the core. Handling events
  // after each line shows the progress while the upload is still running, not just at its end.
  core_ = std::make_unique<TSendSI>([this](const QString& s) {
    MemoInfo->appendPlainText(s);
    QApplication::processEvents();
  });
  connect(ButLoadList, &QPushButton::clicked, this, [this] { ButLoadListClick(); });
  connect(ButSinc, &QPushButton::clicked, this, [this] { ButSincClick(); });
  FormCreate();
}

TFormSendSI::~TFormSendSI() = default;

void TFormSendSI::ButLoadListClick() { core_->LoadList(); }
void TFormSendSI::ButSincClick() { core_->SincShop(); }

}  // namespace lmw::web
