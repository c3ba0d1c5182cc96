#pragma once
// "Редактирование файлов сертификатов": the certificate pictures of every
// goods batch, chosen with the picture dialog and printed one a page.
#include "goods/editors/CertFiles.h"
#include "goods/editors/ui/FormEditTexts.h"

namespace lmw::goods {

class TFormEditNameFS : public TFormEditTextAttr {
 public:
  explicit TFormEditNameFS(QWidget* parent = nullptr);

  void MenuOpenClick();
  void MenuAddClick();
  void MenuPrintClick();
  QAction *MenuOpen, *MenuAdd, *MenuPrint;

 protected:
  void showEvent(QShowEvent* e) override;
  AttrMatch SaveMatch() const override { return AttrMatch::ByBatchKey; }
  // The chosen picture's entry; empty when the dialog was cancelled.
  QString ChooseEntry();
};

}  // namespace lmw::goods
