#pragma once
// The glass part of a sales invoice: glass sheets sold by the square metre
// with their processing priced by the metre of the perimeter or by the
// piece, kept in the invoice's glass item file ("\Glass\<id>.csv",
// Windows-1251, ";" after every field) and printed as a simple invoice
// through the report engine.
#include <QString>
#include <QVariant>
#include <memory>
#include <vector>

#include "model/goods/RecGlass.h"

namespace lmw {

namespace report {
class Report;
}

// What the caller tells the glass invoice (the glass order request).
struct TGlassContext {
  QString GlassFileName;  // the order id: the file's name without folder and extension
  bool GlassEdit = false;
  int32_t GlassKS = 0;
  QString GlassOrgName, GlassKlName, GlassDocNom, GlassDocDat;
};

class TGlassNkl {
 public:
  explicit TGlassNkl(TGlassContext ctx) : Ctx(std::move(ctx)) {}
  TGlassContext Ctx;
  std::vector<TRecGlass> Lines;  // in grid order
  bool FlagSave = false;

  // The glass item file, or empty when the context names no order id.
  QString FilePath() const;
  void LoadGlassFile();
  // Rewrites the file whole when there is a line (an empty list leaves it);
  // false when nothing was written.
  bool SaveGlassFile();

  int32_t NextNumS() const;
  int32_t GetPerimetr(int32_t NumS) const;
  double GetCenIt(int32_t NumS) const;
  double SumRefresh() const;
  QString SumText() const;  // "Итого : " and the total

  // A sheet of the card (code 0), or its processing (1 per metre, 2 per
  // piece) for the product of grid row `row`; false when there is none.
  void AddSheet(const Baz& card);
  bool AddWork(const Baz& card, int32_t codeItem, int row);
  // A sheet goes with its processing, a processing line alone.
  void Delete(int row);

  QString CellText(int col, int row) const;
  bool CellEditable(int col, int row) const;
  // The typed text into the cell; an unreadable one keeps the value.
  void SetCell(int col, int row, const QString& text);

  // The report's data sets.
  QVariant ZagValue(const QString& var) const;
  QVariant ItemValue(int rec, const QString& var) const;
  // The report laid out; null with the error when it cannot be.
  std::unique_ptr<report::Report> Prepare(QString* error = nullptr) const;

 private:
  void sort();
  const TRecGlass* sheetOf(int32_t NumS) const;
};

}  // namespace lmw
