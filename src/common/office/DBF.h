#pragma once
// TDBF: the program's own reader and writer of dBase III tables (".dbf", no
// memo or index files). It keeps one record in memory and works straight on
// the file. Values go in and come out as 8-bit text in whatever code page
// the caller uses; only a C field of a table marked OEM is turned from 866
// into 1251 on reading. Every failure raises ED with a Russian message that
// begins with the operation's name.
#include <QByteArray>
#include <QDate>
#include <QString>
#include <stdexcept>
#include <vector>

namespace lmw::dbf {

class ED : public std::runtime_error {
 public:
  explicit ED(const QString& message) : std::runtime_error(message.toStdString()), text_(message) {}
  const QString& text() const { return text_; }

 private:
  QString text_;
};

enum TFLDType { bfBoolean = 0, bfDate = 1, bfFloat = 2, bfNumber = 3, bfString = 4, bfUnkown = 5 };
// DOS866 marks a table of 866 text the way other programs read it (0x65);
// OEM is the older mark of the same page (0x26).
enum TCodePage { ANSI = 0, OEM = 1, NONE = 2, WIN = 3, DOS866 = 4 };

// The header byte of a code page, and the code page a header byte stands for.
uint8_t CodePageByte(TCodePage cp);
TCodePage CodePageOfByte(uint8_t b);

class TDBF {
 public:
  TDBF() = default;
  ~TDBF();
  TDBF(const TDBF&) = delete;
  TDBF& operator=(const TDBF&) = delete;

  // ---- Properties ----
  const QString& TableName() const { return FTableName; }
  void SetTableName(const QString& name);
  // A table written whole by one program and read only once closed: the
  // appended rows reach the file in large writes (see FTail).
  void SetWriteBehind(bool on) { FWriteBehind = on; }
  bool Exclusive() const { return FExclusive; }
  void SetExclusive(bool on);
  bool Active() const { return FActive; }
  void SetActive(bool on);
  TCodePage CodePage() const { return FCodePage; }
  void SetCodePage(TCodePage cp);
  void SetDbfDate(const QDate& d);
  bool Deleted() const;
  void SetDeleted(bool on);
  bool Bof() const { return FCurrentRecord == 1; }
  bool Eof() const { return FCurrentRecord == FRecordCount; }
  int FieldCount() const { return FNumFields; }
  int RecNo() const { return FCurrentRecord; }
  int RecordCount() const { return FRecordCount; }
  bool Modified() const { return FModified; }

  // ---- Operations (fields and records from 1) ----
  void AddFieldDefs(const QString& FldName, TFLDType FldType, int FldSize, int FldPrecision);
  void CreateTable();
  void Open();
  void Close();
  void Refresh();
  void First();
  void Last();
  void Next();
  void Prior();
  void GoToRecord(int RecordNo);
  void Append();
  // Whole records given as their bytes (RecordSize() each: the deletion
  // mark, then the fields side by side, as FieldInto and NumberInto make
  // them) appended after the last one; the last of them becomes the current
  // record. A table written row by row from a few values a row: no setter
  // and no post for each.
  void AppendRecords(const char* records, int count);
  int RecordSize() const { return recordSize(); }
  int FieldOffset(int FieldNo) const;  // in a record, after the deletion mark
  // The bytes SetFieldData and SetFieldNumber put into field FieldNo of the
  // current record, written into the given record (RecordSize() bytes)
  // instead; Row is the row an error's message names.
  void FieldInto(char* record, int Row, int FieldNo, const char* data, qsizetype size) const;
  void NumberInto(char* record, int Row, int FieldNo, double X) const;
  // SetFieldText's bytes, written so into the given record.
  void TextInto(char* record, int Row, int FieldNo, QStringView text) const;
  void Insert();
  void Post();
  void Cancel();
  void ClearFields();
  void SetFieldData(int FieldNo, const QByteArray& Data);
  QByteArray GetFieldData(int FieldNo) const;
  QString GetFieldName(int FieldNo) const;
  int GetFieldSize(int FieldNo) const;
  int GetFieldPrecision(int FieldNo) const;
  TFLDType GetFieldType(int FieldNo) const;
  bool IsEmpty() const { return FRecordCount < 1; }
  void EmptyTable();
  void PackTable();
  // Windows-1251 <-> DOS 866 by the table's own rule (Ё and ё pass as they are).
  static QByteArray Translate(const QByteArray& Src, bool ToOEM);

  // Text of the Windows code page, for the callers that hold QString.
  void SetFieldText(int FieldNo, const QString& text);
  // A number at the field's decimals: the same as SetFieldText of
  // FmtNumPoint(1, decimals, X) trimmed (0 decimals for a field that is not
  // N or F), without the text made and read back.
  void SetFieldNumber(int FieldNo, double X);

 private:
  struct Descriptor {
    QByteArray bytes = QByteArray(32, '\0');
    int width() const { return static_cast<uint8_t>(bytes[16]); }
    int decimals() const { return static_cast<uint8_t>(bytes[17]); }
    char letter() const { return bytes[11]; }
  };
  void checkField(int FieldNo, const char* op) const;
  void roomFor(int FieldNo);  // the record buffer reaching past the field
  void setField(int FieldNo, const char* data, qsizetype size);
  void formatField(char* record, int row, int FieldNo, const char* data, qsizetype size) const;
  void formatValue(char* record, int row, int FieldNo, const char* data, qsizetype n) const;
  bool numeric(int FieldNo) const;  // an N or F field
  int numberDecimals(int FieldNo) const;
  int numberDigits(int FieldNo, double X, char* b) const;
  bool plainDigitsInto(char* record, int FieldNo, const char* b, int k) const;
  void stampToday();
  int fieldOffset(int FieldNo) const;
  void refreshOffsets();
  int headerSize() const;
  int recordSize() const;
  qint64 recordPos(int r) const;
  void ReadHeader();
  void WriteHeader();
  void writeHeaderBytes();
  void ReadRecord();
  void WriteRecord();
  void writeEof(qint64 pos, const char* msg);
  void RewriteTable();
  void moveTo(int r, const char* op);
  void pwrite(qint64 pos, const QByteArray& b, const char* msg);
  QByteArray pread(qint64 pos, int n, const char* msg) const;
  void openFile(bool exclusive);
  // With write-behind on, appended records are kept here until the table
  // is closed or reorganised (or a megabyte gathers): one write for a run of
  // rows instead of four system calls each; the header's count on disk
  // follows at that write. Off, every append and post reaches the file.
  bool FWriteBehind = false;
  void flushTail();
  // A new blank last record in the tail.
  void appendToTail();
  bool inTail(int record) const { return FTailFirst > 0 && record >= FTailFirst; }
  QByteArray FTail;
  int FTailFirst = 0;
  QDate FToday;  // the day of the last-update date, taken once a session
  char FTodayBytes[3] = {0, 0, 0};  // its header bytes

  QString FTableName;
  bool FExclusive = false;
  bool FActive = false;
  TCodePage FCodePage = NONE;
  bool FModified = false;
  int FCurrentRecord = 0;
  int FNumFields = 0;
  int FRecordCount = 0;
  int DFile = -1;
  QByteArray FHeader = QByteArray(32, '\0');
  std::vector<Descriptor> FieldList;
  std::vector<int> FOffsets;  // of each field in a record, after the flag
  QByteArray RecordBuffer = QByteArray(4000, ' ');
};

}  // namespace lmw::dbf
