#pragma once
// "Журнал расходных накладных (М)": the sales invoice journal with the
// exchange columns, the send tick and the connector's document states.
#include "docs/cash/journal/MagNklM.h"
#include "docs/cash/ui/FormMagNkl.h"

namespace lmw {

class TFormMagNklMark : public TFormMagNkl {
  Q_OBJECT
 public:
  explicit TFormMagNklMark(QWidget* parent = nullptr);
  TMagNklMark MagM{Mag};
  QPushButton* ButSbis;
  QAction *MenuSendOne = nullptr, *MenuSendAll = nullptr;

  void LoadSbisStatus() override;
  int JournalColOf(int col) const override { return TMagNklMark::JournalCol(col); }
  int FindRow(size_t cur, int col, const QString& text, bool down, bool matchCase) const override {
    return MagM.Find(cur, col, text, down, matchCase);
  }
  void ButSbisClick();
  void MenuSendOneClick();
  void MenuSendAllClick();
};

}  // namespace lmw
