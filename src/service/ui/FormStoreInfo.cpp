/*
 * Two report windows: Work has a service routine write a text file and then loads it into the
 * view. Each constructor sets the object name, the caption and PrintFN before it calls FormCreate.
 */
#include "service/ui/FormStoreInfo.h"

#include "base/messages/MessageCatalog.h"
#include "service/ServiceStorage.h"
#include "service/StoreInfo.h"

namespace lmw {

TFormRepInfoBD::TFormRepInfoBD(QWidget* owner) : reports::TFormRepStB(owner) {
  setObjectName(QStringLiteral("FormRepInfoBD"));
  setWindowTitle(QStringLiteral("Информация о базе данных"));
  PrintFN = QStringLiteral("InfoBD-FormRepInfoBD.txt");
  FormCreate();
}

void TFormRepInfoBD::Work() {
  WriteInfoBD(objectName(), StartTime);
  LoadPrintFile();
}

TFormTestDoc::TFormTestDoc(QWidget* owner) : reports::TFormRepStB(owner) {
  setObjectName(QStringLiteral("FormTestDoc"));
  setWindowTitle(QStringLiteral("Проверка первичных документов"));
  PrintFN = QStringLiteral("DocTest.txt");
  FormCreate();
}

void TFormTestDoc::Work() {
  // It repairs the store's files: SQL mode keeps none.
  if (!serviceStorage().RepairsStoreFiles()) {
    // Leaving here skips LoadPrintFile too, so a protocol left by an earlier run is not shown as
    // the result of this one.
    ShowMessCode(300);
    return;
  }
  WriteTestDoc(StartTime);
  LoadPrintFile();
}

}  // namespace lmw
