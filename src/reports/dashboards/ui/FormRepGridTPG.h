#pragma once
// The windows of the chessboards of goods groups by buyer and by buyer group.
#include "reports/sales/cubes/ui/FormRepGridTP.h"

namespace lmw::reports {

class TFormRepGridTPG : public TFormRepGridTP {
  Q_OBJECT
 public:
  explicit TFormRepGridTPG(QWidget* parent = nullptr);
  void SetFlagL3() override;
};

class TFormRepGridTGPG : public TFormRepGridTP {
  Q_OBJECT
 public:
  explicit TFormRepGridTGPG(QWidget* parent = nullptr);
  void SetFlagL3() override;
};

}  // namespace lmw::reports
