#include "service/ui/FormRepBTest.h"

#include <QPlainTextEdit>

#include "service/RepBTest.h"

namespace lmw {

TFormRepBTest::TFormRepBTest(QWidget* owner, bool create) : reports::TFormRepStB(owner) {
  setWindowTitle(QStringLiteral("Проверка соответствия текущих и оборотных остатков"));
  setComponent(QStringLiteral("FormRepBTest"));
  if (create) FormCreate();
}

void TFormRepBTest::setComponent(const QString& name) {
  setObjectName(name);
  PrintFN = QStringLiteral("BTest-") + name + QStringLiteral(".txt");
}

void TFormRepBTest::Work() {
  TRepBTestCore m;
  m.FlagSNom = true;
  RunStockCheck(m);
  PrintStockCheck(m, objectName(), StartTime);
  LoadPrintFile();
}

}  // namespace lmw
