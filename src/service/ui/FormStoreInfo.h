#pragma once
// The database information report and the check of the posted documents.
#include "reports/framework/ui/FormRepStB.h"

namespace lmw {

class TFormRepInfoBD : public reports::TFormRepStB {
  Q_OBJECT
 public:
  explicit TFormRepInfoBD(QWidget* owner = nullptr);
  void Work() override;
};

class TFormTestDoc : public reports::TFormRepStB {
  Q_OBJECT
 public:
  explicit TFormTestDoc(QWidget* owner = nullptr);
  void Work() override;
};

}  // namespace lmw
