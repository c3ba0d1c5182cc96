#pragma once
// NewDataSet XML files of the handhelds and exchange partners (the shape .NET
// data sets read and write) and their conversion from and to
// semicolon-separated Windows-1251 files. Written: UTF-8 without a byte-order
// mark, CR LF, the declaration, the root with the data-set namespace, one
// block per row with one element per field; markup characters in values are
// escaped so every reader takes the file. File errors throw TextFileError.
#include <QString>
#include <QStringList>
#include <vector>

#include "base/text/TextConv.h"

namespace lmw {

// Each non-blank source line is one row; field i is part i of the line cut
// at ";" (missing parts give empty values); a part that opens with a quote
// and closes with one before ";" or the line's end is the text inside, ""
// one quote (SeparatedFileText). ShowMsg: message 92 at the end.
void CsvToXmlDataSet(const QString& srcFile, const QString& xmlFile, const QString& rowName,
                     const QStringList& fieldNames, bool showMsg);
// Two source files, each with its own row name and fields, in one document.
void CsvToXmlDataSet2(const QString& srcFile1, const QString& srcFile2, const QString& xmlFile, const QString& rowName1,
                      const QString& rowName2, const QStringList& fieldNames1, const QStringList& fieldNames2,
                      bool showMsg);
// A self-describing source: line 1 the row name, line 2 the field names as
// "A;B;...;". Values are trimmed fields of each further line. Message 92.
void CsvHeadToXmlDataSet(const QString& srcFile, const QString& xmlFile);
// One line "v1;v2;...;" per row element, fields taken by name in list order
// (a missing field gives an empty value). ShowMsg: message 93 at the end.
void XmlDataSetToCsv(const QString& csvFile, const QString& xmlFile, const QString& rowName,
                     const QStringList& fieldNames, bool showMsg);
// Several row kinds of one file, each into its own file as above, from one
// reading of it; ShowMsg: message 93 after each file written.
struct XmlCsvTable {
  QString csvFile, rowName;
  QStringList fieldNames;
};
void XmlDataSetToCsvTables(const QString& xmlFile, const std::vector<XmlCsvTable>& tables, bool showMsg);

// A row or field name as it stands in the file: characters that XML names
// cannot hold become _xHHHH_ (see the writer); valid names stay as they are.
QString XmlDataSetName(const QString& name);

}  // namespace lmw
