#pragma once
// The low-level editor of one header file of the store: steps through its
// records and writes back the number, the two flags, the line positions and
// the date exactly as typed. It holds the store's write lock from creation
// to destruction, so every other access waits while it is open.
#include <QString>
#include <cstdint>
#include <memory>

namespace lmw {

// The edited values of the current header.
struct RedState {
  int32_t Nom = 0, BP = 0, EP = 0, D = 0, M = 0, G = 0;
  bool F1 = false, F2 = false;
};

class TRedFile {
 public:
  enum Kind { Nkl, Vnk, Prh, Work };
  // Takes the write lock and opens the kind's header file; record 0 is read
  // when there is one.
  static std::unique_ptr<TRedFile> Open(Kind kind);
  virtual ~TRedFile() = default;

  qint64 Pos = 0;
  RedState State;
  int32_t FindNom = 0;

  virtual qint64 count() const = 0;
  void GoFirst();
  void GoPrior();
  void GoNext();
  void GoLast();
  // Writes the state into the header at the current position, unchecked
  // (day, month and year keep their low byte), then reads it again.
  void Save();
  void Refresh();
  // The first header carrying FindNom from the start, or after the current
  // position; nothing changes when none does.
  bool Find();
  bool FindLast();

 protected:
  virtual void read(qint64 pos) = 0;  // into the state
  virtual void write(qint64 pos) = 0;  // from the state
  virtual int32_t numberAt(qint64 pos) = 0;
  bool search(qint64 from);
};

}  // namespace lmw
