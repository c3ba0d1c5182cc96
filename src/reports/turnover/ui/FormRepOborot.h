#pragma once
// The windows of the turnover statement in packs and of the goods turnover
// by sections.
#include <memory>

#include "reports/framework/ui/FormRepStandart.h"
#include "reports/turnover/RepOborot.h"

class QCheckBox;
class QLineEdit;
class QListWidget;

namespace lmw::reports {

class TFormRepOborot : public TFormRepStandart {
  Q_OBJECT
 public:
  explicit TFormRepOborot(QWidget* parent = nullptr);
  void Work() override;
  QLineEdit* EdSek = nullptr;
  QCheckBox *CBoxP = nullptr, *CBoxR = nullptr, *CBoxMP = nullptr;
  std::unique_ptr<TRepOborotRun> Rep;
};

class TFormRepTovOb : public TFormRepStandart {
  Q_OBJECT
 public:
  explicit TFormRepTovOb(QWidget* parent = nullptr);
  void Work() override;
  QListWidget* CLBoxSek = nullptr;
  std::unique_ptr<TRepTovObRun> Rep;
};

}  // namespace lmw::reports
