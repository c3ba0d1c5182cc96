#pragma once
// The Writer document of the text-report export: paragraphs and tables in
// memory, handed as .odt to the desktop's word processor on Disconnect.
#include <QString>
#include <QVariant>
#include <cstdint>
#include <memory>

#include "common/office/OpenOfficeCalc.h"

namespace lmw {

namespace office {
class TextDoc;
struct TextTable;
}  // namespace office

class TOpenOfficeWriter {
 public:
  TOpenOfficeWriter();
  ~TOpenOfficeWriter();
  TOpenOfficeWriter(const TOpenOfficeWriter&) = delete;
  TOpenOfficeWriter& operator=(const TOpenOfficeWriter&) = delete;

  bool Connect();
  void Disconnect();  // shows the finished document
  bool CreateDocument();
  bool OpenDocument(const QString& FileName);
  static QString FileNameToURL(const QString& FileName) { return TOpenOfficeCalc::FileNameToURL(FileName); }
  static TPropertyValue ooCreateValue(const QString& ooName, const QVariant& ooData) {
    return TOpenOfficeCalc::ooCreateValue(ooName, ooData);
  }
  void InsertText(const QString& St);
  void InsertTable(int32_t RCount, int32_t CCount);
  void TxtInCell(const QString& St, int32_t R, int32_t C);
  void SetColW(int32_t C, int32_t W);

  bool StarOffice = false;
  std::unique_ptr<office::TextDoc> Document;
  int SelTable = -1;  // block index of the table inserted last
  QString Title;
  QString HandedOver;

 private:
  office::TextDoc& doc();
  office::TextTable& table();
};

}  // namespace lmw
