/*
 * Shows the goods-code counter and lets the user store another value. The constructor reads the
 * counter into OldNN and the edit; a failed or cancelled read leaves the set button disabled.
 * Setting compares the typed number with OldNN, asks for confirmation when it does not exceed the
 * highest goods number, and only then writes it.
 */
#include "shell/ui/service/FormSetNN.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "base/messages/MessageCatalog.h"
#include "platform/fs/IoError.h"
#include "shell/GoodsCounter.h"
#include "store/lock/FlatStoreLock.h"

namespace lmw::shell {

namespace {
void showIoError(const fs::IoError& e) { MesError(e.text()); }
}  // namespace

TFormSetNN::TFormSetNN(QWidget* parent) : TFormFundament(parent) {
  setWindowTitle(QStringLiteral("FormSetNN"));
  Label1 = new QLabel(QStringLiteral("Текущий код"), this);
  EdNN = new QLineEdit(this);
  ButSet = new QPushButton(QStringLiteral("Установить"), this);
  ButExit = new QPushButton(QStringLiteral("Выход"), this);
  auto* l = new QGridLayout(this);
  l->addWidget(Label1, 0, 0);
  l->addWidget(EdNN, 0, 1);
  l->addWidget(ButSet, 1, 0);
  l->addWidget(ButExit, 1, 1);
  connect(ButSet, &QPushButton::clicked, this, [this] { ButSetClick(); });
  connect(ButExit, &QPushButton::clicked, this, [this] { ButExitClick(); });
  try {
    OldNN = ReadGoodsCounter();
  } catch (const fs::IoError& e) {
    showIoError(e);
    ButSet->setEnabled(false);
  } catch (const StoreLockCancelled&) {
    ButSet->setEnabled(false);
  }
  EdNN->setText(QString::number(OldNN));
  FormCreate();
}

void TFormSetNN::ButSetClick() {
  bool ok = false;
  int32_t v = EdNN->text().trimmed().toInt(&ok);
  // Text that is no whole 32-bit number falls back to OldNN and leaves at the next check: with
  // OldNN 500, both "abc" and "500" write nothing.
  if (!ok) v = OldNN;
  if (v == OldNN) return;
  try {
    // New goods would take numbers that cards already have.
    const double highest = HighestGoodsNumber();
    if (v <= highest &&
        !MesQuestionWarn(QStringLiteral("Код %1 не больше наибольшего кода товара %2: новые товары получат коды, "
                                        "которые уже заняты. Установить ?")
                             .arg(v)
                             .arg(static_cast<qint64>(highest))))
      return;
    WriteGoodsCounter(v);
    // Reached only when the write did not throw, so after a failure the same number still differs
    // from OldNN and can be tried again.
    OldNN = v;
  } catch (const fs::IoError& e) {
    showIoError(e);
  } catch (const StoreLockCancelled&) {
  }
}

}  // namespace lmw::shell
