#pragma once
// The goods card variants of three program modifications: receipt tax rates
// (UseDopNal), accounting prices 1..4 (UseOptCen) and the wholesale form
// (UseFastOpt). Each keeps the base card and adds its fields.
#include <array>

#include "goods/ui/card/FormNewPos.h"

namespace lmw::goods {

class TFormNewPosDopNal : public TFormNewPos {
 public:
  explicit TFormNewPosDopNal(QWidget* parent = nullptr);
  QLineEdit* EdPNds;
  QLineEdit* EdPAkc;
  QLineEdit* EdPNsp;

 protected:
  void AddCreate() override;
  void AddSave() override;
};

class TFormNewPosDopCen : public TFormNewPos {
 public:
  explicit TFormNewPosDopCen(QWidget* parent = nullptr);
  // Accounting price k (0..3): its button and "Выполнить пересчет".
  void ButProcOptClick(int k);
  void PMenuOptSetClick(int k);
  void PMenuBuhCSetClick();
  void PMenuBuhCRunClick();
  std::array<QLineEdit*, 4> EdOpt{};
  std::array<QPushButton*, 4> ButProcOpt{};
  std::array<QMenu*, 4> PMenuUCOpt{};
  QMenu* PMenuBuhC;
  QLineEdit* EdName6;

 protected:
  void AddCreate() override;
  void AddSave() override;
};

class TFormNewPosFO : public TFormNewPos {
 public:
  explicit TFormNewPosFO(QWidget* parent = nullptr);
  void SetNoKol() override;
  // The accounting policy, applied when the policy or a price field is left.
  bool ApplyPolicyField();
  QLineEdit* EdDSert;

 protected:
  void AddCreate() override;
  void AddSave() override;
};

int ShowNewPosDopNal();
int ShowNewPosDopNalNoKol();
int ShowNewPosDopCen();
int ShowNewPosDopCenNoKol();
int ShowNewPosFO();
int ShowNewPosFONoKol();

}  // namespace lmw::goods
