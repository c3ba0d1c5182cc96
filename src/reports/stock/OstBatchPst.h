#pragma once
// Stock by suppliers: the warehouse stock rows of the ticked suppliers with
// sums per supplier, notes where the goods is also stocked from another
// supplier, and one text file per supplier in the temporary folder's
// "Mail" for the supplier mailing. QtCore.
#include "reports/stock/OstBatch.h"

namespace lmw::reports {

struct PstItem {
  QString text;  // name " / " code
  int32_t code = 0;
  bool checked = false;
};

class TRepOstSpecPst : public TRepOstSpec {
 public:
  TRepOstSpecPst();

  std::vector<PstItem> Pst;     // the suppliers' list, sorted by text
  int ComBoxT = 0;              // 0 markup percent, 1 purchase prices
  bool CBoxInfo = true, CBoxVZ = false;
  QStringList ListSelKl;        // between AddParam and ClearParam

  // The counterparties of the default supplier's group from the directory.
  void FillPst();
  // Ticks the first supplier of the code; nothing for an unknown code.
  void AddCode(int32_t code);
  // "\KeyKl.txt" of the shared folder: the ticked codes, one a line. Errors
  // are swallowed.
  void SaveList();
  void LoadList();
  // The first item whose upper-cased text holds the trimmed, upper-cased
  // text; -1 for none or an empty text.
  int FindPst(const QString& text) const;

  void AddParam() override;
  void ClearParam() override;
  void AddInfo() override;
  void Filter() override;
  void Print() override;
  void PrintGrid() override;
  QString InfoLog() override;
  // Rows by supplier, name and receipt date.
  int64_t SortMajor(const Baz& b) const override { return b.ps(); }

  void PrintToFiles();
  // The folder of the supplier files.
  static QString MailDir();

 protected:
  OstSpecBuffer Buffer() override { return OstSpecPstRowBuf(); }

 private:
  QString sumLine(double oz, double ou, double sz, double su, bool all) const;
  QString rowLine(const TOstSpecElem& r) const;
  QString heading() const;
};

// The two mail files of a print text: the text as it is, and an HTML copy
// whose lines are escaped so that marks like " <П>" and "&" reach the
// reader. Returns {text, html}; throws std::runtime_error on a write error.
std::pair<QString, QString> WritePstMailFiles(const QStringList& lines, const QString& folder);

}  // namespace lmw::reports
