#pragma once
// The Calc document of the exports: a workbook in memory, filled cell by
// cell, handed as .ods to the desktop's spreadsheet program on Disconnect.
#include <QString>
#include <QVariant>
#include <cstdint>
#include <memory>

namespace lmw {

namespace office {
class Workbook;
class Sheet;
}  // namespace office

struct TOpenCP {  // a cell range, 0-based
  int32_t StartCol = 0, StartRow = 0, EndCol = 0, EndRow = 0;
};

enum TOpenBSSide : uint8_t { obsLeft = 1, obsTop = 2, obsRight = 4, obsBottom = 8 };
using TOpenBS = uint8_t;  // a set of TOpenBSSide
constexpr TOpenBS kOpenBSAll = obsLeft | obsTop | obsRight | obsBottom;

struct TPropertyValue {
  QString Name;
  QVariant Value;
};

class TOpenOfficeCalc {
 public:
  TOpenOfficeCalc();
  ~TOpenOfficeCalc();
  TOpenOfficeCalc(const TOpenOfficeCalc&) = delete;
  TOpenOfficeCalc& operator=(const TOpenOfficeCalc&) = delete;

  bool Connect();
  void Disconnect();  // shows the finished document
  bool CreateDocument();
  bool OpenDocument(const QString& FileName);
  bool ActivateSheetByIndex(int32_t nIndex);
  static QString FileNameToURL(const QString& FileName);
  static TPropertyValue ooCreateValue(const QString& ooName, const QVariant& ooData);
  void SetCellText(int32_t row, int32_t col, const QString& Txt);
  void SetCellText(int32_t row, int32_t col, const QString& Txt, int32_t Size, int32_t B);
  void CellVA(int32_t row, int32_t col);
  void ColumnWidth(int32_t col, int32_t width);
  void SetBorders(int32_t StartRow, int32_t StartCol, int32_t EndRow, int32_t EndCol);
  void SetBorders(const TOpenCP& CPos, TOpenBS Border, int32_t Color, int32_t Width);

  bool StarOffice = false;  // connected
  std::unique_ptr<office::Workbook> Document;
  office::Sheet* ActiveSheet = nullptr;
  QString Title;       // the base name of the file shown
  QString HandedOver;  // the file the document was shown as

 private:
  office::Sheet& sheet();
};

}  // namespace lmw
