/*
 * Runs the stock check and shows its protocol in a report window. Work runs the check on a core
 * kept between runs, prints the result to a file and loads that file into the view.
 */
#include "service/ui/FormRepBTest.h"

#include <QPlainTextEdit>

#include "service/RepBTest.h"

namespace lmw {

TFormRepBTest::TFormRepBTest(QWidget* owner, bool create) : reports::TFormRepStB(owner) {
  setWindowTitle(QStringLiteral("Проверка соответствия текущих и оборотных остатков"));
  setComponent(QStringLiteral("FormRepBTest"));
  if (create) FormCreate();
}

// Both names change together: "FormRepBTest" gives the protocol "BTest-FormRepBTest.txt".
void TFormRepBTest::setComponent(const QString& name) {
  setObjectName(name);
  PrintFN = QStringLiteral("BTest-") + name + QStringLiteral(".txt");
}

TFormRepBTest::~TFormRepBTest() = default;

void TFormRepBTest::Work() {
  if (!core_) core_ = std::make_unique<TRepBTestCore>();
  TRepBTestCore& m = *core_;
  m.FlagSNom = true;
  RunStockCheck(m);
  PrintStockCheck(m, objectName(), StartTime);
  m.reset();  // the positions go; their memory stays for the next check
  LoadPrintFile();
}

}  // namespace lmw
