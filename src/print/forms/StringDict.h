#pragma once
// The interpreter's hash dictionary of short strings (keywords, built-in
// names, commands, variables): open addressing with linear probing, 256 slots
// doubling up to 8192, held at most three quarters full. Keys are compared
// byte for byte; callers upper-case keys they want found in any case. After
// an error the status stays set and later additions are ignored until
// GetStatus clears it.
#include <QByteArray>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace lmw {

class TStringDict {
 public:
  enum Status : uint16_t { kOk = 0, kNoMemory = 1, kDuplicate = 2, kTooMany = 3, kExpandFailed = 4 };
  static constexpr uint16_t kInitialSize = 256, kMaxSize = 8192, kMaxUsed = 8000;

  TStringDict();
  virtual ~TStringDict();
  TStringDict(const TStringDict&) = delete;
  TStringDict& operator=(const TStringDict&) = delete;

  // Keys longer than 255 bytes are cut to 255, as a short string holds them.
  void Add(const QByteArray& S, int32_t value);
  bool Member(const QByteArray& S, int32_t& value) const;
  void Update(const QByteArray& S, int32_t value);
  void Remove(const QByteArray& S);
  void Clear();
  // Hands the value of every entry (an object reference of the caller) to free.
  void ClearObjects(const std::function<void(int32_t)>& free);
  uint16_t GetStatus();

  uint16_t size() const { return sdSize; }
  uint16_t used() const { return sdUsed; }
  uint16_t status() const { return sdStatus; }

 protected:
  virtual uint16_t Hash(const QByteArray& S) const;
  virtual bool Equal(const QByteArray& entry, const QByteArray& S) const { return entry == S; }
  virtual void Error(uint16_t code) { sdStatus = code; }

 private:
  struct Entry {
    QByteArray key;
    int32_t value = 0;
  };
  bool Expand();
  // The slot of S, or of the first empty slot of its probe.
  uint32_t Probe(const QByteArray& S, bool& found) const;
  uint32_t Home(const QByteArray& S) const { return Hash(S) & (sdSize - 1u); }

  uint16_t sdSize = kInitialSize;
  uint16_t sdUsed = 0;
  std::vector<std::unique_ptr<Entry>> sdPool;
  uint16_t sdStatus = 0;
};

// A variable of a print-form run.
struct TVarRecord {
  bool Temp = true;
  uint8_t VarType = 1;  // 1 numeric, 2 string
  double RVar = 0;
  QByteArray SVar = QByteArray(" ");
  QByteArray VarName;  // at most 20 bytes: the dictionary key
  TVarRecord(const QByteArray& name, uint8_t kind) : VarType(kind), VarName(name.left(20)) {}
};

// The variables of one run, found by their first 20 characters.
class TVarTable {
 public:
  TVarTable() = default;
  ~TVarTable();
  TVarRecord* InsNew(const QByteArray& name, uint8_t kind);
  bool Find(const QByteArray& name, TVarRecord*& rec, uint8_t& kind) const;
  const TStringDict& dict() const { return Dict; }

 private:
  TStringDict Dict;
  std::vector<std::unique_ptr<TVarRecord>> records_;
};

}  // namespace lmw
